#include "platform/desktop/GlApi.h"

#include "platform/desktop/GlMeshCache.h"

#include "platform/render/Mesh.h"

namespace platform::desktop {

GlMeshCache::~GlMeshCache() {
    for (auto& [key, slot] : entries_) release(slot.entry);
}

void GlMeshCache::release(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ebo) glDeleteBuffers(1, &e.ebo);
    e = Entry{};
}

const GlMeshCache::Entry* GlMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto it = entries_.find(mesh.get());
    // A new mesh can be allocated at a dead one's address. The owner check catches that, where the
    // revision alone might happen to match.
    if (it != entries_.end() && it->second.owner.lock() != mesh) {
        release(it->second.entry);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) it = entries_.emplace(mesh.get(), Slot{mesh, Entry{}}).first;
    Entry& e = it->second.entry;
    if (e.vao == 0 || e.revision != mesh->revision()) upload(*mesh, e);
    // The pointer stays good until the entry is erased, so don't hold it across collect().
    return e.indexCount > 0 ? &e : nullptr;
}

void GlMeshCache::upload(const Mesh& mesh, Entry& e) {
    ++uploads_;
    // Recorded before the checks, with the count at 0, so a mesh that turns undrawable is refused
    // without drawing its old buffers.
    e.revision = mesh.revision();
    e.indexCount = 0;
    if (!mesh.isValid() || mesh.triangleCount() == 0) return;

    const Mesh* source = &mesh;
    // The mesh is const, so normals are computed on a copy.
    Mesh withNormals;
    if (mesh.normals().size() != mesh.vertexCount()) {
        withNormals = mesh;
        withNormals.recalculateNormals();
        source = &withNormals;
    }
    const auto& pos = source->vertices();
    const auto& nrm = source->normals();
    const auto& uv = source->uv();
    const bool hasUv = uv.size() == pos.size();
    scratch_.clear();
    scratch_.reserve(pos.size() * 8);
    for (std::size_t i = 0; i < pos.size(); ++i) {
        scratch_.insert(scratch_.end(), {pos[i].x, pos[i].y, pos[i].z, nrm[i].x, nrm[i].y, nrm[i].z,
                                         hasUv ? uv[i].x : 0.0f, hasUv ? uv[i].y : 0.0f});
    }
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
    }
    // The vertex array records the index buffer and attribute setup that follow, so it is bound
    // first and unbound last.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    const auto& tris = mesh.triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(tris.size() * sizeof(std::uint32_t)),
                 tris.data(), GL_STATIC_DRAW);
    // Eight floats make 32 bytes per vertex, with normals at byte 12 and texture coordinates at
    // byte 24.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    e.indexCount = static_cast<int>(tris.size());
}

void GlMeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            release(it->second.entry);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform::desktop
