#include "scenes/GameStatics.h"

#include "battle/BattleTally.h"
#include "battle/GameLevel.h"
#include "battle/OldUIManager.h"
#include "enemies/NPCManager.h"
#include "host/AdShow.h"
#include "host/ClientIdeMessage.h"
#include "language/LanguageManager.h"
#include "player/OldJoystick.h"
#include "player/PlayerManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct StaticCase {
    const char* name;
    std::function<void()> spoil;
    std::function<bool()> atStart;
};

// One static of each kind of owner, including the two that test fixtures once had to reset
// by hand (the host's receiver and the ad counter).
const std::vector<StaticCase>& cases() {
    static const std::vector<StaticCase> list = {
        {"OldUIManager::gameState", [] { OldUIManager::gameState = OldUIManager::GameState::run; },
         [] { return OldUIManager::gameState == OldUIManager::GameState::Init; }},
        {"OldUIManager::level", [] { OldUIManager::level[3] = 1; },
         [] { return OldUIManager::level[3] == 0; }},
        {"BattleTally::kills", [] { BattleTally::kills = 12; },
         [] { return BattleTally::kills == 0; }},
        {"GameLevel::current_level_id", [] { GameLevel::current_level_id = 4; },
         [] { return GameLevel::current_level_id == 0; }},
        {"NPCManager::currentWaveNum", [] { NPCManager::currentWaveNum = 5; },
         [] { return NPCManager::currentWaveNum == 1; }},
        {"NPCManager::leftNpcNum", [] { NPCManager::leftNpcNum[2] = 3; },
         [] { return NPCManager::leftNpcNum.empty(); }},
        {"PlayerManager::playerHP", [] { PlayerManager::playerHP = 40.0f; },
         [] { return PlayerManager::playerHP == 0.0f; }},
        {"OldJoystick::tapTimeDelta", [] { OldJoystick::tapTimeDelta = 1.0f; },
         [] { return OldJoystick::tapTimeDelta == 0.3f; }},
        {"LanguageManager::devKeys", [] { LanguageManager::devKeys = true; },
         [] { return !LanguageManager::devKeys; }},
        {"AdShow::adNum", [] { AdShow::adNum = 6; }, [] { return AdShow::adNum == 0; }},
        {"ClientIdeMessage::OldorthographicSize",
         [] { ClientIdeMessage::OldorthographicSize = 8.0f; },
         [] { return ClientIdeMessage::OldorthographicSize == 0.0f; }},
    };
    return list;
}

TEST(GameStaticsTest, OneResetBringsEveryClassesStaticsBack) {
    for (const StaticCase& c : cases()) c.spoil();
    ResetGameStatics();
    for (const StaticCase& c : cases()) EXPECT_TRUE(c.atStart()) << c.name;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every static data member declared in a game header is defined through the registry, so a
// new one cannot be left out of the reset: a plain definition fails here, naming it. A hook
// that start-up sets once is marked by a "// wiring:" comment on the line above.
TEST(GameStaticsTest, EveryGameStaticIsRegisteredForTheReset) {
    namespace fs = std::filesystem;
    const fs::path src = TANK_SOURCE_DIR;
    std::string definitions;
    std::vector<fs::path> headers;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& p = entry.path();
        if (p.string().find("/platform/") != std::string::npos) continue;
        if (p.extension() == ".cpp") definitions += readAll(p);
        if (p.extension() == ".h") headers.push_back(p);
    }
    ASSERT_FALSE(headers.empty());
    // A data member: `static [inline] Type name` then `;`, `=`, `{` or `[` (a function has `(`).
    const std::regex member(
        R"(^\s*static\s+(inline\s+)?(?!constexpr\b|const\b)[\w:<>,\s*&]+?\b(\w+)\s*(;|=|\{|\[))");
    const std::regex owner(R"(^\s*(class|struct)\s+(\w+)\b[^;]*$)");
    int seen = 0;
    for (const fs::path& h : headers) {
        std::ifstream in(h);
        std::string line;
        // Any class of the header may own it (nested types end before their owner does).
        std::vector<std::string> classes;
        bool wiring = false; // the line before said "wiring:": a start-up hook, not state
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, owner)) classes.push_back(m[2]);
            const bool hook = wiring;
            wiring = line.find("// wiring:") != std::string::npos;
            if (hook || !std::regex_search(line, m, member)) continue;
            ++seen;
            const std::string name = m[2];
            bool registered = line.find("StaticStates::add") != std::string::npos;
            for (const std::string& cls : classes)
                registered = registered || definitions.find("TANK_STATIC_STATE(" + cls + ", " +
                                                            name) != std::string::npos;
            EXPECT_TRUE(registered)
                << h.lexically_relative(src).string() << ": static " << name
                << " is not defined with TANK_STATIC_STATE, so ResetGameStatics misses it";
        }
    }
    EXPECT_GT(seen, 60) << "the scan found the game's statics";
}

} // namespace
