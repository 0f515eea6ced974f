#pragma once

#include "platform/ui/Rect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform::desktop {

// Rasterised glyphs packed into pages of kPageSize x kPageSize white-with-alpha textures,
// one entry per font, pixel size and code point, made on first use. A glyph's picture is
// the line-high cell SDL_ttf renders for it alone, so it is drawn with its top at the line's
// top and its left at the pen position plus offsetX.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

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
    std::size_t pageCount() const { return pages_.size(); }
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    struct Page {
        unsigned texture = 0;
        int shelfY = 0;      // top of the current shelf, from the page's top
        int shelfHeight = 0; // tallest glyph on it
        int cursorX = 0;
    };
    Glyph rasterise(TTF_Font* face, int pixels, char32_t codepoint);
    bool place(int w, int h, Page*& page, int& x, int& y);

    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<Page> pages_;
    std::vector<std::uint8_t> scratch_;
};

} // namespace platform::desktop
