#include "platform/desktop/GlApi.h"

#include "platform/desktop/GlyphAtlas.h"

#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace platform::desktop {
namespace {

constexpr int kPadding = 1; // keeps linear filtering from bleeding between glyphs

#ifdef __EMSCRIPTEN__
// WebGL2 has no texture swizzle: each texel carries its white beside the coverage.
constexpr std::size_t kTexelBytes = 2;
constexpr GLenum kInternalFormat = GL_LUMINANCE_ALPHA;
constexpr GLenum kFormat = GL_LUMINANCE_ALPHA;
#else
// Coverage in red, sampled as white with that alpha.
constexpr std::size_t kTexelBytes = 1;
constexpr GLenum kInternalFormat = GL_R8;
constexpr GLenum kFormat = GL_RED;
#endif

// Every texel transparent white, so filtering at a glyph's edge never darkens it.
void clearCoverage(std::vector<std::uint8_t>& coverage, std::size_t texels) {
    coverage.assign(texels * kTexelBytes, 0);
    if constexpr (kTexelBytes == 2)
        for (std::size_t i = 0; i < coverage.size(); i += 2) coverage[i] = 255;
}

// Font number in the top 16 bits, pixel size in the next 16, code point in the low 32: font 1 at
// 24 px with 'A' gives 0x0001001800000041. Font numbers and sizes must stay below 65536 to remain
// distinct.
std::uint64_t key(int font, int pixels, char32_t c) {
    return (std::uint64_t(std::uint32_t(font) & 0xFFFF) << 48) |
           (std::uint64_t(std::uint32_t(pixels) & 0xFFFF) << 32) | std::uint64_t(c);
}

} // namespace

GlyphAtlas::~GlyphAtlas() {
    for (Page& p : pages_)
        if (p.texture) glDeleteTextures(1, &p.texture);
}

// The face is not part of the key, so a font number must stand for the same face at each call.
// Blank and failed glyphs are stored as well, which keeps a failure from being rendered and logged
// again until `trim`.
const GlyphAtlas::Glyph& GlyphAtlas::get(TTF_Font* face, int font, int pixels, char32_t c) {
    const std::uint64_t k = key(font, pixels, c);
    if (auto it = glyphs_.find(k); it != glyphs_.end()) return it->second;
    return glyphs_.emplace(k, rasterise(face, pixels, c)).first->second;
}

void GlyphAtlas::upload() {
    for (std::size_t i = 0; i < used_; ++i) {
        Page& p = pages_[i];
        if (p.dirtyMinY >= p.dirtyMaxY) continue;
        glBindTexture(GL_TEXTURE_2D, p.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, p.dirtyMinY, kPageSize, p.dirtyMaxY - p.dirtyMinY,
                        kFormat, GL_UNSIGNED_BYTE,
                        p.coverage.data() + std::size_t(p.dirtyMinY) * kPageSize * kTexelBytes);
        p.dirtyMinY = kPageSize;
        p.dirtyMaxY = 0;
    }
}

void GlyphAtlas::trim() {
    if (used_ <= kMaxPages) return;
    Log::debug("font: glyph atlas full ({} pages, {} glyphs); starting over", used_,
               glyphs_.size());
    glyphs_.clear();
    ++revision_;
    for (std::size_t i = 0; i < used_; ++i) {
        Page& p = pages_[i];
        clearCoverage(p.coverage, std::size_t(kPageSize) * kPageSize);
        p.shelfY = p.cursorX = kPadding;
        p.shelfHeight = 0;
        p.dirtyMinY = 0;
        p.dirtyMaxY = kPageSize;
    }
    used_ = 1;
}

bool GlyphAtlas::place(int w, int h, Page*& page, int& x, int& y) {
    if (w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize) return false;
    auto fits = [&](Page& p) {
        if (p.cursorX + w + kPadding > kPageSize) { // next shelf
            p.shelfY += p.shelfHeight + kPadding;
            p.cursorX = kPadding;
            p.shelfHeight = 0;
        }
        return p.shelfY + h + kPadding <= kPageSize;
    };
    if (used_ == 0 || !fits(pages_[used_ - 1])) {
        if (used_ == pages_.size()) {
            Page p;
            glGenTextures(1, &p.texture);
            glBindTexture(GL_TEXTURE_2D, p.texture);
            clearCoverage(p.coverage, std::size_t(kPageSize) * kPageSize);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, kInternalFormat, kPageSize, kPageSize, 0, kFormat,
                         GL_UNSIGNED_BYTE, p.coverage.data());
#ifndef __EMSCRIPTEN__
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            pages_.push_back(std::move(p));
        }
        Page& fresh = pages_[used_++];
        fresh.shelfY = fresh.cursorX = kPadding;
        fresh.shelfHeight = 0;
        if (!fits(fresh)) return false;
    }
    page = &pages_[used_ - 1];
    x = page->cursorX;
    y = page->shelfY;
    page->cursorX += w + kPadding;
    page->shelfHeight = std::max(page->shelfHeight, h);
    return true;
}

GlyphAtlas::Glyph GlyphAtlas::rasterise(TTF_Font* face, int pixels, char32_t c) {
    Glyph g;
    if (!face || c == ' ' || c == '\t') return g;
    char32_t shown = c;
    if (!TTF_GlyphIsProvided32(face, shown))
        shown = TTF_GlyphIsProvided32(face, 0x25A1) ? 0x25A1 : '?';
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(face, shown, &minx, &maxx, &miny, &maxy, &advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, shown, SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        Log::warn("font: glyph U+{:04X} at {} px does not render: {}", std::uint32_t(c), pixels,
                  TTF_GetError());
        return g;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return g;
    const int w = surface->w, h = surface->h;
    Page* page = nullptr;
    int x = 0, y = 0;
    if (w > 0 && h > 0 && place(w, h, page, x, y)) {
        const int glY = kPageSize - y - h; // the page's rows count from the bottom
        // Only the coverage is kept; rows go in bottom first (v up).
        for (int row = 0; row < h; ++row) {
            const auto* src = static_cast<const std::uint8_t*>(surface->pixels) +
                              std::size_t(row) * std::size_t(surface->pitch);
            std::uint8_t* dst =
                page->coverage.data() +
                (std::size_t(glY + h - 1 - row) * kPageSize + std::size_t(x)) * kTexelBytes;
            for (int col = 0; col < w; ++col)
                dst[std::size_t(col) * kTexelBytes + kTexelBytes - 1] = src[col * 4 + 3];
        }
        ++revision_;
        page->dirtyMinY = std::min(page->dirtyMinY, glY);
        page->dirtyMaxY = std::max(page->dirtyMaxY, glY + h);
        const float inv = 1.0f / float(kPageSize);
        g.texture = page->texture;
        g.uv = Rect{{float(x) * inv, float(glY) * inv}, {float(x + w) * inv, float(glY + h) * inv}};
        g.size = {float(w), float(h)};
        g.offsetX = float(std::min(minx, 0));
    }
    SDL_FreeSurface(surface);
    return g;
}

} // namespace platform::desktop
