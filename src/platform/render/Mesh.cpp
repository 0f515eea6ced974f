/*
 * Stores a mesh's vertex attributes and triangle indices and keeps the two in step as they are
 * replaced. Vertices go in first, because triangle indices are checked against the vertex count on
 * arrival. The sizes of texture coordinates and normals are compared only in isValid, so a rebuild
 * may pass through mismatched states. An accepted change raises the revision; a refused one leaves
 * it alone.
 */
#include "platform/render/Mesh.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace platform {

void Mesh::setVertices(std::span<const glm::vec3> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    bounds_ = Bounds{};
    for (const glm::vec3& v : vertices_) bounds_.encapsulate(v);
    // Indices up to 3 fit four vertices; with three vertices, 3 >= 3 drops the whole list. An
    // empty vertex set drops any triangles.
    if (!triangles_.empty() &&
        *std::max_element(triangles_.begin(), triangles_.end()) >= vertices_.size()) {
        Log::error("mesh '{}': {} vertices no longer fit its triangles; the triangles were cleared",
                   name_, vertices_.size());
        triangles_.clear();
    }
    touch();
}

void Mesh::setUv(std::span<const glm::vec2> uv) {
    uv_.assign(uv.begin(), uv.end());
    touch();
}

void Mesh::setNormals(std::span<const glm::vec3> normals) {
    normals_.assign(normals.begin(), normals.end());
    touch();
}

void Mesh::setTriangles(std::span<const std::uint32_t> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::error("mesh '{}': {} triangle indices is not a multiple of 3; refused", name_,
                   triangles.size());
        return;
    }
    // All indices are checked before anything is stored, so a refused list leaves the old
    // triangles intact.
    for (std::uint32_t i : triangles) {
        if (i >= vertices_.size()) {
            Log::error("mesh '{}': triangle index {} is out of range of {} vertices; refused",
                       name_, i, vertices_.size());
            return;
        }
    }
    triangles_.assign(triangles.begin(), triangles.end());
    touch();
}

void Mesh::recalculateNormals() {
    normals_.assign(vertices_.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const std::uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // Length is twice the area, so larger faces weigh more.
        const glm::vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    // A vertex that no triangle uses sums to zero; it gets straight up instead of a division by
    // zero.
    for (glm::vec3& n : normals_) {
        const float len = glm::length(n);
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    }
    touch();
}

void Mesh::clear() {
    vertices_.clear();
    uv_.clear();
    normals_.clear();
    triangles_.clear();
    bounds_ = Bounds{};
    touch();
}

bool Mesh::isValid() const {
    if (!uv_.empty() && uv_.size() != vertices_.size()) return false;
    if (!normals_.empty() && normals_.size() != vertices_.size()) return false;
    if (triangles_.size() % 3 != 0) return false;
    return std::all_of(triangles_.begin(), triangles_.end(),
                       [&](std::uint32_t i) { return i < vertices_.size(); });
}

} // namespace platform
