#include "progress/BrawnManager.h"
#include "battle/GameStaticsFixture.h"
#include "platform/prefs/PrefsStore.h"
#include "progress/LocalClock.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>

using platform::PrefsStore;

namespace {

class BrawnManagerTest : public GameStaticsTest {
protected:
    BrawnManager& wallet() { return BrawnManager::Instance(); }
    PrefsStore& store() { return PrefsStore::instance(); }
};

TEST_F(BrawnManagerTest, FreshStoreReadsZeroEverywhere) {
    EXPECT_EQ(wallet().Coins(), 0);
    EXPECT_EQ(wallet().Brawns(), 0);
    EXPECT_EQ(wallet().Levels(), 0);
    EXPECT_FALSE(wallet().IsGetPack());
    EXPECT_EQ(wallet().MusicValue(), 0.0f);
    EXPECT_EQ(wallet().SoundValue(), 0.0f);
    EXPECT_EQ(wallet().GetBrawnsTime(), "");
}

TEST_F(BrawnManagerTest, ChangesAreWrittenThroughBeforeTheOperationReturns) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("brawn-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    PrefsStore::useDirectory(dir.string());
    wallet().AddCoins(10);
    wallet().Brawns(7);
    wallet().GetBrawnsTime("2024-05-01 10:00:00 +0000");
    {
        const auto other = PrefsStore::open(dir.string());
        EXPECT_EQ(other->getInt("TestCoins"), 10);
        EXPECT_EQ(other->getInt("TestBrawns"), 7);
        EXPECT_EQ(other->getString("TestBrawnsTime"), "2024-05-01 10:00:00 +0000");
    }
    PrefsStore::setInstance(nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(BrawnManagerTest, CoinsMayGoNegativeWhenSpentUnchecked) {
    wallet().AddCoins(30);
    wallet().DelCoins(50);
    EXPECT_EQ(wallet().Coins(), -20);
    EXPECT_EQ(store().getInt("TestCoins"), -20);
}

struct RefillCase {
    int before, earned, after;
};

void PrintTo(const RefillCase& c, std::ostream* os) {
    *os << c.before << " + " << c.earned << " -> " << c.after;
}
class RefillTest : public BrawnManagerTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillTest, TimedRefillIsAllOrNothingUpToTheMaximum) {
    const RefillCase c = GetParam();
    store().setInt("TestBrawns", c.before);
    wallet().AddBrawnByTime(c.earned);
    EXPECT_EQ(wallet().Brawns(), c.after);
    EXPECT_EQ(store().getInt("TestBrawns"), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefillTest,
                         ::testing::Values(RefillCase{9, 1, 10}, RefillCase{10, 1, 10},
                                           RefillCase{9, 2, 9}, RefillCase{0, 10, 10}));

TEST_F(BrawnManagerTest, RewardsMayPassTheMaximum) {
    store().setInt("TestBrawns", 8);
    wallet().AddBrawns(5);
    EXPECT_EQ(store().getInt("TestBrawns"), 13);
}

TEST_F(BrawnManagerTest, NextLevelCountsOneMoreUnlockedLevel) {
    store().setInt("TestLevels", 4);
    wallet().NextLevel();
    EXPECT_EQ(store().getInt("TestLevels"), 5);
    EXPECT_EQ(wallet().Levels(), 5);
}

TEST_F(BrawnManagerTest, TheGiftPackIsClaimedOnce) {
    EXPECT_FALSE(wallet().IsGetPack());
    wallet().GetPack();
    EXPECT_TRUE(wallet().IsGetPack());
    EXPECT_EQ(store().getInt("TestPackGetState"), 1);
}

TEST_F(BrawnManagerTest, VolumesAreReadFromTheStoreEachTime) {
    wallet().MusicValue(0.5f);
    store().setFloat("GameMusicValue", 0.25f);
    EXPECT_EQ(wallet().MusicValue(), 0.25f);
    wallet().ChangeSoundValue(1);
    EXPECT_EQ(store().getFloat("GameSoundValue"), 1.0f);
}

TEST_F(BrawnManagerTest, RefillTimeTextRoundTripsThroughTheStoreToTheSecond) {
    const auto now =
        LocalClock::TimePoint{std::chrono::seconds{1717000000}} + std::chrono::milliseconds{750};
    wallet().GetBrawnsTime(LocalClock::ToText(now));
    BrawnManager::ResetStatics(); // a new session reads it back from the store
    const auto parsed = LocalClock::FromText(BrawnManager::Instance().GetBrawnsTime());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, std::chrono::floor<std::chrono::seconds>(now));
}

} // namespace
