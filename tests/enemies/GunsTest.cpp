// Boss-type guns and states, and the gun-pattern emitter, over tests/fixtures/guns.
#include "battle/GameStaticsFixture.h"
#include "enemies/BulletFlower.h"
#include "enemies/NPC.h"
#include "platform/anim/Animation.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using platform::Entity;

namespace {

// Every stepped frame lasts this long, and the tolerances below are given in frames of it, because
// a gun or a wait can act only when a frame runs. A gap may therefore overshoot its nominal length
// by up to one step.
constexpr float kDt = 0.02f;
constexpr int kBossPool = 0;
constexpr int kGunnerPool = 1;

// One frame's new shots of a pool: when, and how far each is from the firing unit.
struct Volley {
    double time;
    std::vector<float> distances;
};

// Fixture that runs units from real pools around a tank at the origin and logs their shots by pool
// name. Each test spawns a unit, steps or calls its guns, then reads the log through count() and
// volleys().
class GunsTest : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        // The root has to be set before the registry prefab is instantiated, since the prefab is
        // looked up below it.
        world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/guns");
        ASSERT_NE(world.instantiate("Prefabs/Registry"), nullptr);
        tank = &world.createEntity("Tank");
        PlayerManager::playerTransform = tank;
        // Units act only while the battle is in the run state, so without this nothing would move
        // or fire.
        OldUIManager::gameState = OldUIManager::GameState::run;
        platform::Log::drain();
    }

    // Takes the unit out of its pool as the game does, then registers it with NPCManager and gives
    // it 100 life and 7 damage. A non-zero boss argument makes it a boss. With a yaw of 0 the unit
    // faces +z, and 180 turns it towards -z.
    NPC& spawn(int pool, const glm::vec3& at, int boss, float yawDegrees = 0.0f) {
        const glm::quat rot = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
        const platform::Ref<Entity> e = ObjectBuffer::InstantiateObject(pool, at, rot);
        NPC* npc = e ? e->getComponent<NPC>() : nullptr;
        EXPECT_NE(npc, nullptr);
        npc->InitData(NPCManager::AddSceneNpc(*npc), npc->npc_id, 100.0f, 7.0f, boss);
        return *npc;
    }

    // Steps one frame, then records and hands back every shot that stands on the field, so
    // each record holds exactly the shots of that frame.
    void step(const NPC& shooter) {
        world.step(kDt);
        collect(shooter);
    }
    // Finds shots by entity name among the active roots, so shots resting in their pool are
    // skipped. It can also be called without a step, to measure shots exactly where a direct gun
    // call put them.
    void collect(const NPC& shooter) {
        for (const char* name : {"Shot24", "Shot25", "Shot26"}) {
            Volley v{world.time().time, {}};
            for (Entity* e : world.roots()) {
                if (e->name() != name || !e->activeSelf()) continue;
                v.distances.push_back(
                    glm::distance(e->transform().position(), shooter.transform().position()));
                // Handing the shot back deactivates it, which keeps the next frame from counting
                // it a second time.
                ObjectBuffer::DestroyBufferObject(e);
            }
            // Frames without shots leave no record, so the size of the list is the number of
            // firing frames.
            if (!v.distances.empty()) shots[name].push_back(v);
        }
    }
    void run(const NPC& shooter, float seconds) {
        // The small margin absorbs the rounding error of the summed floats. For 0.9 s it gives 45
        // steps, where a bare comparison could slip in one more.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kDt) step(shooter);
    }
    // Counts single shots, not volleys: one volley from a pair of muzzles adds 2.
    std::size_t count(const std::string& pool) const {
        std::size_t n = 0;
        const auto it = shots.find(pool);
        if (it != shots.end())
            for (const Volley& v : it->second) n += v.distances.size();
        return n;
    }
    // Indexing creates an empty list for a pool that has not fired, so the reference is valid even
    // then. It stays valid until shots is cleared.
    const std::vector<Volley>& volleys(const std::string& pool) { return shots[pool]; }

    platform::World world;
    Entity* tank = nullptr;
    std::map<std::string, std::vector<Volley>> shots;
};

// Seconds between successive volleys, each within one frame above the cadence.
void expectCadence(const std::vector<Volley>& v, double cadence) {
    // Starts at the second volley, so a list of none or one passes unchecked; callers assert the
    // size where it matters. For a cadence of 0.2 s, gaps from 0.1999 to 0.2201 s are accepted.
    for (std::size_t i = 1; i < v.size(); ++i) {
        const double gap = v[i].time - v[i - 1].time;
        EXPECT_GE(gap, cadence - 1e-4) << "volley " << i;
        EXPECT_LE(gap, cadence + kDt + 1e-4) << "volley " << i;
    }
}

TEST_F(GunsTest, ABossEnteringShootStartsItsAttackFirstThenFiresShoot1AndShoot2OnCadence) {
    NPC& boss = spawn(kBossPool, {0, 0, 10}, 1);
    platform::Animation* anim = boss.entity().getComponent<platform::Animation>();
    step(boss); // the first distance check puts it in Shoot
    ASSERT_EQ(boss.bossState, NPC::BossState::Shoot);
    step(boss);
    EXPECT_EQ(count("Shot26") + count("Shot24"), 0u) << "the first frame in Shoot only attacks";
    EXPECT_TRUE(anim->isPlaying("attack"));

    // Staying below the clip's length keeps a restart, which fires nothing, out of the measured
    // stretch. Even at 0.22 s per gap, four volleys need just 0.66 s after the first.
    run(boss, 0.9f); // the attack clip lasts 1 s
    ASSERT_GE(volleys("Shot26").size(), 4u);
    for (const Volley& v : volleys("Shot26")) EXPECT_EQ(v.distances.size(), 2u);
    expectCadence(volleys("Shot26"), 0.2);
    // Two shots are one volley of a muzzle pair, as the second volley would be due after this run
    // has ended.
    EXPECT_EQ(count("Shot24"), 2u) << "Shoot2 fires once per 1.5 s";

    // The clip over: the next frame restarts it and fires nothing, however ready the guns are.
    anim->stop();
    // Clearing the timers makes every gun ready, so silence in the next frame can come only from
    // the restarted attack.
    boss.fireTime = {};
    shots.clear();
    step(boss);
    EXPECT_EQ(count("Shot26") + count("Shot24"), 0u);
    EXPECT_TRUE(anim->isPlaying("attack"));
    step(boss);
    EXPECT_EQ(count("Shot26"), 2u);
    // Matching the current time shows that the volley belongs to this very step.
    for (const Volley& v : volleys("Shot26")) EXPECT_FLOAT_EQ(v.time, world.time().time);
}

TEST_F(GunsTest, Shoot1CyclesThroughItsMusclePairsAndWrapsAround) {
    NPC& boss = spawn(kBossPool, {0, 0, 50}, 1);
    // The three muzzle pairs sit at about 1.41, 2.83 and 4.24 units from the unit's origin, so a
    // shot's distance tells which pair fired it.
    const float pair[] = {std::sqrt(2.0f), std::sqrt(8.0f), std::sqrt(18.0f)};
    // Five calls over three pairs: the fourth has to come back to pair 0 and the fifth go on to
    // pair 1.
    for (int expected : {0, 1, 2, 0, 1}) {
        // Without clearing the timer the second call would fall within the cooldown, because no
        // time passes between the calls.
        boss.fireTime = {};
        shots.clear();
        boss.Shoot1();
        collect(boss);
        ASSERT_EQ(volleys("Shot26").size(), 1u);
        for (float d : volleys("Shot26")[0].distances) EXPECT_NEAR(d, pair[expected], 1e-3f);
    }
}

TEST_F(GunsTest, Shoot2AndShoot3ShareOneMuzzleIndex) {
    NPC& boss = spawn(kBossPool, {0, 0, 50}, 1);
    // About 5.10 and 6.32 units, far enough apart to tell the two pairs from each other.
    const float pair0 = std::sqrt(26.0f), pair1 = std::sqrt(40.0f);
    boss.Shoot2(); // pair 0 into pool 24
    boss.Shoot3(); // continues with pair 1 into pool 25
    collect(boss);
    ASSERT_EQ(count("Shot24"), 2u);
    ASSERT_EQ(count("Shot25"), 2u);
    for (float d : volleys("Shot24")[0].distances) EXPECT_NEAR(d, pair0, 1e-3f);
    for (float d : volleys("Shot25")[0].distances) EXPECT_NEAR(d, pair1, 1e-3f);
    // Two volleys have used both pairs, so the shared index has wrapped to its start.
    EXPECT_EQ(boss.guideIndex, 0);
    EXPECT_EQ(boss.bulletIndex, 0) << "Shoot1 keeps its own index";
}

TEST_F(GunsTest, ABossFliesInFastFiresShoot3Within100AndWalksTheLastStretch) {
    NPC& boss = spawn(kBossPool, {0, 0, 130}, 1, 180.0f); // facing the tank
    std::map<NPC::BossState, std::vector<float>> speeds;
    double firstShoot3 = -1.0;
    float distanceAtFirstShoot3 = 0.0f;
    // The time limit ends the loop if the boss never arrives, and the assertion after it then
    // reports the failure.
    while (boss.bossState != NPC::BossState::Shoot && world.time().time < 10.0) {
        const glm::vec3 before = boss.transform().position();
        // State and distance are read as they stood when the frame began, since the step may run a
        // distance check that changes both. The measured speed is then filed under the state that
        // drove the movement.
        const NPC::BossState state = boss.bossState;
        const float seen = boss.npcDis;
        step(boss);
        // One and a half frames is 0.03 s: the first frame ends at 0.02 s and is skipped, the
        // second at 0.04 s and is kept. The half frame keeps rounding from deciding.
        if (world.time().time > kDt * 1.5) // the first frame runs before the first check
            speeds[state].push_back(glm::distance(before, boss.transform().position()) / kDt);
        if (firstShoot3 < 0.0 && count("Shot25") > 0) {
            firstShoot3 = world.time().time;
            distanceAtFirstShoot3 = seen;
        }
    }
    ASSERT_EQ(boss.bossState, NPC::BossState::Shoot);
    ASSERT_FALSE(speeds[NPC::BossState::Fly].empty());
    ASSERT_FALSE(speeds[NPC::BossState::Move].empty());
    for (float s : speeds[NPC::BossState::Fly]) EXPECT_NEAR(s, 40.0f, 0.01f);
    for (float s : speeds[NPC::BossState::Move]) EXPECT_NEAR(s, 10.0f, 0.01f);
    ASSERT_GT(firstShoot3, 0.0);
    EXPECT_LE(distanceAtFirstShoot3, 100.0f);
    // Distance checks come every 0.5 s, in which the boss covers 20 units at speed 40. The first
    // check to see it within 100 therefore sees more than 80.
    EXPECT_GT(distanceAtFirstShoot3, 80.0f) << "fires as soon as the check sees it within 100";
    expectCadence(volleys("Shot25"), 1.5);
    EXPECT_EQ(count("Shot26") + count("Shot24"), 0u) << "only Shoot3 fires on the way in";
}

class EmitterTest : public GunsTest {
protected:
    // A unit within range: its emitter is enabled on the second frame. Returns the enable time.
    double enable(NPC& unit) {
        // Stepping goes on until the unit itself switches the emitter on, for at most 2 s. The
        // returned time is the origin from which the tests measure the first wait.
        BulletFlower* gun = unit.bulletFlower.get();
        while (!gun->enabled() && world.time().time < 2.0) step(unit);
        EXPECT_TRUE(gun->enabled());
        return world.time().time;
    }
};

TEST_F(EmitterTest, ASingleVolleyCycleFiresAfterFireTimeThenEveryFireTimePlusInterval) {
    NPC& unit = spawn(kGunnerPool, {0, 0, 10}, 0);
    // The set is edited before the emitter is enabled, so the first cycle already runs with these
    // times.
    Parameter& set = unit.bulletFlower->parameter[0];
    set.fireType = Parameter::kSingleVolley;
    set.fireTime = 1.0f;
    set.intervalTime = 2.0f;
    const double enabledAt = enable(unit);
    // With waits of 1 s and then 3 s per cycle, volleys fall at about 1, 4 and 7 s. The next, at
    // 10 s, lies beyond the run.
    run(unit, 9.5f);
    const auto& v = volleys("Shot24");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[0].time - enabledAt, 1.0, 2 * kDt);
    for (const Volley& each : v) EXPECT_EQ(each.distances.size(), 2u) << "one shot per muzzle";
    expectCadence(v, 3.0);
}

TEST_F(EmitterTest, ABurstOfNoVolleysFiresNothingButKeepsCycling) {
    NPC& unit = spawn(kGunnerPool, {0, 0, 10}, 0);
    BulletFlower& gun = *unit.bulletFlower;
    gun.parameter[0].shootNum = 0;
    const double enabledAt = enable(unit);
    std::vector<double> cycleEnds;
    // 500 frames are 10 s, enough for three cycles of about 3 s ending near 3, 6 and 9 s.
    for (int i = 0; i < 500; ++i) {
        step(unit);
        // The flag marks the end of a cycle and is down again by the next frame. If it stayed up,
        // one cycle would be recorded several times and the gaps below would fail.
        if (gun._isShoot) cycleEnds.push_back(world.time().time - enabledAt);
    }
    EXPECT_EQ(count("Shot24"), 0u);
    ASSERT_GE(cycleEnds.size(), 3u);
    EXPECT_NEAR(cycleEnds[0], 3.0, 2 * kDt);
    for (std::size_t i = 1; i < 3; ++i) {
        // Each new cycle starts on the frame after the last one ended.
        EXPECT_GE(cycleEnds[i] - cycleEnds[i - 1], 3.0 - 1e-4);
        EXPECT_LE(cycleEnds[i] - cycleEnds[i - 1], 3.0 + kDt + 1e-4);
    }
}

TEST_F(EmitterTest, SwitchingThePatternSetMidBurstChangesTheRemainingVolleys) {
    NPC& unit = spawn(kGunnerPool, {0, 0, 10}, 0);
    BulletFlower& gun = *unit.bulletFlower;
    enable(unit);
    while (count("Shot24") == 0 && world.time().time < 3.0) step(unit);
    ASSERT_EQ(count("Shot24"), 2u);
    // The switch falls between the first and second volley of the burst, while the wait for the
    // second is already running.
    gun.paraIndex = 1;
    run(unit, 2.5f);
    EXPECT_EQ(count("Shot24"), 2u) << "the old set fires no more";
    const auto& v = volleys("Shot25");
    ASSERT_EQ(v.size(), 2u) << "two volleys are left of the burst of three";
    for (const Volley& each : v) {
        ASSERT_EQ(each.distances.size(), 1u);
        // The new set has a single muzzle about 4.12 units out, so both the count and the distance
        // show which set fired.
        EXPECT_NEAR(each.distances[0], std::sqrt(17.0f), 1e-3f);
    }
    // The wait under way (0.5 s of the old set) runs out, then the new set's 0.25 s.
    EXPECT_NEAR(v[0].time - volleys("Shot24")[0].time, 0.5, 2 * kDt);
    EXPECT_NEAR(v[1].time - v[0].time, 0.25, 2 * kDt);
}

TEST_F(EmitterTest, APauseMidCycleLeavesOneFiringChain) {
    NPC& unit = spawn(kGunnerPool, {0, 0, 10}, 0);
    Parameter& set = unit.bulletFlower->parameter[0];
    set.fireType = Parameter::kSingleVolley;
    set.fireTime = 1.0f;
    set.intervalTime = 2.0f;
    enable(unit);
    run(unit, 0.5f);
    // The pause comes 0.5 s into the 1 s wait before the first volley, so a wait is pending when
    // the emitter is disabled.
    OldUIManager::gameState = OldUIManager::GameState::Pause; // the unit disables its emitter
    run(unit, 0.3f);
    ASSERT_FALSE(unit.bulletFlower->enabled());
    OldUIManager::gameState = OldUIManager::GameState::run;
    run(unit, 12.0f);
    const auto& v = volleys("Shot24");
    // One chain fires four times in 12 s, for instance 1, 4, 7 and 10 s after the resume. A second
    // chain left over from before the pause would add volleys and break the 3 s gaps.
    ASSERT_EQ(v.size(), 4u);
    expectCadence(v, 3.0);
}

TEST_F(EmitterTest, AUnitReusedFromItsPoolStartsWithItsEmitterIdle) {
    NPC& first = spawn(kGunnerPool, {0, 0, 10}, 0);
    // The unit goes back to its pool with its emitter running, the state that must not carry over
    // into its next use.
    enable(first);
    Entity& body = first.entity();
    ObjectBuffer::DestroyBufferObject(&body);
    NPC* again = &spawn(kGunnerPool, {0, 0, 80}, 0);
    // Each unit that is not the wanted one is handed back before the next is taken, so the pool is
    // never drained. The limit of 64 stops the search if the first body never returns.
    for (int i = 0; i < 64 && &again->entity() != &body; ++i) {
        ObjectBuffer::DestroyBufferObject(&again->entity());
        again = &spawn(kGunnerPool, {0, 0, 80}, 0);
    }
    ASSERT_EQ(&again->entity(), &body) << "the pool's ring comes round to the same unit";
    EXPECT_FALSE(again->bulletFlower->enabled());
    // Longer than a whole cycle of about 3 s, so a firing chain surviving from the first use would
    // show up.
    run(*again, 4.0f);
    EXPECT_EQ(count("Shot24") + count("Shot25"), 0u) << "out of gun range it stays silent";
}

} // namespace
