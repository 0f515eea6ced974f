#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Files under one resource root, addressed by a relative path without extension
// ("Config/Levels", "UI/MainPanel"). A path that could leave the root is refused.
class Resources {
public:
    Resources();
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}

    // The root used by worlds created from now on (the program's --resources).
    static void setDefaultRoot(std::filesystem::path root);
    static const std::filesystem::path& defaultRoot();

    // Where a program's resources lie, relative to its executable, in the order they are
    // tried: an installation's <prefix>/share/<app> beside <prefix>/bin, then a build tree's
    // resources folder beside the binary.
    static std::vector<std::filesystem::path>
    candidateRoots(const std::filesystem::path& executable, std::string_view app);
    // The first candidate that holds a scene build list; nullopt when none does.
    [[nodiscard]] static std::optional<std::filesystem::path>
    locateRoot(const std::filesystem::path& executable, std::string_view app);
    // The running program's own file (/proc/self/exe); empty when it cannot be told.
    static std::filesystem::path runningExecutable();

    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root) { root_ = std::move(root); }

    // Relative, no "..", no backslashes, no empty parts.
    static bool isSafePath(std::string_view path);
    // The first existing file for the path with one of the extensions (tried in order, the
    // path itself first when it already ends with one). Refused or missing: nullopt, logged.
    [[nodiscard]] std::optional<std::filesystem::path>
    find(std::string_view path, std::initializer_list<std::string_view> extensions,
         bool logMissing = true) const;
    [[nodiscard]] std::optional<std::string>
    readText(std::string_view path,
             std::initializer_list<std::string_view> extensions = {".txt", ".json", ".xml"}) const;
    bool exists(std::string_view path, std::initializer_list<std::string_view> extensions) const {
        return find(path, extensions, false).has_value();
    }

private:
    std::filesystem::path root_;
};

} // namespace platform
