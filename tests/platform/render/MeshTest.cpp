/*
 * Builds meshes from primitives and from raw arrays and checks their counts, bounds, normals and
 * triangle winding. A table of shapes feeds one parameterised test, while separate tests cover
 * name parsing, the refusal of bad triangles and the sharing of primitive meshes. Filters with the
 * same shape and size share one mesh until one of them asks for its own copy, and a renderer falls
 * back to the filter on its entity when it names no primitive.
 */
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

#include <gtest/gtest.h>

#include <ostream>

#include <glm/gtc/epsilon.hpp>

using namespace platform;

namespace {

struct PrimitiveCase {
    PrimitiveType type;
    glm::vec3 size;
    std::size_t vertices, triangles;
    // Kept apart from size because flat shapes ignore one axis: a plane of size (10, 1, 20) has
    // bounds of height 0.
    glm::vec3 boundsSize;
    bool closed; // encloses its centre, so every face looks away from it
};

// GoogleTest finds this by argument lookup and prints it for a failing case instead of the raw
// bytes of the struct.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << "type " << int(c.type) << ", " << c.vertices << " vertices";
}

// A cube needs 24 vertices, not 8, since each of its 6 faces has 4 corners with their own normal,
// and two triangles a face make 12. The plane's 121 vertices fit an 11 by 11 grid, whose 10 by 10
// squares give 200 triangles.
const PrimitiveCase kPrimitives[] = {
    {PrimitiveType::Cube, {4, 2, 5}, 24, 12, {4, 2, 5}, true},
    {PrimitiveType::Cylinder, {2, 3, 2}, 100, 96, {2, 3, 2}, true},
    {PrimitiveType::Sphere, {1, 1, 1}, 425, 720, {1, 1, 1}, true},
    {PrimitiveType::Sphere, {3, 1, 2}, 425, 720, {3, 1, 2}, true},
    {PrimitiveType::Plane, {10, 1, 20}, 121, 200, {10, 0, 20}, false},
    {PrimitiveType::Quad, {2, 1, 1}, 4, 2, {2, 1, 0}, false},
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, HasItsShapeAndFacesOutwards) {
    const PrimitiveCase& c = GetParam();
    const auto mesh = Primitives::create(c.type, c.size);
    ASSERT_TRUE(mesh);
    // The enum value is used as an index, so the names must be in the order of the enumerators,
    // counted from zero.
    const std::string name(enumNames(c.type)[static_cast<std::size_t>(c.type)]);
    EXPECT_EQ(mesh->vertexCount(), c.vertices) << name;
    EXPECT_EQ(mesh->triangleCount(), c.triangles) << name;
    EXPECT_TRUE(mesh->isValid()) << name;
    EXPECT_EQ(mesh->uv().size(), mesh->vertexCount()) << name;
    EXPECT_TRUE(glm::all(glm::epsilonEqual(mesh->bounds().size(), c.boundsSize, 1e-4f))) << name;
    EXPECT_TRUE(glm::all(glm::epsilonEqual(mesh->bounds().center(), glm::vec3(0), 1e-4f))) << name;

    for (const glm::vec2& t : mesh->uv()) {
        EXPECT_TRUE(t.x >= 0 && t.x <= 1 && t.y >= 0 && t.y <= 1) << name;
    }
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& tri = mesh->triangles();
    for (const glm::vec3& normal : n) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f) << name;
    for (std::size_t i = 0; i < tri.size(); i += 3) {
        const glm::vec3 a = v[tri[i]], b = v[tri[i + 1]], d = v[tri[i + 2]];
        // The length of this cross product is twice the triangle's area, so zero means that the
        // corners coincide or lie on one line. Its direction depends on the order of the indices.
        const glm::vec3 face = glm::cross(b - a, d - a);
        ASSERT_GT(glm::length(face), 0.0f) << name << ": degenerate triangle " << i / 3;
        // Clockwise seen from the front: the cross product agrees with the normals.
        EXPECT_GT(glm::dot(face, n[tri[i]] + n[tri[i + 1]] + n[tri[i + 2]]), 0.0f)
            << name << ": triangle " << i / 3;
        // The mesh is centred on the origin, so the triangle's midpoint doubles as an outward
        // direction. A flat shape passes through the origin and would give zero here, hence the
        // flag.
        if (c.closed) {
            EXPECT_GT(glm::dot(face, (a + b + d) / 3.0f), 0.0f) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest, ::testing::ValuesIn(kPrimitives), [](const auto& info) {
        // Test names must be unique and the sphere appears twice in the table, so the index is
        // added.
        return std::string(enumNames(info.param.type)[static_cast<std::size_t>(info.param.type)]) +
               std::to_string(info.index);
    });

TEST(PrimitiveTest, QuadFacesTheDefaultCameraAndNamesParse) {
    const auto quad = Primitives::create(PrimitiveType::Quad);
    for (const glm::vec3& n : quad->normals()) EXPECT_EQ(n, glm::vec3(0, 0, -1));
    EXPECT_EQ(Primitives::parse("Cube"), PrimitiveType::Cube);
    EXPECT_EQ(Primitives::parse("sphere"), PrimitiveType::Sphere);
    EXPECT_EQ(Primitives::parse("capsule"), std::nullopt);
}

TEST(MeshTest, BuiltFromCodeAndGuardedAgainstBadTriangles) {
    Mesh m("strip");
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    m.setUv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    // Both triangles wind towards negative z. For 0, 3, 1 the edges are (1, 1, 0) and (1, 0, 0),
    // whose cross product is (0, 0, -1), the normal expected below.
    m.setTriangles({0, 3, 1, 3, 0, 2});
    m.recalculateNormals();
    EXPECT_TRUE(m.isValid());
    EXPECT_EQ(m.normals()[0], glm::vec3(0, 0, -1));
    EXPECT_EQ(m.bounds().size(), glm::vec3(1, 1, 0));

    Log::drain();
    const auto revision = m.revision();
    // Index 7 is out of range for four vertices. The next attempt fails for another reason: two
    // indices do not make a whole triangle. Neither may change the revision.
    m.setTriangles({0, 1, 7});
    EXPECT_TRUE(Log::contains("mesh 'strip'"));
    EXPECT_EQ(m.triangleCount(), 2u) << "refused triangles keep the old ones";
    m.setTriangles({0, 1});
    EXPECT_EQ(m.triangleCount(), 2u);
    EXPECT_EQ(m.revision(), revision);

    // Both triangles use index 3, which no longer exists with two vertices, so both go.
    m.setVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(m.triangleCount(), 0u) << "triangles past the vertices are dropped";
    EXPECT_FALSE(m.isValid()) << "four texture coordinates for two vertices";
}

TEST(MeshFilterTest, OwnMeshIsACopyOfTheSharedPrimitive) {
    World world;
    Entity& a = world.createEntity("a");
    Entity& b = world.createEntity("b");
    auto& fa = a.addComponent<MeshFilter>();
    auto& fb = b.addComponent<MeshFilter>();
    fa.primitive = fb.primitive = "quad";
    fa.size = fb.size = glm::vec3(2);
    ASSERT_TRUE(fa.sharedMesh());
    EXPECT_EQ(fa.sharedMesh(), fb.sharedMesh()) << "one primitive mesh per shape and size";

    // Calling mesh() gives this filter its own copy. The new list also has four vertices, so the
    // copied triangles stay in range and both survive.
    fa.mesh().setVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    EXPECT_NE(fa.drawnMesh(), fb.drawnMesh());
    EXPECT_EQ(fb.drawnMesh()->bounds().size(), glm::vec3(2, 2, 0))
        << "the other filter is untouched";
    EXPECT_EQ(fa.drawnMesh()->triangleCount(), 2u);

    // A renderer draws its own primitive when it names one, else its entity's filter.
    auto& r = a.addComponent<MeshRenderer>();
    // The renderer names no primitive yet, so it must return the filter's edited mesh, not the
    // shared one.
    EXPECT_EQ(r.drawnMesh(), fa.drawnMesh());
    r.primitive = "cube";
    r.size = {4, 2, 5};
    ASSERT_TRUE(r.drawnMesh());
    EXPECT_EQ(r.drawnMesh()->bounds().size(), glm::vec3(4, 2, 5));
    // A mesh was already drawn at the old size, so a renderer that simply kept its first result
    // would fail here.
    r.size = glm::vec3(1);
    EXPECT_EQ(r.drawnMesh()->bounds().size(), glm::vec3(1)) << "a new size takes effect";

    Log::drain();
    auto& bad = b.addComponent<MeshRenderer>();
    // This entity has a working quad filter, yet an unknown name gives null instead of falling
    // back to it.
    bad.primitive = "teapot";
    EXPECT_EQ(bad.drawnMesh(), nullptr);
    EXPECT_TRUE(Log::contains("unknown mesh 'teapot'"));
}

} // namespace
