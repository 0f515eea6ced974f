// Whole autopilot battles pinned to their end state: a change to the simulation that should
// keep every battle the same (a faster broadphase, a pool, a cheaper sync) shows here when it
// does not. A change of behaviour made on purpose updates the pins and says why.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct GoldenBattle {
    int level;
    int seed;
    const char* result;
    const char* stateHash;
};

// The sweep's settings: starting upgrades, ten minutes at most.
constexpr GoldenBattle kBattles[] = {
    {1, 1, "win", "bedd0e9cb7fff027"},   {1, 2, "win", "fedf52255a328ed6"},
    {10, 1, "lose", "e23aced0b4905aa9"}, {10, 2, "win", "95f67dc350df913c"},
    {20, 1, "lose", "80e6f34b7cecd586"}, {20, 2, "lose", "8bb9ca9432981976"},
};

class GoldenBattlesTest : public testing::TestWithParam<GoldenBattle> {};

TEST_P(GoldenBattlesTest, EndsInItsPinnedState) {
    const GoldenBattle& b = GetParam();
    const ProgramRun run = runGame("--level " + std::to_string(b.level) + " --autoplay --seed " +
                                   std::to_string(b.seed) + " --max-seconds 600 --upgrades start");
    ASSERT_EQ(run.status, 0);
    const nlohmann::json j = lastJson(run);
    ASSERT_TRUE(j.is_object()) << (run.lines.empty() ? "" : run.lines.back());
    EXPECT_EQ(j["result"], b.result);
    EXPECT_EQ(j["state_hash"], b.stateHash) << "level " << b.level << " seed " << b.seed;
}

INSTANTIATE_TEST_SUITE_P(LevelsAndSeeds, GoldenBattlesTest, testing::ValuesIn(kBattles));

} // namespace
