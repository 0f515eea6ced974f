#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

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

    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root) { root_ = std::move(root); }

    // Relative, no "..", no backslashes, no empty parts.
    static bool isSafePath(std::string_view path);
    // The first existing file for the path with one of the extensions (tried in order, the
    // path itself first when it already ends with one). Refused or missing: nullopt, logged.
    std::optional<std::filesystem::path> find(std::string_view path,
                                              std::initializer_list<std::string_view> extensions,
                                              bool logMissing = true) const;
    std::optional<std::string> readText(std::string_view path,
                                        std::initializer_list<std::string_view> extensions = {
                                            ".txt", ".json", ".xml"}) const;
    bool exists(std::string_view path, std::initializer_list<std::string_view> extensions) const {
        return find(path, extensions, false).has_value();
    }

private:
    std::filesystem::path root_;
};

} // namespace platform
