#include "desktop/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders of src/ from the bottom up. A file may include its own layer and those below,
// never one above; player and enemies share a layer, and so do language and audio.
// docs/architecture.md explains the order; a new folder gets its place here.
const std::map<std::string, int> kLayers = {
    {"platform", 0}, {"progress", 1},  {"language", 2}, {"audio", 2},
    {"host", 3},     {"battle", 4},    {"player", 5},   {"enemies", 5},
    {"ui", 6},       {"minigames", 7}, {"scenes", 8},   {"app", 9},
};

// Inside the engine: pairs of folders where the first must not include the second.
const std::vector<std::pair<std::string, std::string>> kEngineBans = {
    {"platform/ui", "platform/tween"}, // tweens animate widgets, widgets do not tween
};

std::string topFolder(const std::string& path) { return path.substr(0, path.find('/')); }

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Every include that breaks the order under `root` (a src/ tree), as "file:line: why".
std::vector<std::string> layerViolations(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> found;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string from = fs::relative(file, root).generic_string();
        const auto fromLayer = kLayers.find(topFolder(from));
        if (fromLayer == kLayers.end()) {
            found.push_back(from + ": the folder '" + topFolder(from) + "' has no layer");
            continue;
        }
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            // A bare name is a neighbour in the same folder.
            const std::string target = m[1].str().find('/') == std::string::npos
                                           ? folderOf(from) + "/" + m[1].str()
                                           : m[1].str();
            const std::string where = from + ":" + std::to_string(number) + ": ";
            const auto toLayer = kLayers.find(topFolder(target));
            if (toLayer == kLayers.end()) {
                found.push_back(where + "includes " + target + " from a folder with no layer");
            } else if (toLayer->second > fromLayer->second) {
                found.push_back(where + "includes " + target + ": " + fromLayer->first +
                                " (layer " + std::to_string(fromLayer->second) +
                                ") may not include " + toLayer->first + " (layer " +
                                std::to_string(toLayer->second) + ")");
            }
            for (const auto& [lower, upper] : kEngineBans)
                if (from.starts_with(lower + "/") && target.starts_with(upper + "/"))
                    found.push_back(where + "includes " + target + ": " + lower +
                                    " may not include " + upper);
        }
    }
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(IncludeGraphTest, NoSourceIncludesAFolderAboveItsOwn) {
    const std::vector<std::string> found = layerViolations(TANK_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << "includes against the layer order:\n" << joined(found);
}

TEST(IncludeGraphTest, TheCheckNamesFileAndLineOfEachUpwardOrUnplacedInclude) {
    desktoptest::TempDir dir;
    auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((dir.path() / path).parent_path());
        std::ofstream(dir.path() / path) << text;
    };
    // Allowed: down, sideways within a layer, a bare neighbour, system headers.
    write("ui/panels/WinPanel.cpp",
          "#include \"ui/UIManager.h\"\n#include \"battle/GameLevel.h\"\n#include <vector>\n");
    write("player/Bullet.cpp", "#include \"enemies/NPC.h\"\n#include \"Bullet.h\"\n");
    write("platform/tween/Tweens.cpp", "#include \"platform/ui/Graphic.h\"\n");
    // Against the order.
    write("battle/NPCManager.cpp",
          "#include \"battle/OldUIManager.h\"\n\n  #  include \"ui/panels/WinPanel.h\"\n");
    write("progress/UserData.h", "#pragma once\n#include \"player/PlayerAttribute.h\"\n");
    write("platform/ui/Button.cpp", "#include \"platform/tween/Ease.h\"\n");
    write("platform/core/World.cpp", "#include \"battle/OldUIManager.h\"\n");
    write("tools/Extra.cpp", "#include \"platform/core/World.h\"\n");
    write("host/Bridge.cpp", "#include \"web/Page.h\"\n");

    const std::vector<std::string> expected = {
        "battle/NPCManager.cpp:3: includes ui/panels/WinPanel.h: battle (layer 4) may not "
        "include ui (layer 6)",
        "host/Bridge.cpp:1: includes web/Page.h from a folder with no layer",
        "platform/core/World.cpp:1: includes battle/OldUIManager.h: platform (layer 0) may not "
        "include battle (layer 4)",
        "platform/ui/Button.cpp:1: includes platform/tween/Ease.h: platform/ui may not include "
        "platform/tween",
        "progress/UserData.h:2: includes player/PlayerAttribute.h: progress (layer 1) may not "
        "include player (layer 5)",
        "tools/Extra.cpp: the folder 'tools' has no layer",
    };
    EXPECT_EQ(layerViolations(dir.path()), expected);
}

} // namespace
