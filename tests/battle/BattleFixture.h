#pragma once

#include "audio/BKMusic.h"
#include "battle/GameStaticsFixture.h"
#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "enemies/NPC.h"
#include "enemies/NPCManager.h"
#include "platform/core/Entity.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "player/PlayerManager.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// A running battle over the pools of tests/fixtures/enemies: kinds 1, 2, 4 and 5, coins,
// bombs, explosions and remains, with a bare tank at the origin holding 100 of 100.
class BattleFixture : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/enemies");
        ASSERT_NE(world.instantiate("Prefabs/Registry"), nullptr);
        ASSERT_TRUE(ObjectBuffer::objectBuffer);
        world.createEntity("BKMusic").addComponent<BKMusic>();
        tank = &world.createEntity("Tank");
        PlayerManager::playerTransform = tank;
        PlayerManager::playerHP = PlayerManager::playerMaxHP = 100.0f;
        OldUIManager::gameState = OldUIManager::GameState::run;
        platform::Log::drain();
    }

    // A unit taken from its kind's pool and registered the way the wave director does it.
    NPC& spawn(int kind, const glm::vec3& at, float blood = 30.0f, float damage = 8.0f,
               int boss = 0) {
        const platform::Ref<platform::Entity> e = ObjectBuffer::InstantiateObject(
            NPCManager::NpcIdToObjectBufferId(kind), at, glm::quat(1, 0, 0, 0));
        NPC* npc = e ? e->getComponent<NPC>() : nullptr;
        EXPECT_NE(npc, nullptr) << "no unit of kind " << kind;
        const int slot = NPCManager::AddSceneNpc(*npc);
        npc->InitData(slot, kind, blood, damage, boss);
        ++NPCManager::currentSceneNpcSum;
        ++NPCManager::leftNpcNum[kind];
        return *npc;
    }

    // Active top-level entities of that name (pooled objects and clones live at the top).
    std::vector<platform::Entity*> active(std::string_view name) const {
        std::vector<platform::Entity*> out;
        for (platform::Entity* e : world.roots())
            if (e->name() == name && e->activeInHierarchy() && !e->isDestroying()) out.push_back(e);
        return out;
    }

    void run(float seconds, float dt) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) world.step(dt);
    }

    platform::World world;
    platform::Entity* tank = nullptr;
};
