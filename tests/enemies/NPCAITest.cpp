/*
 * Tests how a unit picks its movement mode from blocked sensors and its distance to the tank, and
 * how it then turns and drives. A table first feeds sensor flags straight into ChangeDirection().
 * The later tests step whole units, where distance checks set the mode, flags steer it and the
 * mode decides the aim. Tests that need a fixed mode cancel the repeating "DistanceAndPlayer"
 * call, which would otherwise overwrite it.
 */
#include "enemies/NPCAI.h"
#include "battle/BattleFixture.h"
#include "platform/physics/BoxCollider.h"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <ostream>

using platform::Entity;

namespace {

// The sensors that report an obstacle, the mode the unit starts in and the mode it must end in.
struct ModeCase {
    std::vector<NPCAI::Sensor> blocked;
    std::string before;
    std::string after;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.before << " -> " << c.after; }

class SensorModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SensorModeTest, BlockedSensorsChooseTheMode) {
    platform::World world;
    Entity& e = world.createEntity("Unit");
    NPC& npc = e.addComponent<NPC>();
    NPCAI& ai = e.addComponent<NPCAI>();
    // The entity is built by hand, not from a prefab, so the link to its NPC has to be set before
    // ChangeDirection() reads it.
    ai.npc = &npc;
    npc.npcDis = 100.0f;
    ai.npcMovement = GetParam().before;
    for (NPCAI::Sensor s : GetParam().blocked) ai.direction[s] = true;
    ai.ChangeDirection();
    EXPECT_EQ(ai.npcMovement, GetParam().after);
}

using S = NPCAI::Sensor;
// With the front blocked the unit goes left, or right if a left sensor is blocked too, and stops
// if both sides are. With the front free it steers away from the blocked side. Left wins over
// Right when both are set, and Right wins over LeftFront. With no flag set the mode is kept, even
// an empty one.
INSTANTIATE_TEST_SUITE_P(
    Table, SensorModeTest,
    ::testing::Values(ModeCase{{S::Front}, "FM", "LF"}, ModeCase{{S::Front, S::Left}, "FM", "RF"},
                      ModeCase{{S::Front, S::LeftFront}, "FM", "RF"},
                      ModeCase{{S::Front, S::LeftFront, S::RightFront}, "FM", "Stop"},
                      ModeCase{{S::Front, S::Left, S::Right}, "FM", "Stop"},
                      ModeCase{{S::Left, S::Right}, "FM", "RF"}, ModeCase{{S::Left}, "FM", "RF"},
                      ModeCase{{S::Right}, "FM", "LF"}, ModeCase{{S::RightFront}, "FM", "LF"},
                      ModeCase{{S::LeftFront}, "FM", "RF"},
                      ModeCase{{S::Right, S::LeftFront}, "FM", "LF"}, ModeCase{{}, "LF", "LF"},
                      ModeCase{{}, "", ""}));

class NPCAITest : public BattleFixture {};

TEST_F(NPCAITest, AUnitExactlyAtItsStopDistanceStopsWhateverItsSensorsSay) {
    NPC& unit = spawn(1, {0, 0, 30});
    NPCAI& ai = *unit.npcAI;
    // On its own this flag would steer the unit to "RF", so ending in "Stop" shows that the
    // distance rule wins.
    ai.direction[NPCAI::Left] = true;
    world.step(0.0f); // the first distance check
    world.step(0.1f);
    EXPECT_FLOAT_EQ(unit.npcDis, 30.0f);
    EXPECT_EQ(ai.npcMovement, "Stop");
    EXPECT_EQ(unit.transform().position(), glm::vec3(0, 0, 30));
    // The tank drives off: the unit stays until its next distance check sends it on.
    tank->transform().setPosition({0, 0, -20});
    world.step(0.1f);
    EXPECT_EQ(ai.npcMovement, "Stop");
    EXPECT_EQ(unit.transform().position(), glm::vec3(0, 0, 30));
    // These steps carry the clock from 0.2 to 0.7 s, across the check due at 0.5 s, which finds
    // the tank 50 units away.
    for (int i = 0; i < 5; ++i) world.step(0.1f);
    EXPECT_EQ(ai.npcMovement, "RF") << "sent on, then the blocked left flag steers it";
}

TEST_F(NPCAITest, TurnsFullyOntoItsAimWithinHalfASecondAndDrivesForward) {
    NPC& unit = spawn(1, {0, 0, 100});
    unit.moveSpeed = 10.0f;
    unit.npcDis = 100.0f;
    unit.npcAI->npcMovement = "FM";
    // Keeps the distance and mode set above from being overwritten during the step.
    unit.cancelInvoke("DistanceAndPlayer");
    // The turn covers twice the frame time as a fraction, so 0.5 s gives the full turn. Ending at
    // 95 and not 105 also shows that the unit turns before it drives.
    world.step(0.5f);
    const glm::vec3 forward = unit.transform().forward();
    EXPECT_NEAR(forward.z, -1.0f, 1e-4f) << "faces the tank at the origin";
    EXPECT_NEAR(unit.transform().position().z, 95.0f, 1e-3f) << "10 units a second";
}

TEST_F(NPCAITest, TurnsPartWayAtTwiceTheFrameTime) {
    NPC& unit = spawn(1, {0, 0, 100});
    unit.moveSpeed = 0.0f;
    unit.npcDis = 100.0f;
    unit.npcAI->npcMovement = "LF"; // target[0] sits ahead on the left
    unit.cancelInvoke("DistanceAndPlayer");
    const glm::quat start = unit.transform().rotation();
    const glm::vec3 aim = unit.npcAI->target[0]->transform().position();
    glm::vec3 toAim = aim - unit.transform().position();
    // The height difference is dropped so that the unit turns about the vertical axis without
    // tilting.
    toAim.y = 0.0f;
    const glm::quat full = platform::lookRotation(glm::normalize(toAim));
    world.step(0.1f);
    // A 0.1 s frame covers 0.2 of the way from the old rotation to the full one.
    const glm::quat expected = glm::slerp(start, full, 0.2f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_GT(std::abs(glm::dot(unit.transform().rotation(), expected)), 0.99999f);
}

TEST_F(NPCAITest, NothingMovesWhileTheBattleIsNotRunning) {
    NPC& unit = spawn(1, {0, 0, 100});
    unit.npcAI->npcMovement = "FM";
    OldUIManager::gameState = OldUIManager::GameState::GameOver;
    for (int i = 0; i < 10; ++i) world.step(0.1f);
    EXPECT_EQ(unit.transform().position(), glm::vec3(0, 0, 100));
}

TEST_F(NPCAITest, WithoutATankAUnitHeadingForItStandsStill) {
    NPC& unit = spawn(1, {0, 0, 100});
    unit.npcAI->npcMovement = "FM";
    unit.npcDis = 100.0f;
    PlayerManager::playerTransform = {};
    world.step(0.1f);
    EXPECT_EQ(unit.transform().position(), glm::vec3(0, 0, 100));
}

// Two units facing +z: b's body sits in a's front sensor.
TEST_F(NPCAITest, ASensorEnteringAnotherUnitBlocksItsOwnerUntilItLeaves) {
    NPC& a = spawn(1, {0, 0, 60});
    NPC& b = spawn(1, {0, 0, 63});
    // With no speed and no distance checks, the units change place only through the setPosition
    // calls below.
    for (NPC* u : {&a, &b}) {
        u->moveSpeed = 0.0f;
        u->cancelInvoke("DistanceAndPlayer");
    }
    world.step(0.02f);
    EXPECT_TRUE(a.npcAI->direction[NPCAI::Front]);
    EXPECT_FALSE(a.npcAI->direction[NPCAI::Left]);
    for (bool f : b.npcAI->direction) EXPECT_FALSE(f) << "the flag goes to the sensor's owner";
    // Moves b well clear of every sensor of a, so the exit has to clear the flag.
    b.transform().setPosition({40, 0, 63});
    world.step(0.02f);
    EXPECT_FALSE(a.npcAI->direction[NPCAI::Front]);
    // Facing +z, a has its left side towards -x.
    b.transform().setPosition({-3, 0, 60});
    world.step(0.02f);
    EXPECT_TRUE(a.npcAI->direction[NPCAI::Left]);
}

TEST_F(NPCAITest, VolumesNotNamedLikeASensorAreIgnored) {
    NPC& a = spawn(1, {0, 0, 60});
    a.moveSpeed = 0.0f;
    Entity& crate = world.createEntity("Crate");
    // Placed right on the unit, so the volumes overlap and the name alone decides. The crate has
    // no parent, while the second volume has one and a name that merely begins with "Front".
    crate.transform().setPosition({0, 1, 60});
    crate.addComponent<platform::BoxCollider>().isTrigger = true;
    Entity& parent = world.createEntity("Holder");
    Entity& fake = world.createEntity("Frontier", &parent);
    fake.transform().setPosition({0, 1, 60});
    fake.addComponent<platform::BoxCollider>().isTrigger = true;
    world.step(0.02f);
    for (bool f : a.npcAI->direction) EXPECT_FALSE(f);
}

TEST_F(NPCAITest, FlagsClearEveryFiveSecondsAndWhenDisabled) {
    NPC& a = spawn(1, {0, 0, 20});
    NPCAI& ai = *a.npcAI;
    ai.direction[NPCAI::Right] = true;
    // The steps end at 4.9 s and then 5.1 s, on either side of the clearing at 5 s.
    run(4.9f, 0.1f);
    EXPECT_TRUE(ai.direction[NPCAI::Right]);
    run(0.2f, 0.1f);
    EXPECT_FALSE(ai.direction[NPCAI::Right]) << "a missed exit lasts at most 5 s";
    ai.direction[NPCAI::Front] = true;
    // Handing the unit back disables it, so no flag is carried into its next use.
    ObjectBuffer::DestroyBufferObject(&a.entity());
    EXPECT_FALSE(ai.direction[NPCAI::Front]);
}

} // namespace
