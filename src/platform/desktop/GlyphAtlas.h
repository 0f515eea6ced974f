#pragma once

#include "platform/ui/Rect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform::desktop {

// Rasterised glyphs packed into pages of kPageSize x kPageSize coverage textures that sample
// as white with alpha, one entry per font, pixel size and code point, made on first use. A
// glyph's picture is the line-high cell SDL_ttf renders for it alone, so it is drawn with its
// top at the line's top and its left at the pen position plus offsetX.
//
// New glyphs go into a copy of the page in memory; `upload` sends what changed in one call per
// page. A driver must finish every queued draw that reads a texture before it may change it, so
// uploading glyph by glyph in the middle of a frame (text popping in at a new size each frame)
// stalled the frame once per glyph.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    // Text shown at ever new sizes (a panel scaling in) adds glyphs without end; past this
    // many pages the atlas starts over, at the start of a frame.
    static constexpr std::size_t kMaxPages = 4;

    struct Glyph {
        unsigned texture = 0; // 0: nothing to draw (a space, or a failure)
        Rect uv;              // in the page, v up
        glm::vec2 size{0.0f}; // pixels
        float offsetX = 0.0f;
    };

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const Glyph& get(TTF_Font* face, int font, int pixels, char32_t codepoint);
    // Sends the glyphs made since the last call to their textures; before drawing them.
    void upload();
    // Forgets every glyph once more than kMaxPages pages are in use, keeping the textures.
    // Only between frames: glyphs handed out earlier become invalid.
    void trim();
    std::size_t pageCount() const { return used_; }
    std::size_t glyphCount() const { return glyphs_.size(); }
    // Counts changes to the pages' pictures: equal counts, the same pictures.
    std::uint64_t revision() const { return revision_; }

private:
    struct Page {
        unsigned texture = 0;
        int shelfY = 0;      // top of the current shelf, from the page's top
        int shelfHeight = 0; // tallest glyph on it
        int cursorX = 0;
        std::vector<std::uint8_t> coverage;       // the texture's rows, bottom first
        int dirtyMinY = kPageSize, dirtyMaxY = 0; // rows changed since the last upload
    };
    Glyph rasterise(TTF_Font* face, int pixels, char32_t codepoint);
    [[nodiscard]] bool place(int w, int h, Page*& page, int& x, int& y);

    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<Page> pages_;
    std::size_t used_ = 0; // pages_ in use; trimmed pages stay allocated for reuse
    std::uint64_t revision_ = 0;
};

} // namespace platform::desktop
