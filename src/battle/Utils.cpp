/*
 * Turns a configuration file path into resource text, removing the extension because readText is
 * given it separately.
 */
#include "battle/Utils.h"

#include "platform/core/World.h"
#include "platform/resources/Resources.h"

std::optional<std::string> Utils::LoadConfig(std::string_view assetFile) {
    std::string path(assetFile);
    constexpr std::string_view kXml = ".xml";
    if (path.size() >= kXml.size() &&
        std::string_view(path).substr(path.size() - kXml.size()) == kXml) {
        // The search resumes at the cut, so "a.xml.xml" becomes "a" and "a.xml/b.xml" becomes
        // "a/b".
        for (std::size_t at = path.find(kXml); at != std::string::npos; at = path.find(kXml, at))
            path.erase(at, kXml.size());
    }
    if (platform::World* world = platform::World::current())
        return world->resources().readText(path, {".xml"});
    return platform::Resources(platform::Resources::defaultRoot()).readText(path, {".xml"});
}
