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
    {1, 1, "win", "92652700f0fbd47f"},   {1, 2, "win", "e745230a0ea41bff"},
    {10, 1, "lose", "18299a1e66d46dd2"}, {10, 2, "lose", "c41d6b734416b46a"},
    {20, 1, "lose", "80ff95102157aabc"}, {20, 2, "lose", "106273525ab044ce"},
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
