// Frame cost of the battle scene at its heaviest: the shipped GameScene, built the way the
// headless runner builds it, with 30 live enemies (or 10, or 60) of mixed kinds around a stationary
// tank, all in gun range and kept alive, the tank firing at its upgrade levels, periodic skill
// volleys, and 20 pickups lying out of reach. One iteration is one World::step(1/60 s). Counters:
// median and p99 frame time (ms), the same in the thread's CPU time (cpu_*: on a shared machine
// the wall-clock p99 is mostly the scheduler taking the core away), heap allocations and bytes
// per frame, and the load itself.
//
// Allocation sources: run under gdb with `break tank_bench_frame_allocation` (hit only for
// allocations inside a measured frame) and take backtraces.
#include "battle/GameLevel.h"
#include "battle/LevelConfig.h"
#include "battle/MoneyPropConfig.h"
#include "battle/NpcPropConfig.h"
#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "enemies/NPC.h"
#include "enemies/NPCManager.h"
#include "enemies/Props.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"
#include "player/OldJoystick.h"
#include "player/PlayerManager.h"
#include "player/Weapons.h"
#include "progress/BrawnManager.h"
#include "progress/LocalClock.h"
#include "progress/PlayerAttribute.h"
#include "progress/UserData.h"
#include "scenes/GameStatics.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <vector>

// ---- Heap hook: every form of operator new counts; only allocations inside a measured
// frame reach the breakpoint function.
namespace {
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<std::uint64_t> gAllocatedBytes{0};
std::atomic<bool> gInFrame{false};
} // namespace

extern "C" __attribute__((noinline)) void tank_bench_frame_allocation(std::size_t bytes) {
    benchmark::DoNotOptimize(bytes);
}

namespace {

void count(std::size_t bytes) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gAllocatedBytes.fetch_add(bytes, std::memory_order_relaxed);
    if (gInFrame.load(std::memory_order_relaxed)) tank_bench_frame_allocation(bytes);
}

void* allocate(std::size_t bytes) {
    count(bytes);
    return std::malloc(bytes ? bytes : 1);
}

void* allocateAligned(std::size_t bytes, std::align_val_t align) {
    count(bytes);
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = ((bytes ? bytes : 1) + a - 1) / a * a;
    return std::aligned_alloc(a, rounded);
}

// Out of line, so the compiler does not pair the free with an operator new it inlined.
__attribute__((noinline)) void release(void* p) noexcept { std::free(p); }

} // namespace

void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = allocateAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    if (void* p = allocateAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateAligned(n, a);
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLevelNumber = 20; // the last level: the toughest configured units
constexpr int kEnemies = NPCManager::kSceneNpcSlots;
constexpr int kPickups = 20;
constexpr double kWarmUpSeconds = 20.0;    // units walk in, guns and bombs start, pools fill
constexpr double kSkillPeriodSeconds = 20; // one skill volley per this much game time
constexpr float kEnemyHealth = 1e9f;       // never shot dead, so the load stays constant
constexpr float kEnemyDamage = 10.0f;
constexpr float kPickupMargin = 12.0f; // beyond the attraction range, in world units

// Ordinary kinds 1-4 and three boss kinds; kind 5 (TNT) is left out because it blows itself
// up by rule, whatever its health.
constexpr std::array<int, 4> kOrdinaryKinds{1, 2, 3, 4};
constexpr std::array<int, 3> kBossKinds{101, 104, 107};
// One boss kind for every ten slots.
static_assert((kEnemies - 1) / 10 < static_cast<int>(kBossKinds.size()));
constexpr std::array<int, 6> kPickupPools{8, 9, 20, 21, 22, 23};
constexpr std::array<int, 8> kProjectilePools{5, 6, 7, 11, 24, 25, 26, 27};

// The runner's battle set-up: surviving managers, the level number's sub-level, GameScene.
bool buildBattle(platform::World& world, int upgradeLevel) {
    platform::PrefsStore& store = platform::PrefsStore::instance();
    for (int id = 0; id < PlayerAttribute::kAttributeCount; ++id)
        store.setInt(BrawnManager::Instance().SaveUpgradeNum + std::to_string(id), upgradeLevel);
    if (!world.instantiate("Prefabs/Managers/GameManagers")) return false;
    world.step(0.0f);
    GameLevel* holder = world.findComponent<GameLevel>();
    if (!holder) return false;
    holder->EnterSubLevel((kLevelNumber - 1) / 3 + 1, (kLevelNumber - 1) % 3 + 1);
    BrawnManager::Instance().tempLevelId = kLevelNumber;
    world.loadScene("GameScene");
    world.step(0.0f);
    if (world.sceneName() != "GameScene") return false;
    // Until the tank is born and the battle runs.
    for (int i = 0; i < 10 && !PlayerManager::playerTransform; ++i) world.step(kFrame);
    return static_cast<bool>(PlayerManager::playerTransform);
}

glm::vec3 tankPosition() {
    const platform::Entity* tank = PlayerManager::playerTransform.get();
    return tank ? tank->transform().position() : glm::vec3(0.0f);
}

glm::vec3 around(const glm::vec3& centre, float radius, float angle) {
    return centre + glm::vec3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
}

glm::quat facing(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    return glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Units beyond the live-unit table (the 60-enemy variant): they walk and fire like the others
// but the director and the tank's targeting never see them.
std::vector<platform::Ref<NPC>> gExtraUnits;

NPC* spawnUnit(int kind, const glm::vec3& at, const glm::vec3& tank) {
    const platform::Ref<platform::Entity> e = ObjectBuffer::InstantiateObject(
        ObjectBuffer::NpcIdToObjectBufferId(kind), at, facing(at, tank));
    return e ? e->getComponent<NPC>() : nullptr;
}

// Fills the first `enemies` slots of the live-unit table from the enemy pools, the way the
// wave director registers a unit (the table's limit drops to match when fewer), puts any
// units beyond the table's size in the field unregistered, and makes every unit unkillable.
void fillEnemies(int enemies) {
    const glm::vec3 tank = tankPosition();
    const int listed = std::min(enemies, kEnemies);
    NPCManager::npcUpperLimit = listed;
    int placed = 0;
    for (int slot = 0; slot < enemies; ++slot) {
        const float angle = 6.2831853f * static_cast<float>(slot) / static_cast<float>(enemies);
        // Inside the 50-unit gun range; ordinary units beyond their stop distance walk in.
        const float radius = 24.0f + static_cast<float>(slot % 4) * 6.0f;
        const glm::vec3 at = around(tank, radius, angle);
        NPC* npc =
            slot < listed ? NPCManager::SceneNpc[static_cast<std::size_t>(slot)].get() : nullptr;
        if (!npc) {
            const bool boss = slot < kEnemies && slot % 10 == 9;
            const int kind =
                boss ? kBossKinds[static_cast<std::size_t>(slot / 10)]
                     : kOrdinaryKinds[static_cast<std::size_t>(placed++) % kOrdinaryKinds.size()];
            npc = spawnUnit(kind, at, tank);
            if (!npc) continue;
            int index = -1;
            if (slot < listed) {
                index = NPCManager::AddSceneNpc(*npc);
                if (index < 0) {
                    ObjectBuffer::DestroyBufferObject(&npc->entity());
                    continue;
                }
                ++NPCManager::currentSceneNpcSum;
                ++NPCManager::leftNpcNum[kind];
            } else {
                gExtraUnits.emplace_back(npc);
            }
            npc->InitData(index, kind, kEnemyHealth, kEnemyDamage, boss ? 1 : 0);
        } else {
            npc->transform().setPosition(at);
            npc->transform().setRotation(facing(at, tank));
        }
        npc->maxHealth = kEnemyHealth;
        npc->_currentHealth = kEnemyHealth;
    }
}

int activeIn(int pool) {
    const ObjectBuffer* pools = ObjectBuffer::objectBuffer.get();
    if (!pools || static_cast<std::size_t>(pool) >= pools->buffer.size()) return 0;
    int n = 0;
    for (const auto& obj : pools->buffer[static_cast<std::size_t>(pool)].objects)
        if (const platform::Entity* e = obj.get(); e && e->activeInHierarchy()) ++n;
    return n;
}

int liveEnemies() {
    int n = 0;
    for (const auto& slot : NPCManager::SceneNpc) n += slot ? 1 : 0;
    for (const auto& unit : gExtraUnits) n += unit ? 1 : 0;
    return n;
}

// Pickups last 20 s on the field; lost ones are replaced out of the tank's reach.
void topUpPickups(int& next) {
    int lying = 0;
    for (int pool : kPickupPools) lying += activeIn(pool);
    const glm::vec3 tank = tankPosition();
    const float radius = std::max(Props::AttractionRange(), 40.0f) + kPickupMargin;
    for (; lying < kPickups; ++lying, ++next) {
        const int pool = kPickupPools[static_cast<std::size_t>(next) % kPickupPools.size()];
        const float angle = 6.2831853f * static_cast<float>(next % kPickups) / kPickups + 0.1f;
        ObjectBuffer::InstantiateObject(pool, around(tank, radius, angle),
                                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

// Outside the measured step: the tank stays alive, skill volleys start on schedule, pickups
// are topped up.
struct Keeper {
    double nextSkill = 0.0;
    int nextPickup = 0;

    void between(platform::World& world) {
        PlayerManager::playerHP = PlayerManager::playerMaxHP;
        if (world.time().time >= nextSkill) {
            if (Weapons* weapons = PlayerManager::WeaponsScript.get()) weapons->Skill();
            nextSkill = world.time().time + kSkillPeriodSeconds;
        }
        topUpPickups(nextPickup);
    }
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void BM_BattleFrameAtFullLoad(benchmark::State& state) {
    const int upgradeLevel = static_cast<int>(state.range(0));
    const int enemies = static_cast<int>(state.range(1));
    gExtraUnits.clear();
    ResetGameStatics();
    platform::Log::setQuiet(true);
    platform::Resources::setDefaultRoot(TANK_RESOURCE_DIR);
    platform::PrefsStore::setInstance(platform::PrefsStore::openInMemory());
    platform::Random::seed(7);
    {
        platform::World world;
        if (!buildBattle(world, upgradeLevel)) {
            state.SkipWithError("the battle scene could not be set up");
            return;
        }
        fillEnemies(enemies);
        Keeper keeper;
        const int warmUpFrames = static_cast<int>(kWarmUpSeconds / kFrame);
        for (int i = 0; i < warmUpFrames; ++i) {
            keeper.between(world);
            world.step(kFrame);
        }

        std::vector<double> frameMs, frameCpuMs;
        std::vector<std::uint64_t> frameAllocs;
        frameMs.reserve(static_cast<std::size_t>(state.max_iterations));
        frameCpuMs.reserve(static_cast<std::size_t>(state.max_iterations));
        frameAllocs.reserve(static_cast<std::size_t>(state.max_iterations));
        std::uint64_t bytes = 0;
        double enemies = 0.0, projectiles = 0.0, pickups = 0.0;
        for (auto _ : state) {
            keeper.between(world);
            const std::uint64_t allocsBefore = gAllocations.load(std::memory_order_relaxed);
            const std::uint64_t bytesBefore = gAllocatedBytes.load(std::memory_order_relaxed);
            gInFrame.store(true, std::memory_order_relaxed);
            const double cpuStart = threadCpuMs();
            const auto start = std::chrono::steady_clock::now();
            world.step(kFrame);
            const auto end = std::chrono::steady_clock::now();
            const double cpuEnd = threadCpuMs();
            gInFrame.store(false, std::memory_order_relaxed);
            const double seconds = std::chrono::duration<double>(end - start).count();
            state.SetIterationTime(seconds);
            frameMs.push_back(seconds * 1e3);
            frameCpuMs.push_back(cpuEnd - cpuStart);
            frameAllocs.push_back(gAllocations.load(std::memory_order_relaxed) - allocsBefore);
            bytes += gAllocatedBytes.load(std::memory_order_relaxed) - bytesBefore;
            enemies += liveEnemies();
            for (int pool : kProjectilePools) projectiles += activeIn(pool);
            for (int pool : kPickupPools) pickups += activeIn(pool);
        }

        const auto frames = static_cast<double>(frameMs.size());
        std::uint64_t allocs = 0, worst = 0, framesAllocating = 0;
        for (std::uint64_t a : frameAllocs) {
            allocs += a;
            worst = std::max(worst, a);
            framesAllocating += a ? 1 : 0;
        }
        state.counters["median_ms"] = percentile(frameMs, 0.5);
        state.counters["p99_ms"] = percentile(frameMs, 0.99);
        state.counters["cpu_median_ms"] = percentile(frameCpuMs, 0.5);
        state.counters["cpu_p99_ms"] = percentile(frameCpuMs, 0.99);
        state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
        state.counters["allocs_max_frame"] = static_cast<double>(worst);
        state.counters["frames_allocating_pct"] =
            100.0 * static_cast<double>(framesAllocating) / frames;
        state.counters["bytes_per_frame"] = static_cast<double>(bytes) / frames;
        state.counters["enemies"] = enemies / frames;
        state.counters["projectiles"] = projectiles / frames;
        state.counters["pickups"] = pickups / frames;
    }
    gExtraUnits.clear();
    ResetGameStatics();
    platform::PrefsStore::setInstance(nullptr);
}
// Upgrade levels 1 (a fresh installation: light gun, no missiles) and 15 (heavy gun, missiles,
// shortest fire interval) with a full table of 30 units; then 0 to 120 units at level 15 for
// how the cost grows. A minute of game time each after the warm-up.
BENCHMARK(BM_BattleFrameAtFullLoad)
    ->ArgNames({"upgrades", "enemies"})
    ->Args({1, 30})
    ->Args({15, 30})
    ->Args({15, 0})
    ->Args({15, 10})
    ->Args({15, 60})
    ->Args({15, 90})
    ->Args({15, 120})
    ->Iterations(3600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
