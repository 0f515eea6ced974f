/*
 * Generates the built-in shapes as meshes. A Builder collects vertices and triangles for a
 * unit-sized shape, then create stretches the positions, corrects the normals and hands the arrays
 * to a new Mesh. Triangles wind so that cross(b - a, c - a) points outwards, which the helpers
 * rely on throughout. Vertices are duplicated wherever a normal or texture coordinate has to jump,
 * as at cube edges and along the seam of round shapes.
 */
#include "platform/render/Primitives.h"

#include "platform/log/Log.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cctype>
#include <cmath>

namespace platform {
namespace {

// In the order of PrimitiveType, since parse casts an index to the enum and create indexes by it.
// Must stay lower case: parse lowers only its input.
constexpr std::array<std::string_view, 5> kNames = {"cube", "cylinder", "sphere", "plane", "quad"};

// The three vertex arrays grow together through add, so one index addresses the same vertex in
// each of them.
struct Builder {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> triangles;

    std::uint32_t add(const glm::vec3& p, const glm::vec2& t, const glm::vec3& n) {
        positions.push_back(p);
        uv.push_back(t);
        normals.push_back(n);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        triangles.insert(triangles.end(), {a, b, c});
    }
    // Corners as seen from the front: bottom-left, bottom-right, top-left, top-right.
    void quad(std::uint32_t bl, std::uint32_t br, std::uint32_t tl, std::uint32_t tr) {
        // With bl (0,0), tr (1,1) and br (1,0) on x-y, cross(tr - bl, br - bl) is (0,0,-1),
        // towards a viewer on the -z side. Both triangles share the bl-tr diagonal.
        tri(bl, tr, br);
        tri(tr, bl, tl);
    }
    // A flat grid facing along n at a distance from the origin, with v as its up; its right
    // is cross(v, -n) in these axes.
    void face(const glm::vec3& n, const glm::vec3& v, float distance, int cells) {
        const glm::vec3 u = glm::cross(v, -n);
        // Faces are appended one after another, so indices start from the vertices already
        // present.
        const auto base = static_cast<std::uint32_t>(positions.size());
        // One more point than cells each way: 10 cells give 11 x 11 = 121 vertices and 200
        // triangles. cells must be at least 1, as it divides below.
        for (int y = 0; y <= cells; ++y)
            for (int x = 0; x <= cells; ++x) {
                const glm::vec2 t(float(x) / float(cells), float(y) / float(cells));
                add(distance * n + (t.x - 0.5f) * u + (t.y - 0.5f) * v, t, n);
            }
        const auto row = static_cast<std::uint32_t>(cells + 1);
        for (int y = 0; y < cells; ++y)
            for (int x = 0; x < cells; ++x) {
                const std::uint32_t bl =
                    base + static_cast<std::uint32_t>(y) * row + static_cast<std::uint32_t>(x);
                quad(bl, bl + 1, bl + row, bl + row + 1);
            }
    }
};

// Each side has four vertices of its own, 24 in all, which keeps the edges hard. The up vector
// must be perpendicular to the normal, so top and bottom use z instead of y.
void buildCube(Builder& b) {
    b.face({1, 0, 0}, {0, 1, 0}, 0.5f, 1);
    b.face({-1, 0, 0}, {0, 1, 0}, 0.5f, 1);
    b.face({0, 0, 1}, {0, 1, 0}, 0.5f, 1);
    b.face({0, 0, -1}, {0, 1, 0}, 0.5f, 1);
    b.face({0, 1, 0}, {0, 0, 1}, 0.5f, 1);
    b.face({0, -1, 0}, {0, 0, -1}, 0.5f, 1);
}

// Angle grows from +x towards +z, which is rightwards seen from outside.
glm::vec3 around(int j, int segments) {
    const float a = glm::two_pi<float>() * float(j) / float(segments);
    return {std::cos(a), 0.0f, std::sin(a)};
}

// Rings run from the top pole (i = 0) to the bottom one (i = L). Indices count from zero without a
// base, so the builder must be empty on entry.
void buildSphere(Builder& b) {
    const int S = Primitives::kRoundSegments, L = Primitives::kSphereRings;
    const auto row = static_cast<std::uint32_t>(S + 1);
    for (int i = 0; i <= L; ++i) {
        const float theta = glm::pi<float>() * float(i) / float(L);
        // The last column repeats the first position with u = 1; sharing column 0 would squeeze
        // the whole texture backwards into the last segment.
        for (int j = 0; j <= S; ++j) {
            const glm::vec3 ring = around(j, S);
            const glm::vec3 n(std::sin(theta) * ring.x, std::cos(theta), std::sin(theta) * ring.z);
            b.add(0.5f * n, {float(j) / float(S), 1.0f - float(i) / float(L)}, n);
        }
    }
    for (int i = 0; i < L; ++i)
        for (int j = 0; j < S; ++j) {
            const std::uint32_t tl =
                static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
            const std::uint32_t tr = tl + 1, bl = tl + row, br = bl + 1;
            // The rings at the poles are single points: skip the triangles they flatten.
            if (i != L - 1) b.tri(bl, tr, br);
            if (i != 0) b.tri(tr, bl, tl);
        }
}

// The side stores bottom and top vertices in pairs, so column j starts at base + 2j and its right
// neighbour two further on. The caps add vertices of their own because their normals point along
// y.
void buildCylinder(Builder& b) {
    const int S = Primitives::kRoundSegments;
    const auto base = static_cast<std::uint32_t>(b.positions.size());
    for (int j = 0; j <= S; ++j) {
        const glm::vec3 n = around(j, S);
        const float u = float(j) / float(S);
        b.add(0.5f * n + glm::vec3(0, -0.5f, 0), {u, 0.0f}, n);
        b.add(0.5f * n + glm::vec3(0, 0.5f, 0), {u, 1.0f}, n);
    }
    for (int j = 0; j < S; ++j) {
        const std::uint32_t bl = base + 2 * static_cast<std::uint32_t>(j);
        b.quad(bl, bl + 2, bl + 1, bl + 3);
    }
    for (const float y : {0.5f, -0.5f}) {
        const glm::vec3 n(0, y > 0 ? 1.0f : -1.0f, 0);
        const std::uint32_t centre = b.add({0, y, 0}, {0.5f, 0.5f}, n);
        for (int j = 0; j < S; ++j) {
            const glm::vec3 r = around(j, S);
            b.add(0.5f * r + glm::vec3(0, y, 0), {0.5f + 0.5f * r.x, 0.5f + 0.5f * r.z}, n);
        }
        for (int j = 0; j < S; ++j) {
            const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(j);
            // Cap rims have no texture seam, so the last segment wraps to the first rim vertex: j
            // = 23 gives (23 + 1) % 24 = 0.
            const std::uint32_t c = centre + 1 + static_cast<std::uint32_t>((j + 1) % S);
            // Seen from above the angle runs anticlockwise, from below clockwise.
            if (y > 0)
                b.tri(centre, c, a);
            else
                b.tri(centre, a, c);
        }
    }
}

} // namespace

std::span<const std::string_view> enumNames(PrimitiveType) { return kNames; }

// Compares whole names ignoring case, so "Cube" gives index 0 while "cub" and an empty name match
// nothing.
std::optional<PrimitiveType> Primitives::parse(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i].size() != name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(name[k])) == kNames[i][k];
        if (same) return static_cast<PrimitiveType>(i);
    }
    return std::nullopt;
}

std::shared_ptr<Mesh> Primitives::create(PrimitiveType type, const glm::vec3& size) {
    Builder b;
    switch (type) {
    case PrimitiveType::Cube:
        buildCube(b);
        break;
    case PrimitiveType::Cylinder:
        buildCylinder(b);
        break;
    case PrimitiveType::Sphere:
        buildSphere(b);
        break;
    case PrimitiveType::Plane:
        b.face({0, 1, 0}, {0, 0, 1}, 0.0f, kPlaneCells);
        break;
    case PrimitiveType::Quad:
        b.face({0, 0, -1}, {0, 1, 0}, 0.0f, 1);
        break;
    }
    glm::vec3 s = size;
    if (glm::any(glm::lessThan(s, glm::vec3(0.0f)))) {
        Log::error("primitive '{}': size ({}, {}, {}) has a negative axis; its magnitude is used",
                   kNames[static_cast<std::size_t>(type)], s.x, s.y, s.z);
        // A negative scale on one axis would mirror the shape and turn its triangles inside out.
        s = glm::abs(s);
    }
    // Normals follow the inverse scale; a flattened axis still gives a finite normal.
    const glm::vec3 inverse = 1.0f / glm::max(s, glm::vec3(1e-6f));
    for (glm::vec3& p : b.positions) p *= s;
    // For size (2,1,1) the normal (0.707, 0.707, 0) becomes (0.354, 0.707, 0), normalized to
    // (0.447, 0.894, 0): it leans away from the stretched axis, staying perpendicular to the
    // surface.
    for (glm::vec3& n : b.normals) n = glm::normalize(n * inverse);

    auto mesh = std::make_shared<Mesh>(std::string(kNames[static_cast<std::size_t>(type)]));
    // Vertices must precede triangles, or setTriangles would refuse every index as out of range.
    mesh->setVertices(b.positions);
    mesh->setUv(b.uv);
    mesh->setNormals(b.normals);
    mesh->setTriangles(b.triangles);
    return mesh;
}

} // namespace platform
