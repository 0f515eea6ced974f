/*
 * Plays the clips of a tank built from a template and checks the pose they leave on its transform.
 * Each test gets its own world and tank, then moves time forward in fixed 0.1 s steps, so every
 * expected pose follows from a step count. The checks read the transform as well as the Animation
 * component, which shows that a clip really moves the entity and that stopping it ends the motion.
 */
#include "platform/anim/Animation.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

using namespace platform;

namespace {

class AnimationTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the tests use tank and anim
    // without null checks.
    void SetUp() override {
        world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/render");
        Log::drain();
        tank = world.instantiate("Prefabs/Tank");
        ASSERT_NE(tank, nullptr);
        anim = tank->getComponent<Animation>();
        ASSERT_NE(anim, nullptr);
    }
    void steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    glm::vec3 position() const { return tank->transform().localPosition(); }

    World world;
    Entity* tank = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, DefaultClipLoopsAndInterpolatesKeys) {
    ASSERT_EQ(anim->clips.size(), 2u) << "clips come from the template";
    EXPECT_TRUE(anim->isPlaying("idle")) << "the default clip plays when the entity wakes";
    struct Sample {
        int frames; // of 0.1 s, counted from the start
        float y;
    };
    // Keys at 0, 1 and 2 s (0, 1, 0) in a 2 s loop.
    const Sample samples[] = {{3, 0.3f}, {7, 0.7f}, {12, 0.8f}, {20, 0.0f}, {25, 0.5f}};
    // The frame counts are totals, so each round steps only the difference: 3, 4, 5, 8, then 5.
    // Twelve frames are 1.2 s, a fifth of the way from 1 back to 0, hence 0.8; 25 frames are 2.5
    // s, which wraps to 0.5 s.
    int done = 0;
    for (const Sample& s : samples) {
        steps(s.frames - done);
        done = s.frames;
        EXPECT_NEAR(position().y, s.y, 1e-4f) << "after " << s.frames << " frames";
        EXPECT_TRUE(anim->isPlaying());
    }
}

TEST_F(AnimationTest, ClipThatDoesNotLoopStopsAtItsEndOnItsLastPose) {
    ASSERT_TRUE(anim->play("hit"));
    EXPECT_TRUE(anim->isPlaying("hit"));
    EXPECT_FALSE(anim->isPlaying("idle")) << "playing a clip stops the other";
    steps(2);
    // After 0.2 s the 0.5 s clip is two fifths through, so a scale going from 1 to 2 stands at
    // 1.4.
    EXPECT_NEAR(glm::eulerAngles(tank->transform().localRotation()).y, glm::radians(36.0f), 1e-3f);
    EXPECT_NEAR(tank->transform().localScale().x, 1.4f, 1e-4f);
    steps(2);
    EXPECT_TRUE(anim->isPlaying("hit"));
    steps(1);
    EXPECT_FALSE(anim->isPlaying()) << "a 0.5 s clip is over after 0.5 s";
    EXPECT_TRUE(glm::all(glm::epsilonEqual(tank->transform().localScale(), glm::vec3(2), 1e-4f)));

    // Play restarts, and time runs on the game clock.
    anim->play("hit");
    // The first run left the scale at 2, so reading 1 below shows that the restart applied the
    // first pose although no game time passes.
    world.time().timeScale = 0.0f;
    steps(10);
    EXPECT_TRUE(anim->isPlaying("hit"));
    EXPECT_FLOAT_EQ(anim->time(), 0.0f);
    EXPECT_EQ(tank->transform().localScale(), glm::vec3(1));
}

TEST_F(AnimationTest, StopUnknownClipsAndDeactivation) {
    // Empties the log so that the message found below can only come from this play call.
    Log::drain();
    EXPECT_FALSE(anim->play("walk"));
    EXPECT_TRUE(Log::contains("no clip 'walk'"));
    EXPECT_TRUE(anim->isPlaying("idle")) << "an unknown clip changes nothing";

    anim->stop("hit");
    EXPECT_TRUE(anim->isPlaying("idle")) << "stopping another clip leaves this one";
    anim->stop("idle");
    EXPECT_FALSE(anim->isPlaying());
    // Were the clip still running, three steps would raise y by 0.3.
    const glm::vec3 held = position();
    steps(3);
    EXPECT_EQ(position(), held);

    // Another clip is playing when the entity goes inactive, so finding "idle" afterwards shows
    // that waking starts the default clip and does not resume the interrupted one.
    anim->play("hit");
    tank->setActive(false);
    EXPECT_FALSE(anim->isPlaying());
    tank->setActive(true);
    EXPECT_TRUE(anim->isPlaying("idle")) << "waking again plays the default clip";
}

} // namespace
