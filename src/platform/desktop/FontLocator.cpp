#include "platform/desktop/FontLocator.h"

#include "platform/log/Log.h"

#include <cstdio>
#include <string>

namespace platform::desktop {

std::optional<std::filesystem::path> FontLocator::fontconfigMatch(const char* pattern) {
    const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    std::error_code ec;
    if (out.empty() || !std::filesystem::is_regular_file(out, ec)) return std::nullopt;
    return std::filesystem::path(out);
}

std::optional<std::filesystem::path> FontLocator::defaultFont() {
    std::error_code ec;
    if (std::filesystem::is_regular_file(kDefaultPath, ec))
        return std::filesystem::path(kDefaultPath);
    // fc-match always answers with something; only a file that covers Chinese will do.
    for (const char* pattern : {"WenQuanYi Micro Hei:lang=zh-cn", ":lang=zh-cn"}) {
        const auto found = fontconfigMatch(pattern);
        if (!found) continue;
        const std::string name = found->filename().string();
        if (std::string(pattern).starts_with("WenQuanYi") && name.find("wqy") == std::string::npos)
            continue;
        Log::info("font: using {} (found through fontconfig)", found->string());
        return found;
    }
    Log::error("font: no Chinese-capable font found (looked for {} and asked fc-match); text "
               "is not drawn. Install the Debian package fonts-wqy-microhei.",
               kDefaultPath);
    return std::nullopt;
}

} // namespace platform::desktop
