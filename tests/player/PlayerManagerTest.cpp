/*
 * Follows the player's tank through its life: birth from a template, damage, healing, death and
 * revival. The state lives in static members of the player manager and of the UI manager, so the
 * tests set it directly and then step the world to let the manager react. A hit changes the hit
 * points and marks the tank dead at once, but the wreck, the blasts and the lost panel appear on
 * the next frame in which the battle is running. The death handling also ends the battle, so a
 * test that goes on afterwards has to put the game state back to run.
 */
#include "player/PlayerManager.h"
#include "battle/BattleFixture.h"
#include "enemies/MaterialFlash.h"
#include "platform/audio/AudioSource.h"
#include "player/Weapons.h"
#include "progress/UserData.h"
#include "ui/UIManager.h"

#include "CasePrinter.h"

#include <gtest/gtest.h>

using platform::Entity;
using GameState = OldUIManager::GameState;

namespace {

using testcases::PrintTo;

// A battle with the player manager of tests/fixtures/enemies: templates "Tank" and "TankB",
// the tank's explosion "TankBoom", and pool 12 for the wreck's blast.
class PlayerManagerTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The battle fixture brings a tank of its own. It is removed and the static reference
        // cleared, so that the tank found later can only be one that the manager spawned.
        world.destroy(*tank);
        tank = nullptr;
        PlayerManager::playerTransform = {};
        grid = &world.createEntity("Grid");
        // The tag has to be in place before the manager is added, because the manager looks for
        // the grid when it is created.
        grid->setTag("GridParentTag");
        // Non-zero values let the creation test see that the manager resets both power-ups.
        OldUIManager::shieldProp = 0.5f;
        OldUIManager::magnetProp = 0.5f;
        Entity& e = world.createEntity("PlayerManager");
        manager = &e.addComponent<PlayerManager>();
        // Templates are assigned after the component is added but before the first step, since the
        // spawn happens while stepping.
        manager->playerTemplates = {world.templates().get("Prefabs/Tank"),
                                    world.templates().get("Prefabs/TankB")};
        manager->playerExplo = world.templates().get("Prefabs/TankBoom");
    }
    // The start, then the spawn on the first running frame, then the tank's own start.
    Entity& spawnTank() {
        world.step(0.02f);
        world.step(0.02f);
        Entity* t = PlayerManager::playerTransform.get();
        EXPECT_NE(t, nullptr);
        return *t;
    }
    // Temporary sound entities playing this clip (the tank's guns sound too).
    std::size_t sounds(std::string_view clip) const {
        // Counts active sound entities whose clip has the wanted path; entities without a source
        // or a clip are skipped.
        std::size_t n = 0;
        for (Entity* e : active("SoundTempObj"))
            if (const auto* s = e->getComponent<platform::AudioSource>();
                s && s->clip() && s->clip()->path() == clip)
                ++n;
        return n;
    }

    PlayerManager* manager = nullptr;
    Entity* grid = nullptr;
};

TEST_F(PlayerManagerTest, CreationClearsThePowerUpsAndFindsTheGrid) {
    EXPECT_EQ(OldUIManager::shieldProp, 0.0f);
    EXPECT_EQ(OldUIManager::magnetProp, 0.0f);
    EXPECT_EQ(PlayerManager::gridTrans.get(), grid);
}

TEST_F(PlayerManagerTest, SpawnsAFullTankAtItsBirthPositionOnTheFirstRunningFrame) {
    // While the battle is not running the manager stays in the birth state and spawns nothing,
    // however many templates it has.
    OldUIManager::gameState = GameState::GameOver;
    world.step(0.02f);
    EXPECT_EQ(PlayerManager::playerState, PlayerState::birth);
    EXPECT_FALSE(PlayerManager::playerTransform);
    OldUIManager::gameState = GameState::run;
    Entity& t = spawnTank();
    EXPECT_EQ(t.name(), "Tank");
    EXPECT_EQ(t.transform().position(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(PlayerManager::playerState, PlayerState::wait);
    EXPECT_EQ(PlayerManager::playerHP, 100.0f);
    EXPECT_EQ(PlayerManager::playerMaxHP, 100.0f);
    ASSERT_TRUE(PlayerManager::WeaponsScript);
    EXPECT_TRUE(PlayerManager::WeaponsScript->_flash) << "found when the weapons started";
}

// Six attribute levels and the template index they should lead to. The order of the levels matches
// the assignments in the test below.
struct TankCase {
    std::array<int, 6> levels; // reach, speed, turret, armour, damage, fire rate
    int tank;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the failing
// case.
void PrintTo(const TankCase& c, std::ostream* os) {
    *os << "levels";
    for (int l : c.levels) *os << " " << l;
    *os << " -> tank " << c.tank;
}

class TankChoiceTest : public PlayerManagerTest, public ::testing::WithParamInterface<TankCase> {};

TEST_P(TankChoiceTest, TheLowestAttributeLevelChoosesTheTemplate) {
    PlayerAttribute& a = UserData::Instance().player_attribute;
    const auto& l = GetParam().levels;
    // The levels are written before the spawn because the template is chosen at that moment.
    a.propsAdsorptionLevel = l[0];
    a.moveSpeedLevel = l[1];
    a.turretSpeedLevel = l[2];
    a.armorLevel = l[3];
    a.weaponsLevel = l[4];
    a.attackSpeedLevel = l[5];
    EXPECT_EQ(PlayerManager::TankForAttributes(a), GetParam().tank);
    Entity& t = spawnTank();
    EXPECT_EQ(PlayerManager::currentTank, GetParam().tank);
    EXPECT_EQ(t.name(), GetParam().tank == 0 ? "Tank" : "TankB");
}

// The choice alternates in bands of three over the lowest level: a minimum of 2 gives tank 0, 3
// and 5 give tank 1, 6 gives tank 0, 9 gives tank 1, and 12 and 14 give tank 0. At 15 it is tank 1
// again. The higher levels in a row do not matter.
INSTANTIATE_TEST_SUITE_P(
    Levels, TankChoiceTest,
    ::testing::Values(TankCase{{0, 0, 0, 0, 0, 0}, 0}, TankCase{{2, 5, 9, 2, 15, 15}, 0},
                      TankCase{{3, 5, 9, 3, 15, 15}, 1}, TankCase{{5, 5, 5, 5, 5, 5}, 1},
                      TankCase{{6, 8, 8, 8, 8, 8}, 0}, TankCase{{9, 11, 15, 15, 15, 15}, 1},
                      TankCase{{12, 15, 15, 15, 15, 15}, 0}, TankCase{{15, 15, 15, 15, 15, 14}, 0},
                      TankCase{{15, 15, 15, 15, 15, 15}, 1}));

// One hit on a tank with 100 hit points, together with the protections in force when it lands.
struct DamageCase {
    const char* name;
    float damage;
    float shield;
    bool tankInvincible;
    bool levelInvincible;
    bool tankInactive;
    float hpAfter;
};

class DamageTest : public PlayerManagerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, AHitCostsAtLeastOneUnlessTheTankIsProtected) {
    Entity& t = spawnTank();
    const DamageCase& c = GetParam();
    // The shield time is set after the manager exists, because creating the manager clears it.
    OldUIManager::shieldProp = c.shield;
    PlayerManager::tankInvincible = c.tankInvincible;
    OldUIManager::currentLevelInvincible = c.levelInvincible;
    if (c.tankInactive) t.setActive(false);
    MaterialFlash& flash = *PlayerManager::WeaponsScript->_flash;
    PlayerManager::ApplyNPCDamage(c.damage);
    EXPECT_FLOAT_EQ(PlayerManager::playerHP, c.hpAfter);
    // The hit sound and the flash must agree with the loss of hit points, so a blocked hit leaves
    // no trace at all.
    const bool hurt = c.hpAfter < 100.0f;
    EXPECT_EQ(sounds("Sounds/Hit"), hurt ? 1u : 0u) << "the hit sound plays only on damage";
    EXPECT_EQ(flash._isFlash, hurt);
    EXPECT_EQ(PlayerManager::playerState, PlayerState::wait);
}

// Damage of zero or less still costs 1, so 100 becomes 99. A shield protects only while its
// remaining time is above zero: 0.01 blocks the hit, -0.01 does not. The last argument names each
// case after its label, which GoogleTest requires to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, DamageTest,
    ::testing::Values(DamageCase{"plain", 12.5f, 0, false, false, false, 87.5f},
                      DamageCase{"zero", 0.0f, 0, false, false, false, 99.0f},
                      DamageCase{"armourAboveDamage", -7.0f, 0, false, false, false, 99.0f},
                      DamageCase{"shield", 30.0f, 0.01f, false, false, false, 100.0f},
                      DamageCase{"shieldJustRunOut", 30.0f, -0.01f, false, false, false, 70.0f},
                      DamageCase{"tankInvincible", 30.0f, 0, true, false, false, 100.0f},
                      DamageCase{"levelInvincible", 30.0f, 0, false, true, false, 100.0f},
                      DamageCase{"tankInactive", 30.0f, 0, false, false, true, 100.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerManagerTest, HealingStopsAtTheMaximum) {
    spawnTank();
    // Pairs of hit points before and after healing by 10: 95 stops at the maximum of 100, while -5
    // simply rises to 5.
    const float cases[][2] = {{95, 100}, {100, 100}, {50, 60}, {-5, 5}};
    for (const auto& [before, after] : cases) {
        PlayerManager::playerHP = before;
        PlayerManager::AddHP(10.0f);
        EXPECT_FLOAT_EQ(PlayerManager::playerHP, after) << "from " << before;
    }
}

TEST_F(PlayerManagerTest, TwoLethalHitsInOneFrameEndTheBattleOnce) {
    Entity& t = spawnTank();
    const glm::vec3 at = t.transform().position();
    // The first hit leaves 40, the second would give -20 and is held at 0, and the third meets a
    // tank that is already dead.
    PlayerManager::ApplyNPCDamage(60.0f);
    PlayerManager::ApplyNPCDamage(60.0f);
    PlayerManager::ApplyNPCDamage(60.0f);
    EXPECT_EQ(PlayerManager::playerHP, 0.0f) << "never below 0";
    EXPECT_EQ(PlayerManager::playerState, PlayerState::dead);
    EXPECT_TRUE(t.activeSelf()) << "handled on the next running frame";

    world.step(0.02f);
    // Back in the wait state, the manager will not handle the same death again on later frames.
    EXPECT_EQ(PlayerManager::playerState, PlayerState::wait);
    EXPECT_FALSE(t.activeSelf());
    ASSERT_EQ(active("TankBoom").size(), 1u);
    EXPECT_EQ(active("TankBoom")[0]->transform().position(), at);
    ASSERT_EQ(active("Explosion").size(), 1u);
    EXPECT_EQ(active("Explosion")[0]->transform().position(), at);
    EXPECT_TRUE(platform::Log::contains("游戏结束"));
    EXPECT_NE(UIManager::Instance().FindPanel("LostPanel"), nullptr);
    EXPECT_EQ(OldUIManager::gameState, GameState::GameOver);

    // Draining the log here means the check at the end sees only messages written after the first
    // death.
    platform::Log::drain();
    // The battle must be running again, otherwise a second death would just be waiting and the
    // final checks would prove nothing.
    OldUIManager::gameState = GameState::run;
    PlayerManager::ApplyNPCDamage(60.0f);
    for (int i = 0; i < 5; ++i) world.step(0.02f);
    EXPECT_EQ(active("TankBoom").size(), 1u) << "a wreck takes no more hits";
    EXPECT_FALSE(platform::Log::contains("游戏结束"));
}

TEST_F(PlayerManagerTest, ADeathWhileTheBattleIsNotRunningWaitsForItToRunAgain) {
    Entity& t = spawnTank();
    OldUIManager::gameState = GameState::GameWin;
    // The hit counts even though the battle is won; only its consequences are held back.
    PlayerManager::ApplyNPCDamage(200.0f);
    for (int i = 0; i < 5; ++i) world.step(0.02f);
    EXPECT_EQ(PlayerManager::playerState, PlayerState::dead);
    EXPECT_TRUE(t.activeSelf());
    OldUIManager::gameState = GameState::run;
    world.step(0.02f);
    EXPECT_FALSE(t.activeSelf());
    EXPECT_EQ(PlayerManager::playerState, PlayerState::wait);
}

TEST_F(PlayerManagerTest, ARevivedTankComesBackWhole) {
    Entity& t = spawnTank();
    PlayerManager::ApplyNPCDamage(200.0f);
    world.step(0.02f);
    // Handling the death ended the battle, and the manager needs a running one to act on the
    // resurrection state.
    OldUIManager::gameState = GameState::run;
    // Set so that the check below can see the revival clear it.
    OldUIManager::useSkill = true;
    PlayerManager::playerState = PlayerState::Resurrection;
    world.step(0.02f);
    EXPECT_TRUE(t.activeSelf());
    EXPECT_EQ(PlayerManager::playerHP, 100.0f);
    EXPECT_EQ(PlayerManager::playerMaxHP, 100.0f);
    EXPECT_FALSE(OldUIManager::useSkill);
    EXPECT_EQ(PlayerManager::playerState, PlayerState::wait);
}

} // namespace
