#include "platform/desktop/GlApi.h"

#include "platform/desktop/QuadBatch.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace platform::desktop {
namespace {

constexpr const char* kVertex = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

} // namespace

QuadBatch::QuadBatch() : program_("ui", kVertex, kFragment) {
    uProjection_ = program_.uniform("uProjection");
    uTex_ = program_.uniform("uTex");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Glyph pages have no mipmaps; a sampler asking for them would read nothing.
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    vertices_.reserve(6 * 1024);
    segments_.reserve(256);
    drawnVertices_.reserve(6 * 1024);
    drawnSegments_.reserve(256);
}

QuadBatch::~QuadBatch() {
    if (sampler_) glDeleteSamplers(1, &sampler_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::begin(glm::ivec2 framebuffer, unsigned whiteTexture) {
    framebuffer_ = glm::max(framebuffer, glm::ivec2(1));
    white_ = whiteTexture;
    texture_ = whiteTexture;
    drawCalls_ = 0;
    vertices_.clear();
    segments_.clear();
    clip_.reset();
    segments_.push_back(Segment{texture_, clip_, 0});
}

void QuadBatch::end() {
    glViewport(0, 0, framebuffer_.x, framebuffer_.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    const glm::mat4 projection =
        glm::ortho(0.0f, float(framebuffer_.x), 0.0f, float(framebuffer_.y), -1.0f, 1.0f);
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(uTex_, 0);
    glBindSampler(0, sampler_);
    draw();
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    vertices_.swap(drawnVertices_);
    segments_.swap(drawnSegments_);
    drawnFramebuffer_ = framebuffer_;
    vertices_.clear();
    segments_.clear();
}

bool QuadBatch::repeatsLast() const {
    static_assert(sizeof(Vertex) == 8 * sizeof(float), "vertices compare as bytes: no padding");
    if (framebuffer_ != drawnFramebuffer_ || vertices_.size() != drawnVertices_.size() ||
        segments_.size() != drawnSegments_.size())
        return false;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const Segment &a = segments_[i], &b = drawnSegments_[i];
        if (a.texture != b.texture || a.clip != b.clip || a.first != b.first) return false;
    }
    return vertices_.empty() || std::memcmp(vertices_.data(), drawnVertices_.data(),
                                            vertices_.size() * sizeof(Vertex)) == 0;
}

void QuadBatch::skip() {
    vertices_.clear();
    segments_.clear();
}

void QuadBatch::setClip(const std::optional<Rect>& clip) {
    if (clip == clip_) return;
    clip_ = clip;
    cut();
}

void QuadBatch::use(unsigned texture) {
    // Texture 0 stands for plain colour: sampling white leaves the vertex colour as it is, and
    // such shapes share a run with those of rect.
    if (texture == 0) texture = white_;
    if (texture != texture_) {
        texture_ = texture;
        cut();
    }
}

void QuadBatch::quad(const glm::vec2 (&c)[4], const Rect& uv, const glm::vec4& color,
                     unsigned texture) {
    use(texture);
    const Vertex v0{c[0], uv.min, color}, v1{c[1], {uv.min.x, uv.max.y}, color},
        v2{c[2], uv.max, color}, v3{c[3], {uv.max.x, uv.min.y}, color};
    // Two triangles that share the diagonal from lower left to upper right; there is no index
    // buffer, so v0 and v2 are stored twice.
    vertices_.insert(vertices_.end(), {v0, v1, v2, v0, v2, v3});
}

void QuadBatch::rect(const Rect& r, const glm::vec4& color) {
    const glm::vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    quad(corners, Rect{{0, 0}, {1, 1}}, color, white_);
}

void QuadBatch::fan(std::span<const Vertex> v, unsigned texture) {
    // Returns before use, so a degenerate polygon does not cut the run. Otherwise n corners give n
    // - 2 triangles: five corners make three, or nine vertices.
    if (v.size() < 3) return;
    use(texture);
    for (std::size_t i = 1; i + 1 < v.size(); ++i)
        vertices_.insert(vertices_.end(), {v[0], v[i], v[i + 1]});
}

// Say a run with texture 7 holds six vertices. Switching to 9 opens a run at 6; switching back to
// 7 before anything is added removes that run, finds 7 with the same clip behind it, and carries
// on there with no extra draw.
void QuadBatch::cut() {
    // A segment that got no vertices takes the new state instead of drawing nothing, and a
    // return to the state of the one before goes on drawing with it.
    if (!segments_.empty() && segments_.back().first == vertices_.size()) segments_.pop_back();
    if (!segments_.empty() && segments_.back().texture == texture_ &&
        segments_.back().clip == clip_)
        return;
    segments_.push_back(Segment{texture_, clip_, vertices_.size()});
}

void QuadBatch::draw() {
    if (vertices_.empty()) return;
    program_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    // A fresh store each frame, so the driver never waits for the previous frame's draws.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
    std::optional<Rect> scissor;
    glDisable(GL_SCISSOR_TEST);
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const Segment& seg = segments_[i];
        const std::size_t last =
            i + 1 < segments_.size() ? segments_[i + 1].first : vertices_.size();
        if (last <= seg.first) continue;
        if (seg.clip != scissor) {
            scissor = seg.clip;
            if (scissor) {
                glEnable(GL_SCISSOR_TEST);
                const int x = int(std::floor(scissor->min.x)), y = int(std::floor(scissor->min.y));
                glScissor(x, y, std::max(0, int(std::ceil(scissor->max.x)) - x),
                          std::max(0, int(std::ceil(scissor->max.y)) - y));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
        }
        glBindTexture(GL_TEXTURE_2D, seg.texture);
        glDrawArrays(GL_TRIANGLES, GLint(seg.first), GLsizei(last - seg.first));
        ++drawCalls_;
    }
    glBindVertexArray(0);
}

} // namespace platform::desktop
