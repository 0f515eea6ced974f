#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {
class Mesh;
}

namespace platform::desktop {

// Vertex arrays for the engine's meshes, uploaded on first use and again whenever the mesh's
// revision changes. Vertex layout: location 0 position, 1 normal, 2 texture coordinate;
// missing normals are computed, missing texture coordinates read 0. Entries die with their
// Mesh.
class GlMeshCache {
public:
    struct Entry {
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ebo = 0;
        int indexCount = 0;
        std::uint64_t revision = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Null for a mesh that cannot be drawn (no triangles, or indices out of range).
    const Entry* get(const std::shared_ptr<Mesh>& mesh);
    void collect();
    std::size_t size() const { return entries_.size(); }
    // Uploads since the start, for tests of the revision rule.
    std::uint64_t uploads() const { return uploads_; }

private:
    struct Slot {
        std::weak_ptr<Mesh> owner;
        Entry entry;
    };
    void upload(const Mesh& mesh, Entry& e);
    static void release(Entry& e);

    std::unordered_map<const Mesh*, Slot> entries_;
    std::vector<float> scratch_;
    std::uint64_t uploads_ = 0;
};

} // namespace platform::desktop
