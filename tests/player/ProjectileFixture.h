#pragma once

#include "battle/GameStaticsFixture.h"
#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "enemies/DamageProbe.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "player/PlayerManager.h"
#include "progress/UserData.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// A running battle over the pools of tests/fixtures/player (0 shot, 1 enemy shot, 2 homing
// shot, 3 missile, 4 skill bomb, 5 electric shot) with a bare tank at the origin holding 100 of
// 100.
class ProjectileTest : public GameStaticsTest {
protected:
    static constexpr int kShot = 0, kEnemyShot = 1, kHoming = 2, kMissile = 3, kBomb = 4, kZap = 5;

    void SetUp() override {
        GameStaticsTest::SetUp();
        world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/player");
        ASSERT_NE(world.instantiate("Prefabs/Registry"), nullptr);
        tank = &world.createEntity("Tank");
        tank->setTag("PC");
        PlayerManager::playerTransform = tank;
        PlayerManager::playerHP = PlayerManager::playerMaxHP = 100.0f;
        OldUIManager::gameState = OldUIManager::GameState::run;
        world.step(0.02f);
        platform::Log::drain();
    }

    platform::Entity& take(int pool, const glm::vec3& at, const glm::quat& rot = {1, 0, 0, 0}) {
        platform::Entity* e = ObjectBuffer::InstantiateObject(pool, at, rot).get();
        EXPECT_NE(e, nullptr);
        return *e;
    }

    // An enemy-tagged target with a trigger volume that records its damage.
    DamageProbe& enemy(const glm::vec3& at, std::string tag = "Enemy") {
        platform::Entity& e = world.createEntity("Foe");
        e.setTag(std::move(tag));
        e.transform().setPosition(at);
        return e.addComponent<DamageProbe>();
    }

    std::size_t active(std::string_view name) const {
        std::size_t n = 0;
        for (platform::Entity* e : world.roots())
            if (e->name() == name && e->activeInHierarchy() && !e->isDestroying()) ++n;
        return n;
    }

    void run(float seconds, float dt) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) world.step(dt);
    }

    static PlayerAttribute& att() { return UserData::Instance().player_attribute; }

    platform::World world;
    platform::Entity* tank = nullptr;
};
