#include "enemies/NPCManager.h"
#include "battle/BattleFixture.h"
#include "battle/GameLevel.h"
#include "enemies/NPCAI.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <memory>

using platform::Entity;
using EnemyState = NPCManager::EnemyState;

namespace {

struct Group {
    int npc_id;
    int num;
    float blood = 30.0f;
};

std::shared_ptr<SubLevelInfo> subLevel(int npcNum, int waveNum, float interval,
                                       std::initializer_list<Group> groups) {
    auto info = std::make_shared<SubLevelInfo>();
    info->sub_level_id = 1;
    info->npc_num = npcNum;
    info->wave_num = waveNum;
    info->wave_interval = interval;
    for (const Group& g : groups) {
        auto npc = std::make_shared<NpcInfo>();
        npc->npc_id = g.npc_id;
        npc->num = g.num;
        npc->blood = g.blood;
        npc->damage = 5.0f;
        EXPECT_TRUE(info->npcs.tryAdd(g.npc_id, npc)) << "one unit per id";
    }
    return info;
}

// Frames of 1/64 s are exact in binary, so clock comparisons land where the rules say.
constexpr float kFrame = 1.0f / 64.0f;

class NPCManagerTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        Entity& e = world.createEntity("NPCManager");
        for (const glm::vec3& p : {glm::vec3{0, 0, 80}, glm::vec3{80, 0, 0}}) {
            Entity& point = world.createEntity("Spawn", &e);
            point.transform().setPosition(p);
        }
        director = &e.addComponent<NPCManager>();
        for (Entity* c : e.children()) director->createPos.emplace_back(c);
        director->hitArrowsTemplate = world.templates().get("Prefabs/Marker");
    }
    void play(std::shared_ptr<SubLevelInfo> info) { GameLevel::current_sub_level_info = info; }
    int live() const {
        int n = 0;
        for (const auto& s : NPCManager::SceneNpc) n += s ? 1 : 0;
        return n;
    }
    // Units stand where they spawn, so the timings below do not depend on their driving.
    void freezeUnits() {
        for (const auto& s : NPCManager::SceneNpc)
            if (NPC* n = s.get()) n->moveSpeed = 0.0f;
    }
    void killAll() {
        for (const auto& s : NPCManager::SceneNpc)
            if (NPC* n = s.get()) n->entity().sendMessage("ApplyPlayDamage", 100000);
    }

    NPCManager* director = nullptr;
};

TEST_F(NPCManagerTest, EachWaveSpawnsNpcNumOfTheShuffledGroupsOnePerSecond) {
    play(subLevel(5, 2, 1000.0f, {{1, 3}, {2, 4}}));
    world.step(kFrame);
    EXPECT_EQ(NPCManager::enemyState, EnemyState::CNPC) << "the wave start takes one frame";
    EXPECT_EQ(NPCManager::npc_info_list.size(), 7u);
    EXPECT_EQ(NPCManager::leftNpcNum[1], 3);
    EXPECT_EQ(NPCManager::leftNpcNum[2], 4);
    EXPECT_EQ(live(), 0);

    std::vector<double> spawnTimes;
    std::map<int, int> kinds;
    while (NPCManager::enemyState == EnemyState::CNPC && world.time().time < 20.0) {
        const int before = NPCManager::currentSceneNpcSum;
        world.step(kFrame);
        freezeUnits();
        if (NPCManager::currentSceneNpcSum > before) spawnTimes.push_back(world.time().time);
    }
    ASSERT_EQ(spawnTimes.size(), 5u);
    EXPECT_DOUBLE_EQ(spawnTimes[0], 2 * kFrame) << "first spawn on the first spawning frame";
    for (std::size_t i = 1; i < spawnTimes.size(); ++i)
        EXPECT_DOUBLE_EQ(spawnTimes[i] - spawnTimes[i - 1], 1.0 + kFrame)
            << "the first frame past the previous spawn plus creatTime";
    for (const auto& s : NPCManager::SceneNpc)
        if (const NPC* n = s.get()) ++kinds[n->npc_id];
    EXPECT_EQ(kinds[1] + kinds[2], 5);
    // The first five of the shuffled list, in list order.
    std::map<int, int> listed;
    for (int i = 0; i < 5; ++i) ++listed[NPCManager::npc_info_list[i]->npc_id];
    EXPECT_EQ(kinds, listed);
    EXPECT_EQ(NPCManager::enemyState, EnemyState::WaitNextWave);

    // Spawned units carry their group's data and the slot they were put in.
    const NPC& first = *NPCManager::SceneNpc[0];
    EXPECT_EQ(first.index, 0);
    EXPECT_FLOAT_EQ(first.maxHealth, 30.0f);
    EXPECT_FLOAT_EQ(first.damage, 5.0f);
    const glm::vec3 p = first.transform().position();
    EXPECT_TRUE(p == glm::vec3(0, 0, 80) || p == glm::vec3(80, 0, 0)) << "at a spawn point";
}

TEST_F(NPCManagerTest, WaitsWhileThirtyUnitsLiveAndSpawnsTheFrameAfterADeath) {
    play(subLevel(35, 1, 1000.0f, {{1, 20}, {2, 20}}));
    director->creatTime = 0.0f; // one spawn per frame
    for (int i = 0; i < 40; ++i) {
        world.step(kFrame);
        freezeUnits();
    }
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 30);
    EXPECT_EQ(live(), 30);
    EXPECT_EQ(NPCManager::enemyState, EnemyState::CNPC);
    NPCManager::SceneNpc[7]->entity().sendMessage("ApplyPlayDamage", 1000);
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 29);
    world.step(kFrame);
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 30);
    EXPECT_TRUE(NPCManager::SceneNpc[7]) << "the freed slot is taken first";
    EXPECT_EQ(director->currentWaveCreatedNpcSum, 31);
}

TEST_F(NPCManagerTest, TakesNoUnitFromAPoolWhileEverySlotIsHeld) {
    play(subLevel(35, 1, 1000.0f, {{1, 40}}));
    director->creatTime = 0.0f;
    for (int i = 0; i < 40; ++i) world.step(kFrame);
    ASSERT_EQ(live(), 30);
    // A unit counted dead that still holds its slot.
    --NPCManager::currentSceneNpcSum;
    const std::size_t unitsOut = active("Unit1").size();
    for (int i = 0; i < 5; ++i) world.step(kFrame);
    EXPECT_EQ(active("Unit1").size(), unitsOut) << "no unit left outside the table";
    EXPECT_EQ(director->currentWaveCreatedNpcSum, 30);
    ObjectBuffer::DestroyBufferObject(&NPCManager::SceneNpc[3]->entity());
    world.step(kFrame);
    EXPECT_TRUE(NPCManager::SceneNpc[3]);
    EXPECT_EQ(NPCManager::SceneNpc[3]->index, 3);
    EXPECT_EQ(director->currentWaveCreatedNpcSum, 31);
}

TEST_F(NPCManagerTest, OneWaveIsWonWhenItsUnitsAreGoneAndThePanelComesASecondLater) {
    play(subLevel(2, 1, 4.0f, {{1, 2}}));
    double spawned = 0.0, result = 0.0;
    while (world.time().time < 30.0 && NPCManager::enemyState != EnemyState::WaitResult) {
        const EnemyState before = NPCManager::enemyState;
        world.step(kFrame);
        freezeUnits();
        if (before == EnemyState::CNPC && NPCManager::enemyState == EnemyState::WaitNextWave)
            spawned = world.time().time;
    }
    result = world.time().time;
    // Armed on the first waiting frame, released on the first frame past it plus the interval.
    EXPECT_DOUBLE_EQ(result - spawned, 4.0 + 2 * kFrame);
    EXPECT_EQ(NPCManager::currentWaveNum, 1);

    run(3.0f, kFrame);
    EXPECT_EQ(NPCManager::enemyState, EnemyState::WaitResult) << "units remain";
    killAll();
    world.step(kFrame);
    EXPECT_EQ(NPCManager::enemyState, EnemyState::Win);
    EXPECT_EQ(OldUIManager::level[1], 1);
    EXPECT_TRUE(NPCManager::destroyNPCBullet);
    run(1.0f - kFrame, kFrame);
    EXPECT_FALSE(platform::Log::contains("游戏胜利"));
    world.step(kFrame);
    EXPECT_TRUE(platform::Log::contains("游戏胜利"));
    EXPECT_NE(UIManager::Instance().FindPanel("WinPanel"), nullptr);
    EXPECT_EQ(OldUIManager::gameState, OldUIManager::GameState::GameWin);
}

TEST_F(NPCManagerTest, TheReleaseTimerIsArmedOnceAndReArmedAtEachRelease) {
    play(subLevel(8, 3, 5.0f, {{1, 8}}));
    std::vector<double> finished, released;
    while (world.time().time < 60.0 && NPCManager::enemyState != EnemyState::WaitResult) {
        const EnemyState before = NPCManager::enemyState;
        const int wave = NPCManager::currentWaveNum;
        world.step(kFrame);
        freezeUnits();
        if (before == EnemyState::CNPC && NPCManager::enemyState == EnemyState::WaitNextWave)
            finished.push_back(world.time().time);
        if (NPCManager::currentWaveNum > wave) released.push_back(world.time().time);
    }
    ASSERT_EQ(finished.size(), 3u);
    ASSERT_EQ(released.size(), 2u);
    EXPECT_DOUBLE_EQ(released[0] - finished[0], 5.0 + 2 * kFrame);
    EXPECT_GT(finished[1] - released[0], 7.0) << "the second wave takes about 8 s to spawn";
    EXPECT_DOUBLE_EQ(released[1] - finished[1], kFrame)
        << "more than 5 s since the last release: the next wave goes at once";
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 24);
}

TEST_F(NPCManagerTest, TintsTheAmbientLightByHowFarTheWaveHasSpawned) {
    play(subLevel(5, 1, 1000.0f, {{1, 5}}));
    const glm::vec4 expected[] = {{0.9f, 0.4f, 0.0f, 1},
                                  {1.0f, 0.8f, 0.6f, 1},
                                  {1, 1, 1, 1},
                                  {0.6f, 0.4f, 0, 1},
                                  {0.3f, 0.3f, 1.0f, 1}};
    auto& settings = world.service<platform::RenderSettings>();
    int seen = 0;
    while (seen < 5 && world.time().time < 10.0) {
        const int before = NPCManager::currentSceneNpcSum;
        const glm::vec4 light = settings.ambientLight();
        world.step(kFrame);
        freezeUnits();
        if (NPCManager::currentSceneNpcSum > before) {
            EXPECT_EQ(director->ambientValue, expected[seen]) << "after spawn " << seen + 1;
            ++seen;
        } else if (director->changeAmbient && seen > 0) {
            const glm::vec4 want = light + (director->ambientValue - light) * (0.5f * kFrame);
            EXPECT_NEAR(settings.ambientLight().x, want.x, 1e-5f);
            EXPECT_NEAR(settings.ambientLight().y, want.y, 1e-5f);
        }
    }
    EXPECT_EQ(seen, 5);
    run(4.0f, kFrame);
    EXPECT_FALSE(director->changeAmbient) << "the movement runs in stretches of 3 s";
    EXPECT_FLOAT_EQ(director->ambientTime, 3.0f);
}

TEST_F(NPCManagerTest, ASubLevelListingTooFewUnitsOrAnUnpooledKindIsReportedAndPlayedOn) {
    play(subLevel(4, 2, 1.0f, {{1, 1}, {6, 1}})); // two entries for four a wave; no pool for 6
    director->creatTime = 0.0f;
    for (int i = 0; i < 8; ++i) world.step(kFrame);
    EXPECT_TRUE(platform::Log::contains("lists 2 units for 4 per wave"));
    EXPECT_TRUE(platform::Log::contains("pool -1"));
    EXPECT_EQ(NPCManager::currentSceneNpcSum, 1) << "only the pooled kind spawned";
    EXPECT_EQ(live(), 1);
    run(5.0f, kFrame);
    EXPECT_EQ(NPCManager::currentWaveNum, 2) << "the waves go on";
}

TEST_F(NPCManagerTest, StandsStillWhileTheBattleIsNotRunning) {
    play(subLevel(5, 1, 1000.0f, {{1, 5}}));
    OldUIManager::gameState = OldUIManager::GameState::GameOver;
    run(3.0f, kFrame);
    EXPECT_EQ(NPCManager::enemyState, EnemyState::NPCUnits);
    EXPECT_EQ(live(), 0);
}

// --- the target choice --------------------------------------------------------------------

struct NearestCase {
    std::vector<std::pair<int, float>> units; // slot, distance
    std::vector<int> offScreen;
    int expected;
};

void PrintTo(const NearestCase& c, std::ostream* os) {
    *os << c.units.size() << " units -> slot " << c.expected;
}

class NearestTest : public NPCManagerTest, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NearestTest, ALaterSlotWinsOnlyWhenMoreThanThreeCloser) {
    for (const auto& [slot, distance] : GetParam().units) {
        NPC& n = spawn(1, {0, 0, 50});
        NPCManager::RemoveSceneNpc(n.index);
        NPCManager::SceneNpc[static_cast<std::size_t>(slot)] = &n;
        n.index = slot;
        n.npcDis = distance;
        n.inScreen = true;
        for (int off : GetParam().offScreen) n.inScreen = n.inScreen && off != slot;
    }
    EXPECT_EQ(director->GetNearestNPCIdx(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NearestTest,
    ::testing::Values(NearestCase{{{0, 10}, {1, 8}, {2, 6.5f}}, {}, 2},
                      NearestCase{{{0, 10}, {1, 8}}, {}, 0},
                      NearestCase{{{0, 10}, {1, 7}}, {}, 0}, // exactly 3 closer is not enough
                      NearestCase{{{3, 40}, {9, 12}}, {}, 9}, NearestCase{{{5, 20}}, {}, 5},
                      NearestCase{{}, {}, -1},
                      NearestCase{{{0, 10}, {1, 5}}, {1}, -1}, // best off screen: no target
                      NearestCase{{{0, 10}, {1, 8}}, {1}, 0}));

class TouchTargetTest : public NPCManagerTest {
protected:
    void SetUp() override {
        NPCManagerTest::SetUp();
        Entity& cam = world.createEntity("Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 60, 0});
        cam.transform().setEulerAngles({90, 0, 0});
        camera = &cam.addComponent<platform::Camera>();
        play(subLevel(1, 2, 1000.0f, {{1, 1}}));
        world.step(kFrame); // start and wave start
        NPCManager::enemyState = EnemyState::WaitNextWave;
        director->nextWaveTime = 1.0e9;
        near = &spawn(1, {5, 0, 0});
        far = &spawn(1, {-12, 0, 0});
        world.step(kFrame);
        world.step(kFrame);
        input = &world.service<platform::Input>();
        sentinel = &world.createEntity("Sentinel");
    }
    glm::vec2 screenOf(const NPC& n) {
        return glm::vec2(camera->worldToScreenPoint(n.transform().position()));
    }
    Entity* target() const { return PlayerManager::playerTarget.get(); }

    platform::Camera* camera = nullptr;
    platform::Input* input = nullptr;
    NPC* near = nullptr;
    NPC* far = nullptr;
    Entity* sentinel = nullptr;
};

TEST_F(TouchTargetTest, WithoutATouchTheNearestVisibleUnitIsTheTarget) {
    EXPECT_TRUE(near->inScreen && far->inScreen);
    EXPECT_EQ(target(), &near->entity());
}

TEST_F(TouchTargetTest, ATouchedEnemyStaysTheTargetUntilItDies) {
    input->touchDown(0, screenOf(*far));
    world.step(kFrame);
    EXPECT_EQ(target(), &far->entity());
    EXPECT_EQ(OldUIManager::selectPlayerTarget.get(), &far->entity());
    Entity* marker = director->hitArrows.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeInHierarchy());
    EXPECT_EQ(marker->parent(), &far->entity());
    EXPECT_EQ(marker->transform().localPosition(), glm::vec3(0, 9, 0));
    input->touchUp(0, screenOf(*far));
    for (int i = 0; i < 10; ++i) world.step(kFrame);
    EXPECT_EQ(target(), &far->entity()) << "kept although another unit is nearer";

    far->entity().sendMessage("ApplyPlayDamage", 1000);
    PlayerManager::playerTarget = sentinel;
    world.step(kFrame);
    EXPECT_EQ(target(), sentinel) << "the frame of its death writes no target";
    EXPECT_FALSE(OldUIManager::selectPlayerTarget);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(marker->parent(), nullptr);
    world.step(kFrame);
    EXPECT_EQ(target(), &near->entity()) << "then the nearest visible unit";
}

TEST_F(TouchTargetTest, OnlyATouchBeginningThisFrameOnAnEnemyPicks) {
    input->touchDown(0, screenOf(*near) + glm::vec2(300, 0)); // bare ground
    world.step(kFrame);
    EXPECT_FALSE(OldUIManager::selectPlayerTarget);
    input->touchMove(0, screenOf(*far)); // a held finger sliding onto an enemy
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_FALSE(OldUIManager::selectPlayerTarget);
    EXPECT_EQ(target(), &near->entity());
    EXPECT_EQ(director->hitArrows.get(), nullptr);
}

TEST_F(TouchTargetTest, WithTwoFingersDownTheSecondOnePicks) {
    input->touchDown(0, screenOf(*near));
    input->touchDown(1, screenOf(*far));
    world.step(kFrame);
    EXPECT_EQ(OldUIManager::selectPlayerTarget.get(), &far->entity());
}

} // namespace
