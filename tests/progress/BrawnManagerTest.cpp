#include "progress/BrawnManager.h"
#include "battle/GameStaticsFixture.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "progress/LocalClock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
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
    // The folder name joins the run's random seed with the fixture's address, so two runs with the
    // same seed are less likely to share a folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("brawn-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                      "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // This has to precede the first write, because the query below looks for the values in
    // prefs.db inside this folder.
    PrefsStore::useDirectory(dir.string());
    wallet().AddCoins(10);
    wallet().Brawns(7);
    wallet().GetBrawnsTime("2024-05-01 10:00:00 +0000");
    {
        // Read behind the store's back: a second store would find the directory locked.
        sqlite3* other = nullptr;
        // A read-only open does not create a missing database, so a store that had written nothing
        // to disk fails here instead of yielding an empty file.
        ASSERT_EQ(
            sqlite3_open_v2((dir / "prefs.db").c_str(), &other, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        // A key without a row leaves the text empty, which then fails the comparison.
        // SQLITE_STATIC means SQLite does not copy the key, which holds because the literals
        // outlive the statement.
        auto value = [&](const char* key) {
            std::string out;
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            sqlite3_finalize(stmt);
            return out;
        };
        EXPECT_EQ(value("TestCoins"), "10");
        EXPECT_EQ(value("TestBrawns"), "7");
        EXPECT_EQ(value("TestBrawnsTime"), "2024-05-01 10:00:00 +0000");
        sqlite3_close(other);
    }
    // The store instance set up for this folder is replaced before the folder is deleted.
    PrefsStore::setInstance(nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(BrawnManagerTest, CoinsMayGoNegativeWhenSpentUnchecked) {
    wallet().AddCoins(30);
    // 30 - 50 gives -20: DelCoins does not compare the price with the balance, so a caller that
    // must not overspend has to check first.
    wallet().DelCoins(50);
    EXPECT_EQ(wallet().Coins(), -20);
    EXPECT_EQ(store().getInt("TestCoins"), -20);
}

TEST_F(BrawnManagerTest, WalletSumsStopAtTheLimitsOfInt) {
    // This is 7 below INT_MAX, so adding 100 would overflow a plain int sum; the result has to
    // stop at INT_MAX.
    wallet().Coins(2147483640);
    wallet().AddCoins(100);
    EXPECT_EQ(wallet().Coins(), INT_MAX);
    EXPECT_EQ(store().getInt("TestCoins"), INT_MAX) << "the stored value saturates too";
    // The lower end: this is 48 above INT_MIN, so taking 100 away would pass it.
    wallet().Coins(-2147483600);
    wallet().DelCoins(100);
    EXPECT_EQ(wallet().Coins(), INT_MIN);
    wallet().Brawns(INT_MAX - 1);
    wallet().AddBrawns(5);
    EXPECT_EQ(wallet().Brawns(), INT_MAX);
}

// An edited save: the unlocked-level count is held to 0..21 where it is read, so an unlock
// counts on from there.
TEST_F(BrawnManagerTest, AStoredLevelCountIsHeldToItsRange) {
    struct Case {
        int stored, read;
    };
    for (const Case c : {Case{-5, 0}, Case{INT_MIN, 0}, Case{99, 21}, Case{7, 7}}) {
        SCOPED_TRACE(c.stored);
        BrawnManager::ResetStatics();
        store().setInt("TestLevels", c.stored);
        EXPECT_EQ(wallet().Levels(), c.read);
    }
    BrawnManager::ResetStatics();
    store().setInt("TestLevels", -5);
    wallet().NextLevel();
    EXPECT_EQ(store().getInt("TestLevels"), 1);
}

TEST_F(BrawnManagerTest, StoredStaminaAndVolumesAreHeldToTheirRange) {
    // Written straight to the store, so the wallet has to apply the limits when it reads: -40
    // becomes 0, 3.0 becomes 1.0 and -1.0 becomes 0.0.
    store().setInt("TestBrawns", -40);
    store().setFloat("GameMusicValue", 3.0f);
    store().setFloat("GameSoundValue", -1.0f);
    EXPECT_EQ(wallet().Brawns(), 0);
    EXPECT_EQ(wallet().MusicValue(), 1.0f);
    EXPECT_EQ(wallet().SoundValue(), 0.0f);
    EXPECT_TRUE(platform::Log::contains("'TestBrawns' is -40, outside"));
}

struct RefillCase {
    int before, earned, after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefillCase. A failing case then prints as "9 + 2 -> 9" instead of raw bytes.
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

// The maximum is 10. 9 + 2 would make 11, so nothing is granted and 9 stays, rather than being
// filled up to 10; 0 + 10 lands exactly on the maximum and is granted whole.
INSTANTIATE_TEST_SUITE_P(Cases, RefillTest,
                         ::testing::Values(RefillCase{9, 1, 10}, RefillCase{10, 1, 10},
                                           RefillCase{9, 2, 9}, RefillCase{0, 10, 10}));

TEST_F(BrawnManagerTest, RewardsMayPassTheMaximum) {
    store().setInt("TestBrawns", 8);
    // 8 + 5 gives 13: the limit of 10 that binds AddBrawnByTime does not apply to AddBrawns.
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
    // Changed behind the wallet's back: a value remembered from the setter would still answer 0.5.
    store().setFloat("GameMusicValue", 0.25f);
    EXPECT_EQ(wallet().MusicValue(), 0.25f);
    wallet().ChangeSoundValue(1);
    EXPECT_EQ(store().getFloat("GameSoundValue"), 1.0f);
}

TEST_F(BrawnManagerTest, RefillTimeTextRoundTripsThroughTheStoreToTheSecond) {
    // The extra 750 ms cannot survive, since the text carries whole seconds, so the final check
    // compares with the moment rounded down to 1717000000.
    const auto now =
        LocalClock::TimePoint{std::chrono::seconds{1717000000}} + std::chrono::milliseconds{750};
    wallet().GetBrawnsTime(LocalClock::ToText(now));
    BrawnManager::ResetStatics(); // a new session reads it back from the store
    const auto parsed = LocalClock::FromText(BrawnManager::Instance().GetBrawnsTime());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, std::chrono::floor<std::chrono::seconds>(now));
}

} // namespace
