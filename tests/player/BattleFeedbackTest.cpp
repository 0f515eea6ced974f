/*
 * Checks two kinds of battle feedback: damage to the player displaces the camera's view offset for
 * a moment, and a marker shows a reticle only while a living target is set. Both tests change
 * static player state and then step the world, reading the result after the frames have run.
 */
#include "battle/BattleFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "player/CameraShake.h"
#include "player/PlayerManager.h"
#include "player/TargetMarker.h"

#include <gtest/gtest.h>

using platform::Entity;

namespace {

// The hit shake of the main camera and the reticle under the turret's target, in the battle
// fixture (a bare, active tank at the origin holding 100 of 100).
class BattleFeedbackTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        Entity& c = world.createEntity("Main Camera");
        c.setTag("MainCamera");
        c.transform().setPosition({0, 80, -50});
        camera = &c.addComponent<platform::Camera>();
        shake = &c.addComponent<CameraShake>();
    }
    platform::Camera* camera = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(BattleFeedbackTest, AHitShakesTheDrawnViewBrieflyAndNeverMovesTheCamera) {
    const glm::vec3 at = camera->transform().position();
    PlayerManager::ApplyNPCDamage(10.0f);
    ASSERT_TRUE(shake->isShaking());
    float largest = 0.0f;
    // Six frames cover 0.1 s. The largest offset is kept, since a shake can pass close to zero in
    // a single frame.
    for (int i = 0; i < 6; ++i) {
        world.step(1.0f / 60.0f);
        largest = std::max(largest, glm::length(camera->viewOffset));
        EXPECT_EQ(camera->transform().position(), at) << "picking and on-screen tests unmoved";
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, shake->amplitude);
    // By now 36 frames, or 0.6 s, have run since the hit. The shake must be over here, or the
    // shield check below could not tell a new shake from the old one.
    for (int i = 0; i < 30; ++i) world.step(1.0f / 60.0f);
    EXPECT_FALSE(shake->isShaking());
    EXPECT_EQ(camera->viewOffset, glm::vec3(0.0f)) << "the view settles where it was";

    // A hit that does not count (the shield is up) does not shake.
    OldUIManager::shieldProp = 0.5f;
    PlayerManager::ApplyNPCDamage(10.0f);
    EXPECT_FALSE(shake->isShaking());
}

TEST_F(BattleFeedbackTest, TheReticleSitsUnderTheLivingTargetSizedByItsShadow) {
    Entity& holder = world.createEntity("TargetMarker");
    Entity& reticle = world.createEntity("Reticle");
    reticle.addComponent<platform::MeshRenderer>();
    // Hidden from the start, so the later active check proves that the marker switched it on. The
    // marker sits on a separate holder, which stays active while the reticle is toggled.
    reticle.setActive(false);
    auto& marker = holder.addComponent<TargetMarker>();
    marker.reticle = reticle;

    Entity& enemy = world.createEntity("Enemy");
    enemy.transform().setPosition({12, 0, 20});
    Entity& shadow = world.createEntity("Shadow");
    shadow.setParent(&enemy);
    // The sides differ so that the test can tell which one counts: the larger ground side, 8,
    // gives a reticle scale of 8 x margin, where 6 would mean the wrong side was used.
    shadow.addComponent<platform::MeshRenderer>().size = {6, 1, 8};

    world.step(1.0f / 60.0f);
    EXPECT_FALSE(reticle.activeSelf()) << "no target, no reticle";

    PlayerManager::playerTarget = enemy;
    world.step(1.0f / 60.0f);
    ASSERT_TRUE(reticle.activeSelf());
    const glm::vec3 p = reticle.transform().position();
    EXPECT_FLOAT_EQ(p.x, 12.0f);
    EXPECT_FLOAT_EQ(p.z, 20.0f);
    EXPECT_FLOAT_EQ(reticle.transform().localScale().x, 8.0f * marker.margin);

    enemy.setActive(false); // back in its pool
    world.step(1.0f / 60.0f);
    EXPECT_FALSE(reticle.activeSelf());
}

} // namespace
