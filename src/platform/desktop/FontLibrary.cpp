/*
 * Reads font files into memory, opens a face per pixel size over those bytes, and breaks text into
 * lines of positioned glyphs. A font id is an index into fonts_, which only grows, so an id stays
 * valid for the library's life. Layout gets its face by id and size, decodes the text into the
 * shared codepoints_ buffer, then places glyphs one at a time. Because of that buffer and the face
 * cache, one library must not lay out text on two threads at once.
 */
#include "platform/desktop/FontLibrary.h"

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

namespace platform::desktop {
namespace {

// Scripts written without spaces may break between any two characters.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}

} // namespace

FontLibrary::FontLibrary(std::optional<std::filesystem::path> defaultFont) {
    // Counted by SDL_ttf, so libraries can come and go independently.
    if (TTF_Init() != 0) {
        Log::error("font: SDL_ttf does not start: {}; text is not drawn", TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    if (defaultFont) {
        defaultFont_ = load(*defaultFont);
        // Set only after a successful read, so hasDefaultFont() is false when the file could not
        // be read.
        if (defaultFont_ >= 0) defaultPath_ = *defaultFont;
    }
    codepoints_.reserve(256);
}

FontLibrary::~FontLibrary() {
    // Faces read from the bytes in their FontFile and need SDL_ttf running, so they close before
    // fonts_ is cleared and before TTF_Quit.
    for (auto& f : fonts_)
        for (auto& [size, face] : f->faces)
            if (face) TTF_CloseFont(face);
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

int FontLibrary::load(const std::filesystem::path& file) {
    auto f = std::make_unique<FontFile>();
    f->path = file;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (in) {
        // The stream was opened at its end, so tellg gives the file size. An empty file or a short
        // read leaves no bytes and counts as a failure.
        const std::streamsize size = in.tellg();
        in.seekg(0);
        f->bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(size, 0)));
        if (!in.read(reinterpret_cast<char*>(f->bytes.data()), size)) f->bytes.clear();
    }
    if (f->bytes.empty()) {
        Log::error("font: cannot read {}", file.string());
        return -1;
    }
    fonts_.push_back(std::move(f));
    return static_cast<int>(fonts_.size()) - 1;
}

int FontLibrary::resolve(std::string_view fontPath, const Resources* resources) {
    if (fontPath.empty() || !resources) return defaultFont_;
    if (auto it = byResource_.find(fontPath); it != byResource_.end()) return it->second;
    int id = -1;
    if (const auto file = resources->find(fontPath, {".ttf", ".ttc", ".otf"}, false))
        id = load(*file);
    if (id < 0) {
        Log::error("font '{}' not found under {}; the default font is used", fontPath,
                   resources->root().string());
        id = defaultFont_;
    }
    // The fallback is remembered too, so a missing font is searched for and logged once per path,
    // not on each call.
    byResource_.emplace(std::string(fontPath), id);
    return id;
}

TTF_Font* FontLibrary::face(int font, int pixels) {
    if (font < 0 || font >= static_cast<int>(fonts_.size())) return nullptr;
    FontFile& f = *fonts_[static_cast<std::size_t>(font)];
    if (f.broken) return nullptr;
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    if (auto it = f.faces.find(pixels); it != f.faces.end()) return it->second;
    // SDL does not copy this memory: the bytes must stay unchanged while a face is open. The 1
    // passed to the open call hands rw to SDL_ttf, which closes it.
    SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), static_cast<int>(f.bytes.size()));
    // Face 0: in the WenQuanYi collection that is Micro Hei itself.
    TTF_Font* face = rw ? TTF_OpenFontIndexRW(rw, 1, pixels, 0) : nullptr;
    if (!face) {
        Log::error("font: {} does not open ({}); its text is not drawn", f.path.string(),
                   TTF_GetError());
        // One failure at any size marks the whole font, so later calls return null at once instead
        // of logging again.
        f.broken = true;
        return nullptr;
    }
    TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    f.faces.emplace(pixels, face);
    return face;
}

// The lead byte gives the number of continuation bytes, and each of those adds six bits. E4 B8 AD
// has two: 4, then 0x138, then 0x4E2D.
void FontLibrary::decodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        // A sequence cut off by the end of the text lands here as well. Only one byte is skipped,
        // so decoding picks up again at the next valid lead byte; E4 B8 at the end gives two
        // U+FFFD.
        if (extra < 0 || i + std::size_t(extra) >= n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra && ok; ++k) {
            const unsigned char cc = p[i + std::size_t(k)];
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
}

// Without a face the result has no lines and zero size. Empty text with a face still gives one
// empty line, so its height is one lineHeight.
void FontLibrary::layout(int font, int pixels, std::string_view utf8, float maxWidth, Layout& out) {
    out.clear();
    TTF_Font* f = face(font, pixels);
    if (!f) return;
    out.lineHeight = static_cast<float>(TTF_FontLineSkip(f));
    decodeUtf8(utf8, codepoints_);

    auto& glyphs = out.glyphs;
    std::size_t lineStart = 0;
    std::size_t breakAt = 0; // where the next line may start, if above lineStart
    float pen = 0.0f;
    char32_t previous = 0;
    auto pushLine = [&](std::size_t end, float width) {
        out.lines.push_back({lineStart, end - lineStart, width});
        out.size.x = std::max(out.size.x, width);
    };

    for (const char32_t c : codepoints_) {
        // Dropped so that "\r\n" counts as a single break.
        if (c == '\r') continue;
        if (c == '\n') {
            pushLine(glyphs.size(), pen);
            lineStart = breakAt = glyphs.size();
            pen = 0.0f;
            // No kerning between the last glyph of one line and the first of the next.
            previous = 0;
            continue;
        }
        if (previous) pen += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, previous, c));
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;

        // A line must already hold a glyph before it can wrap, so a glyph wider than maxWidth
        // still gets placed. Spaces never cause a wrap; they may hang past the edge.
        if (maxWidth > 0.0f && c != ' ' && glyphs.size() > lineStart &&
            pen + float(advance) > maxWidth) {
            // At the last chance to break, or right here when nothing better exists.
            std::size_t cut = breakAt > lineStart && !breaksAnywhere(c) ? breakAt : glyphs.size();
            // Take "ab cd" with advances of 10, no kerning and maxWidth 45. At 'd' the pen is 40
            // and breakAt is 3, so the cut is 3. Trimming the space ends the first line at 2 with
            // width 20. Then 'c' shifts from 30 to 0, the pen falls to 10, and 'd' goes there. The
            // space stays in glyphs, but no line covers it.
            std::size_t visibleEnd = cut;
            while (visibleEnd > lineStart && glyphs[visibleEnd - 1].codepoint == ' ') --visibleEnd;
            pushLine(visibleEnd, visibleEnd < glyphs.size() ? glyphs[visibleEnd].x : pen);
            while (cut < glyphs.size() && glyphs[cut].codepoint == ' ') ++cut;
            const float shift = cut < glyphs.size() ? glyphs[cut].x : pen;
            for (std::size_t k = cut; k < glyphs.size(); ++k) glyphs[k].x -= shift;
            pen -= shift;
            lineStart = breakAt = cut;
        }
        glyphs.push_back({c, pen});
        pen += float(advance);
        previous = c;
        // The next line may start after this glyph, so a space stays with the line it ends.
        if (c == ' ' || breaksAnywhere(c)) breakAt = glyphs.size();
    }
    pushLine(glyphs.size(), pen);
    out.size.y = out.lineHeight * static_cast<float>(out.lines.size());
}

} // namespace platform::desktop
