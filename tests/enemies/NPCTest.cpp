#include "battle/BattleFixture.h"
#include "battle/NpcPropConfig.h"
#include "enemies/BulletFlower.h"
#include "enemies/MaterialFlash.h"
#include "enemies/NPCAI.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "progress/UserData.h"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <ostream>

#include <set>

using platform::Entity;
using platform::MessageArg;

namespace {

// The rotation expected of explosions and remains that lie flat on the ground.
glm::quat flatRotation() { return glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)); }

bool sameRotation(const glm::quat& a, const glm::quat& b) {
    // The sign is ignored because a quaternion and its negative turn alike. The limit allows a
    // difference of about 1.6 degrees.
    return std::abs(glm::dot(a, b)) > 0.9999f;
}

class NPCTest : public BattleFixture {};

// The amount is a MessageArg because hits arrive as whole numbers or as fractions, and both kinds
// are in the table.
struct HitCase {
    MessageArg amount;
    float lifeAfter;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << "life after " << c.lifeAfter; }

class NPCHitTest : public NPCTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(NPCHitTest, AHitRemovesAWholeNumberOfAtLeastOne) {
    NPC& unit = spawn(1, {0, 0, 20}, 30.0f);
    unit.entity().sendMessage("ApplyPlayDamage", GetParam().amount);
    EXPECT_FLOAT_EQ(unit.currentHealth(), GetParam().lifeAfter);
    EXPECT_TRUE(unit.entity().activeSelf());
}

// Starting from 30 life, 2.5 rounds up to 3 and leaves 27, while 2.4 rounds down to 2 and leaves
// 28. 0.4 rounds to 0, which like 0 and -5 is raised to the minimum of 1 and leaves 29.
INSTANTIATE_TEST_SUITE_P(Amounts, NPCHitTest,
                         ::testing::Values(HitCase{0, 29.0f}, HitCase{-5, 29.0f}, HitCase{1, 29.0f},
                                           HitCase{7, 23.0f},
                                           // fractions from player projectiles are rounded
                                           HitCase{2.5f, 27.0f}, HitCase{2.4f, 28.0f},
                                           HitCase{0.4f, 29.0f}));

TEST_F(NPCTest, DiesOnTheHitThatLeavesZeroAndLeavesItsEffectsWhereItStood) {
    EXPECT_TRUE(NpcPropConfig::Instance().LoadFromText(R"(<?xml version="1.0" encoding="utf-8"?>
<NpcProps><Npc NpcId="1"><Prop PropId="1" Name="Coin" Num="1" Ratio="1"/></Npc></NpcProps>)",
                                                       "test"));
    const glm::vec3 at{10, 0, 5};
    NPC& unit = spawn(1, at, 10.0f);
    const int slot = unit.index;
    ASSERT_EQ(NPCManager::currentSceneNpcSum, 1);

    unit.entity().sendMessage("ApplyPlayDamage", 10);

    EXPECT_FALSE(unit.entity().activeSelf()) << "handed back to its pool";
    EXPECT_FALSE(NPCManager::SceneNpc[static_cast<std::size_t>(slot)]) << "slot freed";
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 0);
    EXPECT_EQ(NPCManager::leftNpcNum[1], 0);

    const auto boom = active("Boom");
    ASSERT_EQ(boom.size(), 1u);
    EXPECT_EQ(boom[0]->transform().position(), at + glm::vec3(0, 5, 0));
    EXPECT_TRUE(sameRotation(boom[0]->transform().rotation(), platform::eulerToQuat({0, 45, 0})))
        << "the explosion keeps its template's rotation";

    const auto explosion = active("Explosion");
    ASSERT_EQ(explosion.size(), 1u);
    EXPECT_EQ(explosion[0]->transform().position(), at);
    EXPECT_TRUE(sameRotation(explosion[0]->transform().rotation(), flatRotation()));

    const auto remains28 = active("Remains28"), remains29 = active("Remains29");
    ASSERT_EQ(remains28.size() + remains29.size(), 1u);
    const Entity* remains = remains28.empty() ? remains29[0] : remains28[0];
    EXPECT_EQ(remains->transform().position(), at);
    EXPECT_TRUE(sameRotation(remains->transform().rotation(), flatRotation()));

    const auto coins = active("Coin");
    ASSERT_EQ(coins.size(), 1u) << "a drop of one lies where the unit died";
    EXPECT_EQ(coins[0]->transform().position(), at);
}

TEST_F(NPCTest, TwoLethalHitsInOneFrameKillOnce) {
    NPC& unit = spawn(1, {0, 0, 20}, 10.0f);
    unit.entity().sendMessage("ApplyPlayDamage", 50);
    // The first hit has already deactivated the entity, so the message reaches nobody and
    // sendMessage returns false. That is what keeps the counters from going below zero.
    EXPECT_FALSE(unit.entity().sendMessage("ApplyPlayDamage", 50))
        << "a unit back in its pool receives no messages";
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 0);
    EXPECT_EQ(NPCManager::leftNpcNum[1], 0);
    EXPECT_EQ(active("Boom").size(), 1u);
    EXPECT_EQ(active("Explosion").size(), 1u);
}

TEST_F(NPCTest, CountingOffHappensOnlyWhileTheUnitIsActive) {
    NPC& unit = spawn(1, {0, 0, 20});
    // Called directly, as a death would, this takes the count from 1 to 0. The second call, on an
    // inactive unit, must not take it to -1.
    unit.ChangeUnitsNum();
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 0);
    ObjectBuffer::DestroyBufferObject(&unit.entity());
    unit.ChangeUnitsNum();
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 0) << "a unit back in its pool is not counted";
    EXPECT_EQ(NPCManager::leftNpcNum[1], 0);
}

TEST_F(NPCTest, ADropOfSeveralSpreadsOverWholeOffsetsFromMinusFiveToFour) {
    EXPECT_TRUE(NpcPropConfig::Instance().LoadFromText(R"(<?xml version="1.0" encoding="utf-8"?>
<NpcProps><Npc NpcId="1"><Prop PropId="1" Name="Coin" Num="3" Ratio="1"/></Npc></NpcProps>)",
                                                       "test"));
    const glm::vec3 at{7, 0, -3};
    std::set<int> seen;
    for (int round = 0; round < 12; ++round) {
        for (Entity* c : active("Coin")) ObjectBuffer::DestroyBufferObject(c);
        NPC& unit = spawn(1, at, 1.0f);
        unit.entity().sendMessage("ApplyPlayDamage", 1);
        const auto coins = active("Coin");
        ASSERT_EQ(coins.size(), 3u);
        for (const Entity* c : coins) {
            const glm::vec3 d = c->transform().position() - at;
            EXPECT_EQ(d.y, 0.0f);
            for (float o : {d.x, d.z}) {
                EXPECT_EQ(o, std::round(o)) << "whole-number offsets";
                EXPECT_GE(o, -5.0f);
                EXPECT_LE(o, 4.0f);
                seen.insert(static_cast<int>(o));
            }
        }
    }
    EXPECT_TRUE(seen.count(-5) && seen.count(4)) << "both ends of the range occur";
}

TEST_F(NPCTest, MeasuresItsDistanceEveryHalfSecondOfGameTime) {
    NPC& unit = spawn(1, {0, 0, 20});
    unit.moveSpeed = 0.0f;
    // A step of no length still runs calls that are due, so the first check happens while the
    // clock stays at 0.
    world.step(0.0f);
    EXPECT_FLOAT_EQ(unit.npcDis, 20.0f) << "the first check runs at once";
    // The tank is now 15 units away, but the unit keeps the old 20 until the check at 0.5 s.
    tank->transform().setPosition({0, 0, 5});
    world.step(0.25f);
    EXPECT_FLOAT_EQ(unit.npcDis, 20.0f);
    world.step(0.25f);
    EXPECT_FLOAT_EQ(unit.npcDis, 15.0f);
    PlayerManager::playerTransform = {};
    world.step(0.5f);
    EXPECT_FLOAT_EQ(unit.npcDis, 15.0f) << "without a tank the distance is kept";
}

TEST_F(NPCTest, AFarUnitIsSentTowardsTheTankByItsDistanceCheck) {
    NPC& unit = spawn(1, {0, 0, 60});
    // A steering mode is set first, so that the change to "FM" can come only from the distance
    // check.
    unit.npcAI->npcMovement = "LF";
    world.step(0.0f);
    EXPECT_EQ(unit.npcAI->npcMovement, "FM");
}

// --- the bomb layer -----------------------------------------------------------------------

TEST_F(NPCTest, TheBombLayerLaysItsFirstBombTenSecondsInThenEveryThirty) {
    NPC& unit = spawn(4, {0, 0, 20});
    unit.moveSpeed = 0.0f;
    std::vector<double> laid;
    std::size_t last = 0;
    for (int i = 0; i < 160; ++i) { // 80 s
        world.step(0.5f);
        const std::size_t now = active("Bomb").size();
        // A rise in the number of active bombs marks a new one. Comparing with the previous frame
        // also works if an older bomb has gone in the meantime.
        if (now > last) laid.push_back(world.time().time);
        last = now;
    }
    ASSERT_EQ(laid.size(), 3u);
    EXPECT_DOUBLE_EQ(laid[0], 10.5) << "first running frame after 10 s";
    // The wait must be exceeded, not just reached, so with 0.5 s frames each gap is 30.5 s: 10.5,
    // 41 and 71.5. A fourth bomb would be due at 102 s, after the 80 s run.
    EXPECT_DOUBLE_EQ(laid[1], 41.0);
    EXPECT_DOUBLE_EQ(laid[2], 71.5);
    EXPECT_EQ(active("Bomb")[0]->transform().position(), unit.transform().position());
}

TEST_F(NPCTest, AUnitMadeABombLayerOnlyByItsEntryWaitsItsFirstTenSeconds) {
    run(20.0f, 0.5f); // a clock well past the first bomb's delay
    // The pool enables the unit while it still holds its template's kind (1 here).
    const platform::Ref<Entity> e = ObjectBuffer::InstantiateObject(
        NPCManager::NpcIdToObjectBufferId(1), {0, 0, 20}, glm::quat(1, 0, 0, 0));
    NPC* unit = e ? e->getComponent<NPC>() : nullptr;
    ASSERT_NE(unit, nullptr);
    unit->InitData(NPCManager::AddSceneNpc(*unit), 4, 30.0f, 8.0f, 0);
    ++NPCManager::currentSceneNpcSum;
    ++NPCManager::leftNpcNum[4];
    unit->moveSpeed = 0.0f;
    run(9.5f, 0.5f);
    EXPECT_TRUE(active("Bomb").empty());
    run(1.0f, 0.5f);
    EXPECT_EQ(active("Bomb").size(), 1u);
}

TEST_F(NPCTest, TheBombLayerLaysNothingBeyondFiftyOrWhileTheBattleIsNotRunning) {
    NPC& far = spawn(4, {0, 0, 51});
    far.moveSpeed = 0.0f;
    // Runs past the first 10 s wait, so a bomb is due and distance alone holds it back.
    run(12.0f, 0.5f);
    EXPECT_TRUE(active("Bomb").empty());
    far.transform().setPosition({0, 0, 50});
    // Now the distance is right but the battle is over, so each condition is seen to block on its
    // own.
    OldUIManager::gameState = OldUIManager::GameState::GameOver;
    run(2.0f, 0.5f);
    EXPECT_TRUE(active("Bomb").empty());
    OldUIManager::gameState = OldUIManager::GameState::run;
    // The due bomb was held back and not lost: it comes in the first frame that meets both
    // conditions.
    world.step(0.5f);
    EXPECT_EQ(active("Bomb").size(), 1u) << "exactly 50 is within reach";
}

// --- the TNT unit -------------------------------------------------------------------------

class TntTest : public NPCTest {
protected:
    // Places a unit from pool 5 with 20 life. The damage is what its own blast deals before
    // armour, so the default 30 costs the tank 20 life at armour 10.
    NPC& tnt(const glm::vec3& at, float damage = 30.0f) {
        NPC& unit = spawn(5, at, 20.0f, damage);
        return unit;
    }
    platform::AudioSource& fuse(NPC& unit) {
        return *unit.entity().getComponent<platform::AudioSource>();
    }
    platform::Animation& anim(NPC& unit) { return *unit.mAnima; }
};

TEST_F(TntTest, WalksUpThenPrimesOnceAndBlowsUpASecondLater) {
    NPC& unit = tnt({0, 0, 8}); // inside its stop distance of 10
    EXPECT_TRUE(anim(unit).isPlaying("walk"));
    // The first check finds the tank 8 units away, inside the stop distance, and primes the unit
    // at time 0. The explode clip follows at 0.5 s and the blast at 1.0 s.
    world.step(0.0f);
    EXPECT_TRUE(unit._once[0]) << "primed by the first distance check";
    EXPECT_TRUE(anim(unit).isPlaying("stop"));
    EXPECT_TRUE(fuse(unit).isPlaying());
    EXPECT_TRUE(fuse(unit).loop());

    // The tank moves away: a primed unit is no longer sent towards it.
    unit.npcAI->npcMovement = "Stop";
    // The distance grows to 13, beyond the stop distance of 10. An unprimed unit would be sent
    // after the tank by the next check.
    tank->transform().setPosition({0, 0, -5});
    world.step(0.25f);
    world.step(0.25f); // distance check at 0.5 and the explode clip
    EXPECT_NE(unit.npcAI->npcMovement, "FM");
    EXPECT_TRUE(anim(unit).isPlaying("explode"));
    EXPECT_TRUE(unit.entity().activeSelf());

    world.step(0.25f);
    world.step(0.25f); // the blast at 1.0
    EXPECT_FALSE(unit.entity().activeSelf());
    EXPECT_EQ(active("Blast").size(), 1u);
    EXPECT_EQ(active("Blast")[0]->transform().position(), glm::vec3(0, 5, 8));
    EXPECT_EQ(active("Explosion").size(), 1u);
    EXPECT_EQ(active("Remains28").size(), 1u) << "a blown-up unit leaves pool 28's remains";
    EXPECT_TRUE(
        sameRotation(active("Remains28")[0]->transform().rotation(), glm::quat(1, 0, 0, 0)));
    EXPECT_TRUE(active("Boom").empty());
    EXPECT_FLOAT_EQ(PlayerManager::playerHP, 80.0f) << "damage 30 less armour 10, within 20";
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 0);
    EXPECT_FALSE(fuse(unit).loop()) << "a unit back in its pool stops looping its fuse";

    // Leaves room for further distance checks and leftover timed calls, none of which may set off
    // a second blast or count the unit off again.
    run(3.0f, 0.25f);
    EXPECT_EQ(active("Blast").size(), 1u) << "primed once, blown up once";
    EXPECT_FLOAT_EQ(PlayerManager::playerHP, 80.0f);
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 0);
}

TEST_F(TntTest, ABlownUpUnitDropsNothingAndSparesATankBeyondTwenty) {
    EXPECT_TRUE(NpcPropConfig::Instance().LoadFromText(R"(<?xml version="1.0" encoding="utf-8"?>
<NpcProps><Npc NpcId="5"><Prop PropId="1" Name="Coin" Num="1" Ratio="1"/></Npc></NpcProps>)",
                                                       "test"));
    NPC& unit = tnt({0, 0, 8});
    unit.stopDistance = 25.0f;
    unit.transform().setPosition({0, 0, 21});
    run(1.5f, 0.25f);
    EXPECT_FALSE(unit.entity().activeSelf());
    EXPECT_TRUE(active("Coin").empty());
    EXPECT_FLOAT_EQ(PlayerManager::playerHP, 100.0f);
}

TEST_F(TntTest, ShotDeadWithinHalfASecondOfPrimingItNeverBlowsUp) {
    NPC& unit = tnt({0, 0, 8});
    world.step(0.0f);
    ASSERT_TRUE(unit._once[0]);
    // The clock stands at 0.25 s, before the explode clip at 0.5 s, so the death still cancels the
    // rest of the sequence.
    world.step(0.25f);
    // The hit of 25 exceeds the 20 life. The tank's loss here comes from the hit's amount, 25 - 10
    // = 15, and not from the unit's own damage of 30.
    unit.entity().sendMessage("ApplyPlayDamage", 25);
    EXPECT_FALSE(unit.entity().activeSelf());
    EXPECT_FLOAT_EQ(PlayerManager::playerHP, 85.0f) << "shot dead within 20: hit 25 less 10";
    run(3.0f, 0.25f);
    EXPECT_TRUE(active("Blast").empty());
    EXPECT_FLOAT_EQ(PlayerManager::playerHP, 85.0f);
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 0);
    EXPECT_EQ(NPCManager::leftNpcNum[5], 0);
}

TEST_F(TntTest, ShotDeadAfterItsClipStartedItStillBlowsUpButIsCountedOnce) {
    NPC& unit = tnt({0, 0, 8});
    world.step(0.0f);
    world.step(0.5f); // "explode" starts
    ASSERT_TRUE(anim(unit).isPlaying("explode"));
    // Leaves 15 life, so the unit stays alive and the tank is not hurt yet.
    unit.entity().sendMessage("ApplyPlayDamage", 5);
    // The lethal hit of 20 costs the tank 20 - 10 = 10, giving 90. The later blast costs it 30 -
    // 10 = 20 more, giving 70.
    unit.entity().sendMessage("ApplyPlayDamage", 20);
    EXPECT_FALSE(unit.entity().activeSelf());
    EXPECT_FLOAT_EQ(PlayerManager::playerHP, 90.0f);
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 0);
    world.step(0.5f);
    EXPECT_EQ(active("Blast").size(), 1u) << "the blast 0.5 s after the clip still comes";
    EXPECT_FLOAT_EQ(PlayerManager::playerHP, 70.0f);
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 0) << "not counted a second time";
    EXPECT_EQ(NPCManager::leftNpcNum[5], 0);
}

TEST_F(TntTest, AUnitReusedBeforeItsOldBlastDoesNotBlowUpInItsNewLife) {
    NPC& unit = tnt({0, 0, 8});
    world.step(0.0f);
    world.step(0.5f);
    // Killed after the clip has started, so a blast is still pending for 1.0 s when the unit goes
    // back to its pool.
    unit.entity().sendMessage("ApplyPlayDamage", 100);
    ASSERT_FALSE(unit.entity().activeSelf());
    // The pool hands the same entity out again far from the tank.
    ObjectBuffer::SetActiveRecursively(unit.entity(), true);
    // Far outside the stop distance, so the new life does not prime itself and any blast would
    // have to come from the old one.
    unit.transform().setPosition({0, 0, 80});
    unit.InitData(NPCManager::AddSceneNpc(unit), 5, 20.0f, 30.0f, 0);
    // The death counted the old life off, so the new one is added by hand and the final count of 1
    // can be checked.
    ++NPCManager::currentSceneNpcSum;
    ++NPCManager::leftNpcNum[5];
    // These steps pass 1.0 s, the moment at which the old life's blast was due.
    world.step(0.5f);
    world.step(0.5f);
    EXPECT_TRUE(unit.entity().activeSelf()) << "the new life goes on";
    EXPECT_TRUE(active("Blast").empty());
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 1);
}

TEST_F(TntTest, TheFuseRestartsWhileWalkingPausesWhenTheBattleStopsAndStaysOffMuted) {
    NPC& unit = tnt({0, 0, 40});
    // Standing still at 40 units, the unit stays beyond its stop distance of 10, so it is not
    // primed.
    unit.moveSpeed = 0.0f;
    world.step(0.0f);
    EXPECT_EQ(unit.npcAI->npcMovement, "FM");
    EXPECT_TRUE(fuse(unit).isPlaying()) << "started again by each far distance check";
    // The looping fuse belongs to a primed unit; while it walks the sound plays without a loop.
    EXPECT_FALSE(fuse(unit).loop());
    OldUIManager::gameState = OldUIManager::GameState::GameOver;
    world.step(0.1f);
    EXPECT_TRUE(fuse(unit).isPaused());

    OldUIManager::gameState = OldUIManager::GameState::run;
    // The volume is set before the second unit's first distance check, the moment at which it
    // would start its fuse.
    UserData::Instance().setSoundVolume(0.0f);
    NPC& quiet = tnt({0, 0, 8});
    world.step(0.0f);
    EXPECT_TRUE(quiet._once[0]);
    EXPECT_FALSE(fuse(quiet).isPlaying()) << "no fuse with the sound off";
}

// --- per frame ----------------------------------------------------------------------------

TEST_F(NPCTest, TheGunPatternGoesOnWithinFiftyAndOffWhileTheBattleIsNotRunning) {
    NPC& unit = spawn(1, {0, 0, 49});
    unit.moveSpeed = 0.0f;
    auto& emitter = unit.entity().addComponent<BulletFlower>();
    emitter.parameter.emplace_back().fireType = -1; // never fires
    // Starts switched off, so the emitter can be on later only because the unit enabled it.
    emitter.setEnabled(false);
    unit.bulletFlower = &emitter;
    // This step measures the distance of 49, and the next frame acts on it by enabling the
    // emitter.
    world.step(0.0f);
    world.step(0.1f);
    EXPECT_TRUE(emitter.enabled());
    unit.transform().setPosition({0, 0, 80});
    // Two distance checks at least fall within this second, so the unit knows it is 80 away and
    // still leaves the emitter on.
    run(1.0f, 0.25f);
    EXPECT_TRUE(emitter.enabled()) << "nothing switches it off while the battle runs";
    OldUIManager::gameState = OldUIManager::GameState::GameWin;
    world.step(0.1f);
    EXPECT_FALSE(emitter.enabled());
}

TEST_F(NPCTest, IsOnScreenOnlyStrictlyInsideTheView) {
    Entity& cam = world.createEntity("Camera");
    cam.setTag("MainCamera");
    // The camera hangs 60 units above the origin and looks straight down, so a unit at the origin
    // is in the middle of the view and one 500 units aside is far outside.
    cam.transform().setPosition({0, 60, 0});
    cam.transform().setEulerAngles({90, 0, 0});
    cam.addComponent<platform::Camera>();
    NPC& unit = spawn(1, {0, 0, 0});
    unit.moveSpeed = 0.0f;
    world.step(0.1f);
    EXPECT_TRUE(unit.inScreen);
    unit.transform().setPosition({500, 0, 0});
    world.step(0.1f);
    EXPECT_FALSE(unit.inScreen);
    OldUIManager::gameState = OldUIManager::GameState::GameOver;
    // Back in the middle of the view, but with the battle stopped the flag keeps its last value.
    unit.transform().setPosition({0, 0, 0});
    world.step(0.1f);
    EXPECT_FALSE(unit.inScreen) << "not tested while the battle is not running";
}

TEST_F(NPCTest, EnablingRestoresLifeTintAndTheDistanceCheck) {
    NPC& unit = spawn(1, {0, 0, 20}, 30.0f);
    // Brings the life down to 18, so the 30 found after the unit is woken must have been restored
    // by enabling.
    unit.entity().sendMessage("ApplyPlayDamage", 12);
    MaterialFlash& flash = *unit.flash;
    // Tints the unit red, so the white found later shows that enabling resets the colour as well.
    flash.ChangeColor(1);
    ObjectBuffer::DestroyBufferObject(&unit.entity());
    ObjectBuffer::SetActiveRecursively(unit.entity(), true);
    EXPECT_FLOAT_EQ(unit.currentHealth(), 30.0f) << "life of the last use until InitData";
    EXPECT_EQ(flash.myRender[0]->material().color("_Color"), glm::vec4(1, 1, 1, 1));
    EXPECT_TRUE(unit.isInvoking("DistanceAndPlayer"));
    ObjectBuffer::DestroyBufferObject(&unit.entity());
    // The repeating check ends with the disabling, so a unit resting in its pool takes no
    // measurements, and enabling has to start the check anew.
    EXPECT_FALSE(unit.isInvoking("DistanceAndPlayer"));
}

TEST_F(NPCTest, DropPoolsFollowTheDropIds) {
    // Each row is a drop id and the pool expected for it. The ids 0 and 7 have no pool and give
    // -1.
    const int expected[][2] = {{1, 8}, {2, 9}, {3, 20}, {6, 23}, {0, -1}, {7, -1}};
    for (const auto& [id, pool] : expected) EXPECT_EQ(NPC::PropIdToObjectBufferId(id), pool);
}

} // namespace
