#include "platform/desktop/UiRenderer.h"

#include "platform/core/World.h"
#include "platform/desktop/GlTextureCache.h"
#include "platform/desktop/Showable.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/NinePatch.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::desktop {
namespace {

glm::vec2 apply(const glm::mat4& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec4(p.x, p.y, 0.0f, 1.0f));
}

glm::vec2 lerp(const Rect& r, glm::vec2 t) { return r.min + r.size() * t; }

// No clip yet means b alone. Rectangles that do not meet give an empty one instead of an inverted
// one: a right edge at 10 against a left edge at 20 is raised to 20, for zero width.
std::optional<Rect> intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    Rect r{glm::max(a->min, b.min), glm::min(a->max, b.max)};
    r.max = glm::max(r.max, r.min);
    return r;
}

// Where a ray from inside the rectangle leaves it.
glm::vec2 exitPoint(const Rect& r, glm::vec2 from, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const glm::vec2 d(std::cos(a), std::sin(a));
    // The nearest side the ray heads for wins; a direction almost parallel to an axis skips that
    // axis and its division by nearly zero. From the lower left of a 100 by 50 rectangle at 45
    // degrees, the right side is about 141 away and the top about 71, so it leaves at (50, 50).
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (r.max.x - from.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.min.x - from.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.max.y - from.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.min.y - from.y) / d.y);
    // A start on an edge can round to slightly outside it; the floor keeps the ray from stepping
    // backwards.
    return from + d * std::max(t, 0.0f);
}

} // namespace

UiRenderer::UiRenderer(FontLibrary& fonts, GlTextureCache& textures)
    : fonts_(fonts), textures_(textures) {
    fan_.reserve(16);
    angles_.reserve(8);
    viewports_.reserve(8);
}

// Asks the texture cache for the pictures of images the scene may show later, hidden ones and
// templates included, before drawImage() needs them.
void UiRenderer::warmUp(World& world) {
    std::vector<Image*> images;
    gatherShowable(world, images);
    for (const Image* image : images)
        if (const SpritePtr& sprite = image->sprite(); sprite && sprite->texture())
            textures_.get(sprite->texture(), world.resources());
}

void UiRenderer::begin(glm::ivec2 framebuffer) {
    // Trimmed before the pass asks for glyphs, since quads queued later hold atlas coordinates.
    atlas_.trim();
    batch_.begin(framebuffer, textures_.white());
    clip_.reset();
    viewports_.clear();
}

void UiRenderer::end() {
    atlas_.upload(); // the pass's new glyphs, before anything of it is drawn
    batch_.end();
    drawnAtlas_ = atlas_.revision();
    canvasDrawCalls_ = batch_.drawCalls();
    viewports_.clear(); // entities: not kept past the frame
}

void UiRenderer::skip() {
    batch_.skip();
    viewports_.clear();
}

void UiRenderer::rect(const Rect& r, const glm::vec4& color) { batch_.rect(r, color); }

void UiRenderer::frame(const Rect& r, float t, const glm::vec4& color) {
    // The bottom and top strips take the full width and the side strips stop short of them, so a
    // translucent colour is not laid twice over the corners.
    batch_.rect({r.min, {r.max.x, r.min.y + t}}, color);
    batch_.rect({{r.min.x, r.max.y - t}, r.max}, color);
    batch_.rect({{r.min.x, r.min.y + t}, {r.min.x + t, r.max.y - t}}, color);
    batch_.rect({{r.max.x - t, r.min.y + t}, {r.max.x, r.max.y - t}}, color);
}

void UiRenderer::text(const Rect& r, std::string_view utf8, float pixels, const glm::vec4& color,
                      TextAlignment alignment) {
    // With the identity matrix, r and the font size are taken directly in framebuffer pixels.
    drawText(glm::mat4(1.0f), r, utf8, pixels, fonts_.resolve({}, nullptr), color, alignment);
}

void UiRenderer::focusMark(World& world, const Rect& r) {
    // Swings between 0.5 and 1.0 opacity, 1.2 times a second.
    const float pulse =
        0.75f + 0.25f * float(std::sin(world.time().realTime * 2.0 * std::numbers::pi * 1.2));
    SpritePtr sprite;
    if (!focusSprite_.empty())
        if (UiSystem* ui = world.findService<UiSystem>()) sprite = ui->sprite(focusSprite_);
    if (sprite && sprite->texture()) {
        const GlTextureCache::Entry& t = textures_.get(sprite->texture(), world.resources());
        if (t.id && t.width > 0 && t.height > 0) {
            // The ring's picture has a margin around the mark; it stands out past the button.
            const float grow = std::max(8.0f, std::min(r.width(), r.height()) * 0.12f);
            // A 200 by 100 button grows by 12 on each side, to 224 by 124; when the shorter side
            // is below about 67 the minimum of 8 applies.
            const Rect around{r.min - glm::vec2(grow), r.max + glm::vec2(grow)};
            const glm::vec2 size(float(t.width), float(t.height));
            // Thins the ring's borders on small buttons: a shorter side of 80 gives 0.5, 160 or
            // more gives 1, and 64 or less gives 0.4.
            const float unitsPerPixel =
                std::clamp(std::min(r.width(), r.height()) / 160.0f, 0.4f, 1.0f);
            sliced(glm::mat4(1.0f), around, {sprite->rect().min / size, sprite->rect().max / size},
                   sprite->nativeSize(), sprite->border(), unitsPerPixel, {1, 1, 1, pulse}, t.id);
            return;
        }
    }
    // Reached when no sprite is named or found, or its texture is unusable. The line is 4 pixels
    // thick at height 96 and 2 at height 48 or less.
    frame(r, std::max(2.0f, r.height() / 24.0f), {1.0f, 0.85f, 0.1f, pulse});
}

void UiRenderer::render(World& world, glm::ivec2 framebuffer) {
    collect(world, framebuffer);
    end();
}

void UiRenderer::collect(World& world, glm::ivec2 framebuffer) {
    begin(framebuffer);
    UiSystem* ui = world.findService<UiSystem>();
    if (!ui) return;
    for (Canvas* canvas : ui->canvases()) {
        clip_.reset();
        batch_.setClip(clip_);
        drawTree(world, canvas->entity());
    }
    clip_.reset();
    batch_.setClip(clip_);
}

// Draws the entity's own components, then its children over them. The clip and the pressed scale
// are saved on entry and put back on exit, so they affect this subtree and not its siblings; an
// early return has to happen before either is changed.
void UiRenderer::drawTree(World& world, Entity& e) {
    if (e.isDestroying() || !e.activeInHierarchy()) return;
    const std::optional<Rect> outerClip = clip_;
    const glm::mat4 outerPressed = pressed_;
    if (const auto* button = e.getComponent<Button>(); button && button->enabled())
        if (const float s = button->drawScale(); s != 1.0f)
            if (const auto* rt = e.getComponent<RectTransform>()) {
                // The centre goes through the outer scale first, so a button inside a pressed one
                // shrinks about the place where it is now shown. With centre x 100 and s 0.9, a
                // point at 150 moves to 145.
                const glm::vec2 c = apply(pressed_, rt->screenCenter());
                pressed_ = glm::translate(glm::mat4(1.0f), glm::vec3(c, 0.0f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(s, s, 1.0f)) *
                           glm::translate(glm::mat4(1.0f), glm::vec3(-c, 0.0f)) * pressed_;
            }
    // A scroll view registers its viewport here, and the check after the loop finds it when the
    // walk gets to that entity. This works because a viewport below its scroll view is visited
    // later, and one on the same entity is checked after this loop.
    for (std::size_t i = 0; i < e.componentCount(); ++i) {
        const Component* c = e.component(i);
        if (!c->enabled() || c->isDestroying()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c))
            drawImage(world, *image);
        else if (const auto* label = dynamic_cast<const TextLabel*>(c))
            drawLabel(world, *label);
        else if (const auto* scroll = dynamic_cast<const ScrollView*>(c))
            if (const RectTransform* vp = scroll->viewport()) viewports_.push_back(&vp->entity());
    }
    // What lies below a scroll view's viewport shows only inside it.
    if (std::find(viewports_.begin(), viewports_.end(), &e) != viewports_.end())
        if (const auto* rt = e.getComponent<RectTransform>())
            clip_ = intersect(clip_, rt->screenRect());
    // Set after the entity's own components are drawn, so a viewport's own image is cut by the
    // outer clip and its children by the narrower one.
    batch_.setClip(clip_);
    for (std::size_t i = 0; i < e.childCount(); ++i) drawTree(world, *e.child(i));
    clip_ = outerClip;
    pressed_ = outerPressed;
    // The batch holds its own copy of the clip state, so restoring clip_ alone would leave the
    // next sibling cut by this subtree's clip.
    batch_.setClip(clip_);
}

void UiRenderer::quad(const glm::mat4& m, const Rect& part, const Rect& uv, const glm::vec4& color,
                      unsigned texture) {
    // Corners run lower left, upper left, upper right, lower right. Transforming them one by one
    // lets the quad follow rotation as well as scale.
    const glm::vec2 corners[4] = {apply(m, part.min), apply(m, {part.min.x, part.max.y}),
                                  apply(m, part.max), apply(m, {part.max.x, part.min.y})};
    batch_.quad(corners, uv, color, texture);
}

void UiRenderer::sliced(const glm::mat4& m, const Rect& r, const Rect& uv, glm::vec2 spritePixels,
                        const glm::vec4& border, float unitsPerPixel, const glm::vec4& color,
                        unsigned texture) {
    NinePatch::Parts parts;
    // Slicing happens in local units; the parts share m, so the borders turn and shrink with the
    // picture.
    const int n = NinePatch::slice(r, uv, spritePixels, border, unitsPerPixel, parts);
    for (int i = 0; i < n; ++i)
        quad(m, parts[std::size_t(i)].rect, parts[std::size_t(i)].uv, color, texture);
}

void UiRenderer::drawImage(World& world, const Image& image) {
    const RectTransform* rt = image.rectTransform();
    if (!rt) return;
    const glm::vec4 color = image.drawColor();
    if (color.w <= 0.0f) return;
    Rect r = rt->rect();
    Rect uv{{0, 0}, {1, 1}};
    unsigned texture = textures_.white();
    if (const SpritePtr& sprite = image.sprite(); sprite && sprite->texture()) {
        const GlTextureCache::Entry& t =
            textures_.get(sprite->texture(), world.resources(), /*mayWait=*/true);
        // A picture still on its way in shows nothing rather than a white box.
        if (t.pending) return;
        if (t.id && t.width > 0 && t.height > 0) {
            texture = t.id;
            const glm::vec2 size(float(t.width), float(t.height));
            uv = Rect{sprite->rect().min / size, sprite->rect().max / size};
        }
        const glm::vec2 native = sprite->nativeSize();
        if (image.preserveAspect() && native.x > 0.0f && native.y > 0.0f && r.width() > 0.0f &&
            r.height() > 0.0f) {
            if (image.envelope()) {
                // Covers the rectangle: the picture's overflow is cut off evenly.
                const float scale = std::max(r.width() / native.x, r.height() / native.y);
                const glm::vec2 shown = r.size() / (native * scale); // fraction seen
                const glm::vec2 c = uv.center(), half = uv.size() * shown * 0.5f;
                uv = Rect{c - half, c + half};
            } else {
                const float scale = std::min(r.width() / native.x, r.height() / native.y);
                const glm::vec2 half = native * scale * 0.5f;
                const glm::vec2 c = r.center();
                r = Rect{c - half, c + half};
            }
        }
    }
    const glm::mat4 m = pressed_ * rt->transform().localToWorld();
    const SpritePtr& sprite = image.sprite();
    const bool bordered = sprite && texture != textures_.white() && sprite->hasBorder();
    auto emit = [&](const Rect& part, const Rect& partUv) {
        quad(m, part, partUv, color, texture);
    };
    // A sliced picture; a bordered fill is sliced into its filled part.
    auto slicedInto = [&](const Rect& part) {
        sliced(m, part, uv, sprite->nativeSize(), sprite->border(), image.borderScale(), color,
               texture);
    };
    if (image.type() != Image::Type::Filled) {
        if (bordered && image.type() != Image::Type::Simple)
            slicedInto(r);
        else
            emit(r, uv);
        return;
    }
    const float amount = std::clamp(image.fillAmount(), 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const int origin = image.fillOrigin();
    const bool cw = image.fillClockwise();
    switch (image.fillMethod()) {
    case Image::FillMethod::Horizontal:
    case Image::FillMethod::Vertical: {
        const int axis = image.fillMethod() == Image::FillMethod::Horizontal ? 0 : 1;
        Rect part = r, partUv = uv;
        // Origin 0 fills from the left (bottom), 1 from the right (top).
        if (origin == 1) {
            part.min[axis] = r.max[axis] - r.size()[axis] * amount;
            partUv.min[axis] = uv.max[axis] - uv.size()[axis] * amount;
        } else {
            part.max[axis] = r.min[axis] + r.size()[axis] * amount;
            partUv.max[axis] = uv.min[axis] + uv.size()[axis] * amount;
        }
        if (bordered)
            slicedInto(part);
        else
            emit(part, partUv);
        return;
    }
    case Image::FillMethod::Radial90: {
        // Origins: 0 lower left, 1 upper left, 2 upper right, 3 lower right corner.
        static constexpr glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float firstEdge[4] = {0.0f, 270.0f, 180.0f, 90.0f};
        const int o = ((origin % 4) + 4) % 4;
        const float start = cw ? firstEdge[o] + 90.0f : firstEdge[o];
        radial(m, r, uv, lerp(r, corners[o]), start, (cw ? -90.0f : 90.0f) * amount, color,
               texture);
        return;
    }
    case Image::FillMethod::Radial180: {
        // Origins: 0 bottom, 1 left, 2 top, 3 right edge; the fill turns about its middle.
        static constexpr glm::vec2 middles[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float inward[4] = {90.0f, 0.0f, 270.0f, 180.0f};
        const int o = ((origin % 4) + 4) % 4;
        const float start = cw ? inward[o] + 90.0f : inward[o] - 90.0f;
        radial(m, r, uv, lerp(r, middles[o]), start, (cw ? -180.0f : 180.0f) * amount, color,
               texture);
        return;
    }
    case Image::FillMethod::Radial360: {
        // Origins: 0 bottom, 1 right, 2 top, 3 left.
        static constexpr float starts[4] = {270.0f, 0.0f, 90.0f, 180.0f};
        const int o = ((origin % 4) + 4) % 4;
        radial(m, r, uv, r.center(), starts[o], (cw ? -360.0f : 360.0f) * amount, color, texture);
        return;
    }
    }
}

// Draws a pie slice as a fan about center, with rim points where the start and end rays leave the
// rectangle and at the corners between them. Without those corners the fan would cut straight
// across them. Angles are in degrees, and a negative sweep turns clockwise.
void UiRenderer::radial(const glm::mat4& m, const Rect& r, const Rect& uv, glm::vec2 center,
                        float start, float sweep, const glm::vec4& color, unsigned texture) {
    const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    angles_.clear();
    angles_.push_back(start);
    const glm::vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    for (const glm::vec2& c : corners) {
        const glm::vec2 d = c - center;
        // A corner that is itself the centre, as in a quarter fill, has no direction.
        if (glm::dot(d, d) < 1e-8f) continue;
        // Brought into the turn that begins at lo, since atan2 gives -180 to 180. For a full turn
        // from 270, a corner at -45 becomes 315 and one at 45 becomes 405, both inside 270 to 630.
        float a = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
        while (a <= lo) a += 360.0f;
        while (a - 360.0f > lo) a -= 360.0f;
        if (a > lo && a < hi) angles_.push_back(a);
    }
    // The start angle stays first and the corners follow in the direction of the sweep; otherwise
    // the fan would fold over itself.
    std::sort(angles_.begin() + 1, angles_.end(),
              [&](float a, float b) { return sweep < 0.0f ? a > b : a < b; });
    angles_.push_back(start + sweep);

    auto vertex = [&](glm::vec2 local) {
        // The minimum size avoids dividing by zero for a flat rectangle.
        const glm::vec2 t = (local - r.min) / glm::max(r.size(), glm::vec2(1e-6f));
        return QuadBatch::Vertex{apply(m, local), lerp(uv, t), color};
    };
    fan_.clear();
    fan_.push_back(vertex(center));
    for (float a : angles_) fan_.push_back(vertex(exitPoint(r, center, a)));
    batch_.fan(fan_, texture);
}

void UiRenderer::drawLabel(World& world, const TextLabel& label) {
    const RectTransform* rt = label.rectTransform();
    if (!rt || label.text().empty()) return;
    const glm::vec4 color = label.drawColor();
    if (color.w <= 0.0f) return;
    const glm::mat4 m = pressed_ * rt->transform().localToWorld();
    const int font = fonts_.resolve(label.font(), &world.resources());
    const float fontSize = float(label.fontSize());
    // Fills layout_, which the passes below share, so the text is laid out once however many
    // effects it has.
    const int pixels = layoutText(m, rt->rect(), label.text(), fontSize, font);
    if (pixels <= 0) return;
    // Effect passes are drawn first, at their offsets, so that the text itself lies on top of
    // them.
    const int n = label.effectPasses(color.w, passes_);
    for (int i = 0; i < n; ++i)
        drawGlyphs(m, rt->rect(), fontSize, font, pixels, passes_[std::size_t(i)].offset,
                   passes_[std::size_t(i)].color, label.alignment());
    drawGlyphs(m, rt->rect(), fontSize, font, pixels, glm::vec2(0.0f), color, label.alignment());
}

int UiRenderer::layoutText(const glm::mat4& m, const Rect& r, std::string_view utf8, float fontSize,
                           int font) {
    // Rasterise at the size the glyphs cover on screen, so they stay sharp when scaled.
    const float screenPerLocal = glm::length(glm::vec2(m[0]));
    // The first column's length is the scale along local x: font size 20 at scale 1.5 is
    // rasterised at 30 pixels, subject to the limits. The negated tests also turn away NaN. Zero
    // tells the callers to draw nothing.
    if (!(screenPerLocal > 1e-4f) || !(fontSize > 0.0f)) return 0;
    const int pixels = std::clamp(int(std::lround(fontSize * screenPerLocal)),
                                  FontLibrary::kMinPixels, FontLibrary::kMaxPixels);
    if (!fonts_.face(font, pixels)) return 0;
    const float toLocal = fontSize / float(pixels); // local units per raster pixel
    // The wrap width is given in raster pixels, with half a pixel of slack so that rounding does
    // not break a line that just fits: 300 local units in the case above become 450.5. A rectangle
    // without width passes 0, for no wrapping.
    fonts_.layout(font, pixels, utf8, r.width() > 0.0f ? r.width() / toLocal + 0.5f : 0.0f,
                  layout_);
    return pixels;
}

void UiRenderer::drawText(const glm::mat4& m, const Rect& r, std::string_view utf8, float fontSize,
                          int font, const glm::vec4& color, TextAlignment alignment) {
    if (const int pixels = layoutText(m, r, utf8, fontSize, font); pixels > 0)
        drawGlyphs(m, r, fontSize, font, pixels, glm::vec2(0.0f), color, alignment);
}

// Expects layout_ to hold the text laid out by layoutText() for the same font and pixel size;
// another layout in between would replace the glyphs.
void UiRenderer::drawGlyphs(const glm::mat4& m, const Rect& r, float fontSize, int font, int pixels,
                            glm::vec2 offset, const glm::vec4& color, TextAlignment alignment) {
    TTF_Font* face = fonts_.face(font, pixels);
    if (!face) return;
    const float toLocal = fontSize / float(pixels); // local units per raster pixel
    const float height = layout_.size.y * toLocal;
    // Alignment counts along rows of three: 5 gives column 2 and row 1, right and middle.
    const int column = static_cast<int>(alignment) % 3; // left, centre, right
    const int row = static_cast<int>(alignment) / 3;    // upper, middle, lower
    // The upper edge of the first line, with y pointing up. Middle alignment of a block 40 high in
    // a rectangle from 0 to 100 starts at 70.
    float top = row == 0 ? r.max.y : row == 1 ? r.center().y + height * 0.5f : r.min.y + height;
    for (const FontLibrary::Line& line : layout_.lines) {
        const float width = line.width * toLocal;
        const float left = column == 0   ? r.min.x
                           : column == 1 ? r.center().x - width * 0.5f
                                         : r.max.x - width;
        for (std::size_t i = line.first; i < line.first + line.count; ++i) {
            const FontLibrary::Glyph& g = layout_.glyphs[i];
            const GlyphAtlas::Glyph& a = atlas_.get(face, font, pixels, g.codepoint);
            // Skipping a glyph does not shift the rest, as the layout gives each its own x.
            if (!a.texture) continue;
            const float x0 = left + offset.x + (g.x + a.offsetX) * toLocal;
            const glm::vec2 size = a.size * toLocal;
            // The quad hangs down from the line's top, so its height is taken off y.
            const glm::vec2 lo(x0, top + offset.y - size.y), hi(x0 + size.x, top + offset.y);
            const glm::vec2 corners[4] = {apply(m, lo), apply(m, {lo.x, hi.y}), apply(m, hi),
                                          apply(m, {hi.x, lo.y})};
            batch_.quad(corners, a.uv, color, a.texture);
        }
        // Moves down by the font's line height, converted from raster pixels to local units.
        top -= layout_.lineHeight * toLocal;
    }
}

} // namespace platform::desktop
