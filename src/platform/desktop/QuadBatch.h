#pragma once

#include "platform/desktop/GlProgram.h"
#include "platform/ui/Rect.h"

#include <glm/glm.hpp>

#include <optional>
#include <span>
#include <vector>

namespace platform::desktop {

// Textured, coloured triangles in framebuffer pixels (origin lower left), alpha blended,
// collected and drawn in as few calls as the order allows: a new texture or clip rectangle
// starts a new draw. Nothing reaches the driver before `end`, which sends all vertices at once
// and then draws, so textures the pass reads may still change until then (the glyph atlas).
// A pass that would draw exactly what the last drawn one did can be left undrawn (`skip`).
// Used for the UI canvas and everything drawn over it.
class QuadBatch {
public:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void begin(glm::ivec2 framebuffer, unsigned whiteTexture);
    void end();
    // Whether the pass so far holds the very vertices and draws the last `end` drew, into a
    // framebuffer of the same size.
    bool repeatsLast() const;
    // Ends the pass without drawing anything.
    void skip();

    // Pixels outside the rectangle are left alone until the next call; nullopt clears it.
    void setClip(const std::optional<Rect>& clip);
    // Corners in order lower left, upper left, upper right, lower right, with the matching
    // corners of the texture.
    void quad(const glm::vec2 (&corners)[4], const Rect& uv, const glm::vec4& color,
              unsigned texture);
    // An axis-aligned rectangle of one colour.
    void rect(const Rect& r, const glm::vec4& color);
    // A convex polygon as a fan around its first vertex.
    void fan(std::span<const Vertex> vertices, unsigned texture);

    int drawCalls() const { return drawCalls_; }
    unsigned white() const { return white_; }

private:
    struct Segment {
        unsigned texture = 0;
        std::optional<Rect> clip;
        std::size_t first = 0; // vertices
    };
    void use(unsigned texture);
    void cut(); // the next vertex starts a new draw
    void draw();

    GlProgram program_;
    int uProjection_ = -1, uTex_ = -1;
    unsigned vao_ = 0, vbo_ = 0;
    unsigned sampler_ = 0; // clamps at the edges: sprites are not tiled
    std::size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Segment> segments_;
    // What the last `end` drew.
    std::vector<Vertex> drawnVertices_;
    std::vector<Segment> drawnSegments_;
    glm::ivec2 drawnFramebuffer_{-1};
    unsigned texture_ = 0;
    unsigned white_ = 0;
    std::optional<Rect> clip_;
    glm::ivec2 framebuffer_{1};
    int drawCalls_ = 0;
};

} // namespace platform::desktop
