#include "battle/GameLevel.h"
#include "battle/GameStaticsFixture.h"
#include "battle/ObjectBuffer.h"
#include "enemies/MaterialFlash.h"
#include "enemies/NPC.h"
#include "enemies/NPCAI.h"
#include "enemies/NPCManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "player/PlayerManager.h"
#include "player/Weapons.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using platform::Entity;
using platform::Log;
using platform::LogLevel;

namespace {

// The shipped battle scene and templates under resources/.
class GameSceneContentTest : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        world.resources().setRoot(TANK_RESOURCE_DIR);
    }
    // Finds the pools on first use and keeps the pointer. It uses EXPECT and a null return because
    // a fatal assertion is not possible in a function that returns a value. Only the scene's root
    // entities are searched, not their children.
    const ObjectBuffer* pools() {
        if (!scenePools) {
            const auto* roots = world.templates().scene("GameScene");
            EXPECT_NE(roots, nullptr);
            if (!roots) return nullptr;
            for (const Entity* e : *roots)
                if (const auto* ob = e->getComponent<ObjectBuffer>()) scenePools = ob;
        }
        return scenePools;
    }
    // Returns null for a missing pool list, a number outside it or an empty template, so callers
    // can report a failure instead of indexing out of range.
    const Entity* poolTemplate(int pool) {
        const ObjectBuffer* ob = pools();
        if (!ob || pool < 0 || pool >= static_cast<int>(ob->buffer.size())) return nullptr;
        return ob->buffer[static_cast<std::size_t>(pool)].template_.get();
    }

    platform::World world;
    // Not owned: it points into the scene template that the world's library holds, and is usable
    // only as long as the world is.
    const ObjectBuffer* scenePools = nullptr;
};

TEST_F(GameSceneContentTest, EveryPoolNumberHoldsATemplate) {
    ASSERT_NE(pools(), nullptr);
    // Fatal, since the loop below indexes the buffer directly up to 42.
    ASSERT_EQ(pools()->buffer.size(), 43u) << "pools 0 to 42";
    for (int i = 0; i < 43; ++i) {
        EXPECT_NE(poolTemplate(i), nullptr) << "pool " << i;
        EXPECT_GT(pools()->buffer[static_cast<std::size_t>(i)].bufferSize, 0) << "pool " << i;
    }
    EXPECT_TRUE(Log::drain(LogLevel::Warn).empty());
}

class EnemyTemplateTest : public GameSceneContentTest, public ::testing::WithParamInterface<int> {};

TEST_P(EnemyTemplateTest, IsAnEnemyOfItsPoolsKindWithFiveSensorsOutsideItsBody) {
    const int kind = GetParam();
    const Entity* e = poolTemplate(ObjectBuffer::NpcIdToObjectBufferId(kind));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tag(), "Enemy");
    EXPECT_EQ(e->layer(), 15);
    const NPC* npc = e->getComponent<NPC>();
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->npc_id, kind);
    EXPECT_TRUE(npc->explosions);
    EXPECT_TRUE(npc->mAnima);
    EXPECT_GT(npc->moveSpeed, 0.0f);
    EXPECT_GT(npc->stopDistance, 0.0f);
    const NPCAI* ai = e->getComponent<NPCAI>();
    ASSERT_NE(ai, nullptr);
    // The unit and its AI refer to each other; both links have to lead to components of this same
    // template.
    EXPECT_EQ(npc->npcAI.get(), ai);
    EXPECT_EQ(ai->npc.get(), npc);
    EXPECT_EQ(ai->target.size(), 2u);
    // Kinds from 100 up still carry the component, but switched off.
    EXPECT_EQ(ai->enabled(), kind < 100) << "bosses move by their own behaviour";
    const MaterialFlash* flash = e->getComponent<MaterialFlash>();
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->myRender.empty());
    for (const auto& r : flash->myRender) EXPECT_TRUE(r);

    const auto* body = e->getComponent<platform::BoxCollider>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isTrigger);
    // The body's box in the enemy's own space, as centre plus and minus half the size: centre 1
    // and size 2 span 0 to 2. Scale and rotation are not considered.
    const glm::vec3 lo = body->center - body->size * 0.5f, hi = body->center + body->size * 0.5f;
    for (std::string_view name : NPCAI::kSensorNames) {
        const Entity* s = e->find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->parent(), e) << name << " is a direct child";
        const auto* box = s->getComponent<platform::BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->isTrigger);
        // Adding the child's local position to the box centre gives enemy space only because the
        // sensor is a direct child, which is why the parent is checked above.
        const glm::vec3 c = s->transform().localPosition() + box->center;
        const glm::vec3 slo = c - box->size * 0.5f, shi = c + box->size * 0.5f;
        // Boxes overlap only if their ranges cross on all three axes. The comparisons are strict,
        // so a sensor that begins exactly where the body ends, say both at z = 2, does not count
        // as touching.
        const bool overlaps = slo.x < hi.x && shi.x > lo.x && slo.y < hi.y && shi.y > lo.y &&
                              slo.z < hi.z && shi.z > lo.z;
        EXPECT_FALSE(overlaps) << name << " must not touch its own body";
    }
    if (kind == NPC::kTnt) {
        const auto* fuse = e->getComponent<platform::AudioSource>();
        ASSERT_NE(fuse, nullptr);
        // The sound must not begin merely because the unit appears; something has to start it.
        EXPECT_FALSE(fuse->playOnAwake());
        EXPECT_TRUE(npc->tntExplode);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyTemplateTest,
                         ::testing::Values(1, 2, 3, 4, 5, 101, 102, 103, 104, 105, 106, 107));

TEST_F(GameSceneContentTest, KindsDifferInShapeNotOnlyColour) {
    // Keeps each distinct body size once. Two kinds of equal size would leave 11 entries instead
    // of 12, whatever their colours.
    std::set<std::tuple<float, float, float>> bodies;
    for (int kind : {1, 2, 3, 4, 5, 101, 102, 103, 104, 105, 106, 107}) {
        const Entity* e = poolTemplate(ObjectBuffer::NpcIdToObjectBufferId(kind));
        ASSERT_NE(e, nullptr);
        const glm::vec3 s = e->getComponent<platform::BoxCollider>()->size;
        bodies.emplace(s.x, s.y, s.z);
    }
    EXPECT_EQ(bodies.size(), 12u);
}

TEST_F(GameSceneContentTest, BothTanksCarryABodyTaggedPCWeaponsAndAFlash) {
    for (const char* path : {"Prefabs/Tanks/Tank0", "Prefabs/Tanks/Tank1"}) {
        const Entity* t = world.templates().get(path);
        ASSERT_NE(t, nullptr) << path;
        EXPECT_EQ(t->tag(), "PC");
        EXPECT_NE(t->getComponent<platform::BoxCollider>(), nullptr);
        EXPECT_NE(t->getComponent<Weapons>(), nullptr);
        const auto* flash = t->getComponent<MaterialFlash>();
        ASSERT_NE(flash, nullptr);
        EXPECT_FALSE(flash->myRender.empty());
    }
}

// Level number 10 is sub-level 4-1: kinds 1 to 5; its whole first wave is out within 8 s.
TEST_F(GameSceneContentTest, TheBattleSceneSpawnsItsWavesHeadless) {
    // Order matters: the managers are created and started first so that a GameLevel exists, the
    // sub-level is entered next, and only then is the scene loaded, so that the battle begins with
    // that choice.
    ASSERT_NE(world.instantiate("Prefabs/Managers/GameManagers"), nullptr);
    world.step(0.0f);
    GameLevel* holder = world.findComponent<GameLevel>();
    ASSERT_NE(holder, nullptr);
    holder->EnterSubLevel(4, 1);
    world.loadScene("GameScene");
    world.step(0.0f);
    ASSERT_EQ(world.sceneName(), "GameScene");
    std::vector<int> live;
    // Thirty steps of 1/30 s make one second; the unit count is noted after each, giving eight
    // samples.
    for (int second = 0; second < 8; ++second) {
        for (int i = 0; i < 30; ++i) world.step(1.0f / 30.0f);
        live.push_back(NPCManager::currentSceneNpcSum);
    }
    // The count may stand still but not fall, so no unit may be lost during these eight seconds.
    for (std::size_t i = 1; i < live.size(); ++i) EXPECT_GE(live[i], live[i - 1]);
    EXPECT_GE(live.back(), GameLevel::current_sub_level_info->npc_num);
    const Entity* tank = PlayerManager::playerTransform.get();
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->tag(), "PC");
    EXPECT_NE(platform::Camera::main(world), nullptr);
    // Slots can be empty, and those are passed over.
    for (const auto& slot : NPCManager::SceneNpc)
        if (const NPC* n = slot.get()) {
            EXPECT_EQ(n->entity().tag(), "Enemy");
            EXPECT_LT(n->npcDis, 1000.0f) << "measures its distance to the tank";
        }
    // Compared with an empty list instead of asking empty(), so that a failure prints the warnings
    // themselves.
    EXPECT_EQ(Log::drain(LogLevel::Warn), std::vector<std::string>{});
}

} // namespace
