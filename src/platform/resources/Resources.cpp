/*
 * Turns short relative names into existing files under one root folder. Reading and existence
 * tests both go through find, which checks the text of the path, tries the extensions, and last
 * checks where the chosen file really lies. The default root is one process-wide value, copied
 * when a Resources is default constructed, so a later setDefaultRoot leaves existing objects as
 * they are.
 */
#include "platform/resources/Resources.h"

#include "platform/log/Log.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace {

std::filesystem::path& defaultRootStorage() {
    static std::filesystem::path root = "resources";
    return root;
}

// True if the file, with every link resolved, lies inside the root (itself resolved): a link
// in the resource folder must not lead the game to read files elsewhere.
bool confined(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::error_code ec;
    // canonical fails for a path that does not exist, and any such error counts as outside the
    // root.
    const std::filesystem::path realRoot = std::filesystem::canonical(root, ec);
    if (ec) return false;
    const std::filesystem::path realFile = std::filesystem::canonical(file, ec);
    if (ec) return false;
    // Compares whole path parts, not characters: the root /a/res accepts /a/res/x but not
    // /a/res2/x, which a string prefix test would let through.
    auto r = realRoot.begin();
    auto f = realFile.begin();
    for (; r != realRoot.end(); ++r, ++f)
        if (f == realFile.end() || *r != *f) return false;
    return true;
}

} // namespace

Resources::Resources() : root_(defaultRootStorage()) {}

void Resources::setDefaultRoot(std::filesystem::path root) {
    defaultRootStorage() = std::move(root);
}

const std::filesystem::path& Resources::defaultRoot() { return defaultRootStorage(); }

std::vector<std::filesystem::path>
Resources::candidateRoots(const std::filesystem::path& executable, std::string_view app) {
    // For /opt/bin/game and the app "demo" this gives /opt/share/demo, then /opt/bin/resources.
    const std::filesystem::path dir = executable.parent_path();
    return {(dir.parent_path() / "share" / std::string(app)).lexically_normal(),
            (dir / "resources").lexically_normal()};
}

std::optional<std::filesystem::path> Resources::locateRoot(const std::filesystem::path& executable,
                                                           std::string_view app) {
    std::error_code ec;
    for (const std::filesystem::path& root : candidateRoots(executable, app))
        if (std::filesystem::is_regular_file(root / "Scenes" / "BuildList.json", ec)) return root;
    return std::nullopt;
}

std::filesystem::path Resources::runningExecutable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

bool Resources::isSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // start may equal the size after a trailing slash: "a/" then yields an empty last part and is
    // refused.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path>
Resources::find(std::string_view path, std::initializer_list<std::string_view> extensions,
                bool logMissing) const {
    if (!isSafePath(path)) {
        Log::error("resource path refused: '{}'", path);
        return std::nullopt;
    }
    const std::filesystem::path base = root_ / std::string(path);
    std::error_code ec;
    auto accept = [&](const std::filesystem::path& file) -> std::optional<std::filesystem::path> {
        if (confined(root_, file)) return file;
        Log::error("resource path refused: '{}' leads outside '{}'", path, root_.string());
        return std::nullopt;
    };
    // A path that already carries an extension is tried as it stands. Once a file is found its
    // confinement decides the result, so a refusal ends the search without trying further
    // extensions.
    for (std::string_view ext : extensions) {
        if (path.size() >= ext.size() && path.substr(path.size() - ext.size()) == ext &&
            std::filesystem::is_regular_file(base, ec))
            return accept(base);
    }
    // += appends without a separator, where / would begin a new part: "Config/Levels" becomes
    // "Config/Levels.txt".
    for (std::string_view ext : extensions) {
        std::filesystem::path candidate = base;
        candidate += std::string(ext);
        if (std::filesystem::is_regular_file(candidate, ec)) return accept(candidate);
    }
    if (logMissing) Log::error("resource not found: '{}' under '{}'", path, root_.string());
    return std::nullopt;
}

std::optional<std::string>
Resources::readText(std::string_view path,
                    std::initializer_list<std::string_view> extensions) const {
    const auto file = find(path, extensions);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::error("resource unreadable: '{}'", file->string());
        return std::nullopt;
    }
    std::ostringstream ss;
    // An empty file inserts nothing and sets the stream's failbit, yet str() still gives an empty
    // string, so it reads as empty text, not as missing.
    ss << in.rdbuf();
    return ss.str();
}

} // namespace platform
