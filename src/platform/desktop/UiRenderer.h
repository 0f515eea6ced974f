#pragma once

#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/GlyphAtlas.h"
#include "platform/desktop/QuadBatch.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextLabel.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Entity;
class Image;
class World;
} // namespace platform

namespace platform::desktop {

class GlTextureCache;

// Draws a world's UI canvases over the scene, bottom canvas first and, within one, in
// hierarchy order (children over their parent): images (sprite or plain colour, sliced,
// filled horizontally, vertically or radially, aspect kept when asked), text labels with
// their shadow and outline, and so the parts of sliders and buttons; colours carry the alpha
// of the alpha groups above. A pressed button is drawn with everything below it at its
// press scale. A scroll view clips what lies below its viewport. It also draws plain
// rectangles, text and the focus mark in framebuffer pixels over the game, in the same pass.
// A pass that would draw just what the last one drew may be skipped, leaving it on screen.
class UiRenderer {
public:
    UiRenderer(FontLibrary& fonts, GlTextureCache& textures);

    // Draws the canvases; the UI's world x/y are framebuffer pixels.
    void render(World& world, glm::ivec2 framebuffer);
    // Begins a pass with the canvases in it; painting may follow until end (or skip).
    void collect(World& world, glm::ivec2 framebuffer);
    // Uploads the pictures of every image the world's scene may show (hidden panels, loaded
    // templates), so that a panel's first showing does not read and decode them.
    void warmUp(World& world);

    // Painting over everything, in framebuffer pixels, between begin and end.
    void begin(glm::ivec2 framebuffer);
    void rect(const Rect& r, const glm::vec4& color);
    void frame(const Rect& r, float thickness, const glm::vec4& color);
    // Later painting shows only inside the rectangle; nullopt lifts it.
    void clip(const std::optional<Rect>& r) { batch_.setClip(r); }
    // Text in a rectangle at a pixel size; lines wrap at its width.
    void text(const Rect& r, std::string_view utf8, float pixels, const glm::vec4& color,
              TextAlignment alignment);
    // The mark around the focused button: the sliced picture at focusSprite (see
    // setFocusSprite), pulsing on the real clock, or a plain frame without one.
    void focusMark(World& world, const Rect& r);
    void end();
    // Whether the pass so far would draw exactly what the last end drew, glyphs included.
    bool repeatsLast() const { return atlas_.revision() == drawnAtlas_ && batch_.repeatsLast(); }
    // Ends the pass without drawing.
    void skip();

    // Resource path of the focus mark's picture; empty for a plain frame.
    void setFocusSprite(std::string path) { focusSprite_ = std::move(path); }

    // Draws of the last pass that drew (its canvases and what was painted over them), and of
    // the painting since the last begin.
    int canvasDrawCalls() const { return canvasDrawCalls_; }
    int drawCalls() const { return batch_.drawCalls(); }
    const GlyphAtlas& atlas() const { return atlas_; }

private:
    void drawTree(World& world, Entity& e);
    void drawImage(World& world, const Image& image);
    void drawLabel(World& world, const TextLabel& label);
    // Lays the text out into layout_ and returns the raster size, or 0 when nothing shows.
    int layoutText(const glm::mat4& toScreen, const Rect& r, std::string_view utf8, float fontSize,
                   int font);
    // Draws the glyphs of layout_, moved by offset (local units).
    void drawGlyphs(const glm::mat4& toScreen, const Rect& r, float fontSize, int font, int pixels,
                    glm::vec2 offset, const glm::vec4& color, TextAlignment alignment);
    void drawText(const glm::mat4& toScreen, const Rect& r, std::string_view utf8, float fontSize,
                  int font, const glm::vec4& color, TextAlignment alignment);
    void sliced(const glm::mat4& m, const Rect& r, const Rect& uv, glm::vec2 spritePixels,
                const glm::vec4& border, float unitsPerPixel, const glm::vec4& color,
                unsigned texture);
    void quad(const glm::mat4& m, const Rect& part, const Rect& uv, const glm::vec4& color,
              unsigned texture);
    void radial(const glm::mat4& m, const Rect& r, const Rect& uv, glm::vec2 center,
                float startDegrees, float sweepDegrees, const glm::vec4& color, unsigned texture);

    FontLibrary& fonts_;
    GlTextureCache& textures_;
    GlyphAtlas atlas_;
    QuadBatch batch_;
    FontLibrary::Layout layout_;
    std::vector<QuadBatch::Vertex> fan_;
    std::vector<float> angles_;
    // Viewport entities of the scroll views met so far, and the clip in force.
    std::vector<const Entity*> viewports_;
    std::optional<Rect> clip_;
    // Screen-space scale about the centres of the pressed buttons being drawn.
    glm::mat4 pressed_{1.0f};
    TextLabel::EffectPasses passes_;
    std::string focusSprite_;
    int canvasDrawCalls_ = 0;
    std::uint64_t drawnAtlas_ = ~0ull; // the atlas's revision at the last end
};

} // namespace platform::desktop
