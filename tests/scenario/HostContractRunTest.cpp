// What the real program sends its host, checked against the host contract: a command the
// game starts sending without the host developers' page, or in a new form, fails here.
#include "ProgramRun.h"
#include "host/HostContract.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct PlayedRun {
    const char* name;
    const char* args;
};

TEST(HostContractRunTest, EveryCommandThePlayedGameSendsIsInTheContractInItsForm) {
    const std::string sessions = std::string(TANK_TEST_FIXTURES) + "/sessions/";
    const PlayedRun runs[] = {
        {"lucky bag in a battle", "--level 1 --seed 4 --session lucky_bag.jsonl"},
        {"prize wheel from the menu",
         "--scene MainScene --lang en --pref TestCoins=500 --seed 5 --session prize_wheel.jsonl"},
        {"settings and logout", "--scene MainScene --lang en --session settings_dialog.jsonl"},
        {"launch to the menu", "--max-seconds 4"},
    };
    std::set<std::string> seen;
    for (const PlayedRun& r : runs) {
        std::string args = r.args;
        if (const auto at = args.find("--session "); at != std::string::npos)
            args.insert(at + 10, sessions);
        const ProgramRun run = runGame(args);
        ASSERT_EQ(run.status, 0) << r.name;
        for (const std::string& line : run.lines) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_object() || !j.contains("host_calls")) continue;
            for (const auto& call : j["host_calls"]) {
                const std::string method = call[0].get<std::string>();
                const std::string text = call[1].get<std::string>();
                seen.insert(method);
                const HostCommand* command = HostContract::command(method);
                if (!command) {
                    ADD_FAILURE() << r.name << ": '" << method << "' is not in the contract";
                    continue;
                }
                EXPECT_TRUE(command->sent) << r.name << ": " << method << " is listed as unsent";
                EXPECT_TRUE(HostContract::fits(command->text, text))
                    << r.name << ": " << method << " '" << text << "' does not fit "
                    << command->text;
            }
        }
    }
    // The runs reach far enough to mean something.
    for (const char* method : {"onReady", "onChannelInfo", "CustomizeImg", "TestADShowVideo",
                               "ADShowVideo", "onReqOperate", "ADShowNative"})
        EXPECT_TRUE(seen.contains(method)) << method << " was never sent";
}

} // namespace
