/*
 * Times a physics step and two spatial queries on a busy battlefield, and counts the heap
 * allocations made while stepping. Building a Battle creates the scene and runs it for 400 steps,
 * so each benchmark starts from a settled state. The step benchmark then keeps moving everything,
 * first steering the objects and then advancing the physics, while the query benchmarks leave the
 * scene still. The replaced malloc family feeds a shared counter that is switched on just around
 * the step loop.
 */
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Every heap allocation of the process goes through malloc (operator new and Bullet's
// allocator both end there), so counting here shows whether a step allocates.
namespace {
// Both start from constants, so a malloc made during static initialisation, before main, already
// finds valid values.
bool countAllocations = false;
std::uint64_t allocationCount = 0;
} // namespace

// The C library's own entry points. The replacements forward to these because calling malloc from
// inside malloc would recurse. Blocks still come from the library's heap, so free needs no
// replacement.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);

extern "C" void* malloc(std::size_t size) noexcept {
    if (countAllocations) ++allocationCount;
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    if (countAllocations) ++allocationCount;
    return __libc_calloc(count, size);
}
// Counts one per call, even when the block is resized in place.
extern "C" void* realloc(void* p, std::size_t size) noexcept {
    if (countAllocations) ++allocationCount;
    return __libc_realloc(p, size);
}

namespace {

using namespace platform;

constexpr float kStep = 0.02f;
constexpr float kArena = 100.0f; // half width of the battlefield
constexpr int kEnemies = 30;
constexpr int kProjectiles = 300;

// A battle at full load: enemies circling the tank, each with five sensor triggers, a cloud of
// pooled projectiles crossing the field, and the tank driving a small loop.
struct Battle {
    struct Shot {
        Entity* entity;
        glm::vec3 velocity;
    };

    World world;
    // Initialised from world, so it must stay declared after it.
    PhysicsWorld& physics = world.service<PhysicsWorld>();
    std::vector<Rigidbody*> enemies;
    std::vector<Shot> shots;
    Entity* tank = nullptr;
    std::uint32_t seed = 12345;
    float clock = 0.0f;

    // A linear congruential generator that relies on unsigned wrap-around. The top 24 bits, which
    // a float holds exactly, become a fraction in [0, 1): 8388608 gives 0.5, so random(-100, 100)
    // returns 0. The fixed seed gives each Battle the same layout.
    float random(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }

    Battle() {
        tank = &world.createEntity("Tank");
        tank->setTag("PC");
        tank->setLayer(9);
        tank->addComponent<BoxCollider>().size = {4, 2, 5};
        tank->addComponent<Rigidbody>().isKinematic = true;

        struct Sensor {
            const char* name;
            glm::vec3 offset;
        };
        const Sensor sensors[] = {{"front", {0, 0, 3.5f}},
                                  {"left", {-2.5f, 0, 0}},
                                  {"right", {2.5f, 0, 0}},
                                  {"leftfront", {-2, 0, 3}},
                                  {"rightfront", {2, 0, 3}}};
        for (int i = 0; i < kEnemies; ++i) {
            // Thirty enemies stand 12 degrees apart on a circle of radius 30, about 6.3 units
            // between neighbours.
            const float angle = 6.2831853f * static_cast<float>(i) / kEnemies;
            Entity& e = world.createEntity("Enemy");
            e.setTag("Enemy");
            e.setLayer(15);
            e.transform().setPosition({30.0f * std::cos(angle), 0, 30.0f * std::sin(angle)});
            e.addComponent<BoxCollider>().size = {4, 2, 5};
            auto& rb = e.addComponent<Rigidbody>();
            // Enemies stay in the horizontal plane and may turn only about the vertical axis,
            // which suits the flat steering in drive().
            rb.useGravity = false;
            rb.constraints.freezeRotationX = rb.constraints.freezeRotationZ = true;
            rb.constraints.freezePositionY = true;
            enemies.push_back(&rb);
            for (const Sensor& s : sensors) {
                Entity& child = world.createEntity(s.name, &e);
                child.transform().setLocalPosition(s.offset);
                auto& box = child.addComponent<BoxCollider>();
                box.size = {1.5f, 1.5f, 1.5f};
                box.isTrigger = true;
            }
        }
        for (int i = 0; i < kProjectiles; ++i) {
            Entity& e = world.createEntity("Bullet");
            e.setLayer(8);
            e.transform().setPosition({random(-kArena, kArena), 0, random(-kArena, kArena)});
            auto& sphere = e.addComponent<SphereCollider>();
            sphere.radius = 0.3f;
            sphere.isTrigger = true;
            e.addComponent<Rigidbody>().isKinematic = true;
            const float heading = random(0.0f, 6.2831853f);
            // At 60 units per second a shot covers 1.2 units per step.
            shots.push_back({&e, 60.0f * glm::vec3(std::cos(heading), 0, std::sin(heading))});
        }
        // Must come last, since step() uses the tank, the enemies and the shots. 400 steps are 8
        // seconds of simulated time.
        for (int i = 0; i < 400; ++i) step(); // past the first contacts and table growth
    }

    void drive() {
        clock += kStep;
        tank->transform().setPosition({5.0f * std::cos(clock), 0, 5.0f * std::sin(clock)});
        for (Rigidbody* rb : enemies) {
            const glm::vec3 p = rb->transform().position();
            // The horizontal tangent of the circle: at (30, 0, 0) it points along (0, 0, 1).
            const glm::vec3 around = glm::normalize(glm::vec3(-p.z, 0, p.x));
            // Pulls back to radius 30 at a tenth of the error: 1 unit per second inward at radius
            // 40, 1 outward at radius 20.
            const glm::vec3 inward = -p * (0.1f * (glm::length(p) - 30.0f) / glm::length(p));
            // 50 is 1 / kStep, so over one step this acceleration closes the whole gap to the
            // wanted velocity. Change the two together.
            rb->addAcceleration(((around * 8.0f + inward) - rb->velocity()) * 50.0f);
        }
        for (Shot& s : shots) {
            glm::vec3 p = s.entity->transform().localPosition() + s.velocity * kStep;
            // A shot leaving one side re-enters opposite, so the load stays constant: 100.8
            // becomes -99.2. One wrap is enough because a step is far shorter than the field.
            for (int axis : {0, 2}) {
                if (p[axis] > kArena) p[axis] -= 2 * kArena;
                if (p[axis] < -kArena) p[axis] += 2 * kArena;
            }
            s.entity->transform().setLocalPosition(p);
        }
    }

    void step() {
        drive();
        physics.step(kStep);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Battle battle;
    std::uint64_t steps = 0;
    double pairs = 0.0, triggers = 0.0;
    // Reset after the Battle is built, so set-up and warm-up allocations do not count.
    allocationCount = 0;
    countAllocations = true;
    for (auto _ : state) {
        battle.step();
        ++steps;
        pairs += static_cast<double>(battle.physics.broadphasePairCount());
        triggers += static_cast<double>(battle.physics.touchingTriggerPairCount());
    }
    // Switched off before the counters are filled, because inserting them allocates.
    countAllocations = false;
    const double n = static_cast<double>(steps);
    state.counters["objects"] = static_cast<double>(battle.physics.objectCount());
    state.counters["broadphase_pairs"] = pairs / n;
    state.counters["touching_trigger_pairs"] = triggers / n;
    state.counters["allocs_per_step"] = static_cast<double>(allocationCount) / n;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// Queries first look over every object for moved transforms; here nothing moved since the step
// (each moved object would add a bounding-box update).
void BM_RaycastLayer15(benchmark::State& state) {
    Battle battle;
    int hits = 0;
    for (auto _ : state) {
        const auto hit = battle.physics.raycast({0, 1, 0}, {1, 0, 0.3f}, 100.0f, layerBit(15));
        // Nothing moves between iterations, so each ray gives the same answer and the rate comes
        // out as 0 or 1.
        hits += hit ? 1 : 0;
    }
    state.counters["hit_rate"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastLayer15)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphereLayer15(benchmark::State& state) {
    Battle battle;
    std::vector<Collider*> found;
    found.reserve(64);
    double total = 0.0;
    for (auto _ : state) {
        // The sphere is centred on the enemies' circle. With even spacing, five enemy centres lie
        // within 15 units: one at the middle and those 12 and 24 degrees to each side, up to 12.5
        // away.
        total += static_cast<double>(
            battle.physics.overlapSphere({30, 0, 0}, 15.0f, layerBit(15), found));
    }
    state.counters["found"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapSphereLayer15)->Unit(benchmark::kMicrosecond);

} // namespace
