/*
 * Checks the player's record: defaults, furthest level passed, owned props, locked levels, the
 * tree of passed levels and gold. The tests change the record through its methods, then read back
 * its public fields and its queries. user() fetches the instance anew on each call, so it follows
 * a replacement, which a kept reference would not.
 */
#include "progress/UserData.h"
#include "battle/GameStaticsFixture.h"

#include <gtest/gtest.h>

namespace {

class UserDataTest : public GameStaticsTest {
protected:
    UserData& user() { return UserData::Instance(); }
};

TEST_F(UserDataTest, FreshRecordHasTheDefaults) {
    EXPECT_EQ(user().max_passed_level_id, 0);
    EXPECT_EQ(user().max_passed_sub_level_id, 0);
    EXPECT_EQ(user().user_setting.sound_volume, 1.0f);
    EXPECT_EQ(user().user_setting.music_volume, 1.0f);
    EXPECT_EQ(user().player_attribute.baseMoveSpeed, 20.0f);
}

TEST_F(UserDataTest, PassedSubLevelOnlyEverMovesForward) {
    user().setPassedUserLevelAndSubLevelId(1, 3);
    // The steps build on each other, so their order matters. From (1, 3), (2, 1) moves ahead
    // although its sub-level is smaller, because the level is compared first; (1, 3) and (2, 2)
    // then lie behind the record and change nothing.
    const std::pair<std::pair<int, int>, std::pair<int, int>> steps[] = {
        {{2, 1}, {2, 1}}, {{1, 3}, {2, 1}}, {{2, 3}, {2, 3}}, {{2, 2}, {2, 3}}};
    for (const auto& [passed, record] : steps) {
        user().setPassedUserLevelAndSubLevelId(passed.first, passed.second);
        EXPECT_EQ(user().max_passed_level_id, record.first);
        EXPECT_EQ(user().max_passed_sub_level_id, record.second);
    }
}

TEST_F(UserDataTest, PassedMeansAtOrBeforeTheRecord) {
    user().setPassedUserLevelAndSubLevelId(2, 1);
    // Sub-level 5 is above the recorded 1, but an earlier level counts as passed whatever its
    // sub-level.
    EXPECT_TRUE(user().isPassedLevelAndSubLevel(1, 5));
    EXPECT_TRUE(user().isPassedLevelAndSubLevel(2, 1));
    EXPECT_FALSE(user().isPassedLevelAndSubLevel(2, 2));
    EXPECT_FALSE(user().isPassedLevelAndSubLevel(3, 1));
}

TEST_F(UserDataTest, PropsAddUpAndAreTakenOnlyWhenEnoughAreOwned) {
    user().AddUserProp(3, 2, 0.0f);
    user().AddUserProp(3, 2, 0.0f);
    ASSERT_EQ(user().user_props_list.size(), 1u);
    EXPECT_EQ(user().GetUserProp(3)->num, 4);
    EXPECT_EQ(user().GetUserProp(3)->ratio, 0.0f);
    const UserProp* p = user().AddUserProp(3, 1, 1.5f);
    EXPECT_EQ(p->num, 5);
    EXPECT_EQ(p->ratio, 1.5f);
    // Taking 6 of 5 is refused as a whole: the answer is null and the count stays. Taking exactly
    // 5 keeps the entry with 0 left, so null from GetUserProp means no entry, not an empty one.
    EXPECT_EQ(user().SubUserProp(3, 6), nullptr);
    EXPECT_EQ(user().GetUserProp(3)->num, 5);
    EXPECT_EQ(user().SubUserProp(3, 5)->num, 0);
    EXPECT_EQ(user().GetUserProp(4), nullptr);
}

TEST_F(UserDataTest, LocksFollowAddAndUnlock) {
    EXPECT_FALSE(user().isLockedLevel(1, 2));
    // UnLockLevel answers false when there is nothing to unlock. AddLockedLevel's result tells
    // whether the entry existed before, not whether the call worked.
    EXPECT_FALSE(user().UnLockLevel(1, 2));
    EXPECT_FALSE(user().AddLockedLevel(1, 2)) << "a new entry answers false";
    EXPECT_TRUE(user().isLockedLevel(1, 2));
    EXPECT_TRUE(user().UnLockLevel(1, 2));
    EXPECT_FALSE(user().isLockedLevel(1, 2));
    // Unlocking keeps the entry, so adding the level again finds it and the list still holds one.
    EXPECT_TRUE(user().AddLockedLevel(1, 2)) << "an existing entry answers true";
    EXPECT_EQ(user().user_locked_level_info.size(), 1u);
}

TEST_F(UserDataTest, PassedLevelTreeKeepsOneEntryPerId) {
    UserLevelInfo level;
    level.level_id = 2;
    level.Add({2, 1, {}, 3});
    level.Add({2, 1, {}, 1});
    EXPECT_EQ(level.passed_sub_levels.size(), 1u);
    user().user_levels_info.Add(level);
    // The same level again, this time without sub-levels: it must neither add a second entry nor
    // wipe sub-level 1 from the first.
    user().user_levels_info.Add(UserLevelInfo{2, {}});
    EXPECT_EQ(user().user_levels_info.passed_levels.size(), 1u);
    EXPECT_TRUE(user().ExistsLevelId(2));
    EXPECT_TRUE(user().ExistsLevelAndSubLevelId(2, 1));
    EXPECT_FALSE(user().ExistsLevelAndSubLevelId(2, 2));
    EXPECT_FALSE(user().ExistsLevelAndSubLevelId(1, 1));
}

TEST_F(UserDataTest, ReplacingTheInstanceStartsAFreshRecord) {
    user().AddGold(5);
    UserData::Instance(std::make_unique<UserData>());
    EXPECT_EQ(user().player_gold_num, 0);
}

} // namespace
