#include "platform/desktop/FontLocator.h"

#include "platform/log/Log.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <memory>
#include <string>

namespace platform::desktop {
#ifdef __EMSCRIPTEN__
// The browser build packs the default font at its Debian path; there is no fontconfig.
std::optional<std::filesystem::path> FontLocator::fontconfigMatch(const char*, const char*) {
    return std::nullopt;
}
#else
namespace {

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// FcChar8 is an unsigned char, so plain text needs this cast for fontconfig calls.
const FcChar8* fcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

} // namespace

std::optional<std::filesystem::path> FontLocator::fontconfigMatch(const char* pattern,
                                                                  const char* language) {
    // A configuration of our own, destroyed after the match, leaves fontconfig's global
    // state alone and nothing behind.
    const ConfigPtr config(FcInitLoadConfigAndFonts());
    if (!config) return std::nullopt;
    const PatternPtr wanted(FcNameParse(fcText(pattern)));
    if (!wanted) return std::nullopt;
    FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontMatch(config.get(), wanted.get(), &result));
    if (!match || result != FcResultMatch) return std::nullopt;
    // fontconfig always offers its nearest font; only one that covers the language will do.
    if (language) {
        FcLangSet* languages = nullptr;
        if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &languages) != FcResultMatch ||
            FcLangSetHasLang(languages, fcText(language)) == FcLangDifferentLang)
            return std::nullopt;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        return std::nullopt;
    const std::filesystem::path path(reinterpret_cast<const char*>(file));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return path;
}
#endif

std::optional<std::filesystem::path> FontLocator::defaultFont() {
    std::error_code ec;
    if (std::filesystem::is_regular_file(kDefaultPath, ec))
        return std::filesystem::path(kDefaultPath);
    // Both patterns are checked against zh-cn, because asking for a family by name can return some
    // other font when it is not installed.
    for (const char* pattern : {"WenQuanYi Micro Hei", ":lang=zh-cn"}) {
        const auto found = fontconfigMatch(pattern, "zh-cn");
        if (!found) continue;
        Log::info("font: using {} (found through fontconfig)", found->string());
        return found;
    }
    Log::error("font: no Chinese-capable font found (looked for {} and asked fontconfig); text "
               "is not drawn. Install the Debian package fonts-wqy-microhei.",
               kDefaultPath);
    return std::nullopt;
}

} // namespace platform::desktop
