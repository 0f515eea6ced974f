#pragma once

#include "platform/render/Bounds.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Geometry built from code: vertex positions with optional texture coordinates and normals
// (each either empty or one per vertex) and a triangle list. Meshes are resources shared by
// std::shared_ptr, not engine objects. Front faces wind clockwise seen from the front, in the
// engine's left-handed axes, so cross(b - a, c - a) points out of the surface.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    std::size_t vertexCount() const { return vertices_.size(); }
    std::size_t triangleCount() const { return triangles_.size() / 3; }
    const Bounds& bounds() const { return bounds_; }

    // Setters copy into the existing storage, so rebuilding a mesh of the same shape every
    // frame does not allocate. Triangles that do not fit the vertices are refused (logged).
    void setVertices(std::span<const glm::vec3> vertices);
    void setVertices(std::initializer_list<glm::vec3> v) {
        setVertices(std::span(v.begin(), v.size()));
    }
    void setUv(std::span<const glm::vec2> uv);
    void setUv(std::initializer_list<glm::vec2> v) { setUv(std::span(v.begin(), v.size())); }
    void setNormals(std::span<const glm::vec3> normals);
    void setTriangles(std::span<const std::uint32_t> triangles);
    void setTriangles(std::initializer_list<std::uint32_t> t) {
        setTriangles(std::span(t.begin(), t.size()));
    }
    // Area-weighted normals of the triangles around each vertex.
    void recalculateNormals();
    void clear();

    // Every attribute sized to the vertices and every index in range: drawable as is.
    bool isValid() const;
    // Grows on every change, so the backend knows when to upload the mesh again.
    std::uint64_t revision() const { return revision_; }

private:
    void touch() { ++revision_; }

    std::string name_;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec3> normals_;
    std::vector<std::uint32_t> triangles_;
    Bounds bounds_;
    std::uint64_t revision_ = 0;
};

} // namespace platform
