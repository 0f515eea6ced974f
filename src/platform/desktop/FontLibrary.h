#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {
class Resources;
}

namespace platform::desktop {

// Fonts through SDL2_ttf, and the line layout that both measuring and drawing use. A font is
// a file read once into memory; each pixel size opens its own face over those bytes. The
// default font is the Chinese-and-Latin face found by FontLocator (face 0 of a collection);
// labels may name another font by resource path, falling back to the default.
class FontLibrary {
public:
    // A laid-out glyph: its code point and pen position in pixels from the line's start.
    struct Glyph {
        char32_t codepoint = 0;
        float x = 0.0f;
    };
    struct Line {
        std::size_t first = 0; // into Layout::glyphs
        std::size_t count = 0;
        float width = 0.0f;
    };
    struct Layout {
        std::vector<Glyph> glyphs;
        std::vector<Line> lines;
        float lineHeight = 0.0f; // pixels from one baseline to the next
        glm::vec2 size{0.0f};    // widest line x lines x lineHeight
        void clear() {
            glyphs.clear();
            lines.clear();
            size = glm::vec2(0.0f);
        }
    };

    static constexpr int kMinPixels = 1;
    static constexpr int kMaxPixels = 256;

    // Starts SDL_ttf; the default font is located now (an error line when there is none).
    explicit FontLibrary(std::optional<std::filesystem::path> defaultFont);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool hasDefaultFont() const { return !defaultPath_.empty(); }
    const std::filesystem::path& defaultFontPath() const { return defaultPath_; }

    // A font id for a label's font field ("" is the default; otherwise a .ttf/.ttc/.otf
    // under the resource root). -1 when no font at all can be used.
    int resolve(std::string_view fontPath, const Resources* resources);
    // The face of a font at a pixel size (clamped to kMinPixels..kMaxPixels); null when the
    // font cannot be opened.
    TTF_Font* face(int font, int pixels);

    // Lays UTF-8 text out at a pixel size: lines break at '\n' and, when maxWidth > 0, also
    // where a line would grow wider (at spaces, or between Chinese characters).
    void layout(int font, int pixels, std::string_view utf8, float maxWidth, Layout& out);

    // UTF-8 to code points; malformed bytes become U+FFFD.
    static void decodeUtf8(std::string_view utf8, std::vector<char32_t>& out);

private:
    struct FontFile {
        std::filesystem::path path;
        std::vector<std::uint8_t> bytes;
        std::map<int, TTF_Font*> faces; // by pixel size
        bool broken = false;
    };
    int load(const std::filesystem::path& file);

    bool ttfStarted_ = false;
    std::filesystem::path defaultPath_;
    int defaultFont_ = -1;
    std::vector<std::unique_ptr<FontFile>> fonts_;
    std::map<std::string, int, std::less<>> byResource_;
    std::vector<char32_t> codepoints_;
};

} // namespace platform::desktop
