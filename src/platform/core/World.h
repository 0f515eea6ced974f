#pragma once

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/RemapTable.h"
#include "platform/core/Routine.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"

#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class Resources;
class TemplateLibrary;

namespace detail {
std::size_t nextServiceSlot();
// A process-wide small number per service type: a lookup is an index, not a type-name hash.
template <class T>
std::size_t serviceSlot() {
    static const std::size_t slot = nextServiceSlot();
    return slot;
}
} // namespace detail

// Owns every entity, the clocks, the frame loop, scheduled calls, routines, services and the
// scene. One world is current at a time; the game's static records read it through current().
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current() { return current_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Resources& resources() { return *resources_; }
    TemplateLibrary& templates() { return *templates_; }

    // One frame: outside messages, physics steps, update, routines, scheduled calls, late
    // update, services, destruction, pending scene load. realDelta is real seconds.
    void step(float realDelta);

    // A live, active root entity in the current scene.
    Entity& createEntity(std::string name = "Entity", Entity* parent = nullptr);
    // Clones an entity tree (a prototype or a live one) into the scene and brings it to life.
    Entity& instantiate(const Entity& original, Entity* parent = nullptr);
    Entity& instantiate(const Entity& original, const glm::vec3& position,
                        const glm::quat& rotation, Entity* parent = nullptr);
    // Loads (once) and clones the template at a resource path; null with a log line if missing.
    Entity* instantiate(std::string_view templatePath, Entity* parent = nullptr);

    // Marks for destruction: references empty at once, memory freed at the end of the frame.
    void destroy(Entity& entity);
    void destroy(Component& component);
    // Destroys after a delay of game seconds.
    void destroy(Entity& entity, float delay);

    // Finds: active entities only unless told otherwise; prototypes never count.
    Entity* findWithTag(std::string_view tag) const;
    std::vector<Entity*> findAllWithTag(std::string_view tag) const;
    Entity* findByName(std::string_view name, bool includeInactive = false) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const;
    const std::vector<Entity*>& roots() const { return roots_; }

    // Work posted from outside (the host) runs at the start of the next frame, in order.
    void post(std::function<void()> work);

    // Scenes. Loading replaces the current scene at the end of the frame.
    void setBuildList(std::vector<std::string> scenes) { buildList_ = std::move(scenes); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const;
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    // Called after each scene load; dies with its owner.
    void onSceneLoaded(const RefBase& owner, std::function<void(const std::string&)> fn);

    // A service, created on first use.
    template <class T>
    T& service();
    template <class T>
    T* findService() const;

    // Scheduled calls and routines (used by Component).
    void schedule(Component& owner, std::string_view name, double delay, double rate,
                  std::function<void()> fn);
    void cancelScheduled(const Component& owner, std::string_view name);
    void cancelAllScheduled(const Component& owner);
    bool isScheduled(const Component& owner, std::string_view name) const;
    bool hasScheduled(const Component& owner) const;
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(const Component& owner, RoutineId id);
    void stopAllRoutines(const Component& owner);
    std::size_t routineCount() const;

    std::size_t entityCount() const { return entities_.size() - entityHoles_; }

    // Makes room now (a battle's start) for `count` more short-lived root entities holding the
    // components C..., destroyed after a delay: a burst of them later does not reach the heap.
    template <class... C>
    void reserveEntities(std::size_t count) {
        reserveEntityStorage(count, {sizeof(C)...});
    }
    // Makes room now for `count` more routines running at once than there are now.
    void reserveRoutines(std::size_t count);
    // For the loop to call between frames, never inside step: gives the free lists, the
    // world's lists and the services room for half again of what they hold now, so that a
    // burst in a later frame beyond anything reserved (every clone of a pool in use, a crowd of
    // sounds) is served without the heap. Cheap while nothing is short; only ever grows.
    void growAhead();

    // Prototype building, used by the template library.
    Entity& createPrototype(std::string name, Entity* parent);
    Entity& clonePrototype(const Entity& original, Entity* parent);

    // Lifecycle plumbing, used by Entity and Component.
    void componentAttached(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);

private:
    friend class Entity;

    struct Scheduled {
        Ref<Component> owner;
        std::string name;
        double due = 0.0;
        double rate = 0.0; // <= 0: once
        std::function<void()> fn;
        bool dead = false;
    };
    struct RoutineEntry {
        Ref<Component> owner;
        RoutineId id = 0;
        Routine::Handle root;
        Routine::Handle current;
        bool dead = false;
        bool running = false;
        std::uint64_t lastFrame = 0; // a routine resumes at most once per frame
    };
    struct SceneListener {
        RefBase owner;
        bool hasOwner = false;
        std::function<void(const std::string&)> fn;
    };

    void deliverPosted();
    void startPending();
    void runFixedSteps();
    void runRoutines();
    void runScheduled();
    void flushDestroyed();
    void performSceneLoad();
    void resumeRoutine(std::size_t index);
    void joinPhases(Component& c);
    void leavePhases(Component& c);
    template <class Call>
    void runPhase(int phase, Call call);
    void destroyRoutine(RoutineEntry& entry);
    void reserveEntityStorage(std::size_t count, std::initializer_list<std::size_t> componentBytes);
    Entity& adopt(std::unique_ptr<Entity> entity, Entity* parent);
    Entity& cloneTree(const Entity& src, Entity* parent, bool prototype);
    void goLive(Entity& root);
    void teardown(Entity& e);
    void teardown(Component& c);
    void free(Entity& e);
    std::vector<System*> sortedServices() const;

    static World* current_;
    static constexpr std::size_t kDestroyReserve = 512;

    Time time_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<TemplateLibrary> templates_;

    std::vector<std::unique_ptr<Entity>> owned_; // every entity, prototypes included
    // Live entities in creation order. A freed one leaves a null behind, so that a death
    // costs no walk of the list; the holes are closed once they are half of it.
    std::vector<Entity*> entities_;
    std::size_t entityHoles_ = 0;
    std::vector<Entity*> roots_; // live roots, scene and survivors
    // Running, started components that override a step, one list per step in creation order;
    // the cursor of the pass walking a list moves with insertions and removals before it.
    static constexpr int kPhaseCount = 3;
    std::array<std::vector<Component*>, kPhaseCount> phaseLists_;
    std::array<std::size_t, kPhaseCount> phaseCursor_{};
    std::array<bool, kPhaseCount> phaseRunning_{};
    std::uint64_t nextSequence_ = 1;
    std::vector<Component*> startQueue_;
    std::vector<Object*> destroyQueue_;
    std::vector<Entity*> dyingEntities_; // flushDestroyed's scratch, kept for its capacity
    std::vector<std::pair<Ref<Entity>, double>> delayedDestroy_;
    RemapTable cloneRemap_; // cloneTree's scratch, kept for its capacity
    std::vector<std::pair<const Component*, Component*>> clonePairs_;

    std::deque<Scheduled> scheduled_; // stable while a call schedules more
    std::vector<RoutineEntry> routines_;
    RoutineId nextRoutineId_ = 1;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> postedSwap_;

    std::unordered_map<std::type_index, std::unique_ptr<System>> services_;
    std::vector<System*> serviceSlots_; // by detail::serviceSlot<T>(), null when not created
    std::vector<System*> serviceOrder_;
    std::vector<System*> stepping_; // the services of the phase being run

    std::vector<std::string> buildList_;
    std::string sceneName_;
    std::string pendingScene_;
    std::vector<SceneListener> sceneListeners_;
    double physicsAccumulator_ = 0.0;
};

template <class T>
T* World::findComponent(bool includeInactive) const {
    for (Entity* e : entities_) {
        if (!e || e->isDestroying() || (!includeInactive && !e->activeInHierarchy())) continue;
        if (T* t = e->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::findComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (Entity* e : entities_) {
        if (!e || e->isDestroying() || (!includeInactive && !e->activeInHierarchy())) continue;
        for (T* t : e->getComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T& World::service() {
    const std::size_t slot = detail::serviceSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot])
        return static_cast<T&>(*serviceSlots_[slot]);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    services_.emplace(std::type_index(typeid(T)), std::move(owned));
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = &ref;
    serviceOrder_ = sortedServices();
    return ref;
}

template <class T>
T* World::findService() const {
    const std::size_t slot = detail::serviceSlot<T>();
    return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
}

} // namespace platform
