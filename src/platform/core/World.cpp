#include "platform/core/World.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>

namespace platform {

World* World::current_ = nullptr;

// Relaxed ordering is enough because only the uniqueness of each number matters. serviceSlot<T>()
// keeps its number in a function static, so a type draws one once and uses it as an index into
// serviceSlots_ in every World.
std::size_t detail::nextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

World::World()
    : resources_(std::make_unique<Resources>()),
      templates_(std::make_unique<TemplateLibrary>(*this)) {
    // The world constructed or stepped last is the current one; step sets this again each frame.
    current_ = this;
    // A busy frame destroys dozens of effects; start the lists past that.
    destroyQueue_.reserve(kDestroyReserve);
    dyingEntities_.reserve(kDestroyReserve);
}

World::~World() {
    // Callbacks run during teardown may read current(), so it must point here until the end.
    // Routine frames go first, while their owners still exist, and services go after the entities,
    // so onDestroy handlers can still reach them.
    current_ = this;
    for (RoutineEntry& r : routines_) destroyRoutine(r);
    routines_.clear();
    scheduled_.clear();
    sceneListeners_.clear();
    for (Entity* root : std::vector<Entity*>(roots_)) destroy(*root);
    flushDestroyed();
    // Only prototypes are expected here: they are not in roots_ and destroy refuses them, so the
    // flush above leaves them alone.
    owned_.clear(); // prototypes
    // The three lists of raw pointers into services_ are emptied before the services themselves
    // are freed.
    serviceOrder_.clear();
    stepping_.clear();
    serviceSlots_.clear();
    services_.clear();
    if (current_ == this) current_ = nullptr;
}

// ---------------------------------------------------------------------------------- frame

void World::step(float realDelta) {
    current_ = this;
    // A negative delta counts as zero: the clocks stand still, but the frame still runs in full
    // and frameCount still advances.
    if (realDelta < 0.0f) realDelta = 0.0f;
    time_.realFrameDelta = realDelta;
    time_.realTime += realDelta;
    time_.frameDelta = realDelta * time_.timeScale;
    time_.time += time_.frameDelta;
    ++time_.frameCount;

    deliverPosted();
    // Each phase walks a copy: a service may be created while one runs (a click handler).
    stepping_ = serviceOrder_;
    for (System* s : stepping_) s->onFrameStart(*this);
    // Components waiting from the last frame start before the fixed steps; the second call below
    // picks up those the fixed steps created, so they get their first update in this same frame.
    startPending();
    runFixedSteps();
    startPending();

    runPhase(1, [](Component& c) { c.update(); });
    runRoutines();
    runScheduled();
    runPhase(2, [](Component& c) { c.lateUpdate(); });
    // The copy is taken again so that a service created during the phases above already gets this
    // frame's onLateFrame.
    stepping_ = serviceOrder_;
    for (System* s : stepping_) s->onLateFrame(*this);

    for (auto& [ref, due] : delayedDestroy_) {
        if (Entity* e = ref.get(); e && time_.reached(due)) destroy(*e);
    }
    // destroy empties the reference, so this drops the entries just carried out as well as those
    // whose entity was destroyed some other way before its time.
    std::erase_if(delayedDestroy_, [](const auto& d) { return !d.first; });
    flushDestroyed();
    stepping_ = serviceOrder_;
    for (System* s : stepping_) s->onFrameEnd(*this);
    // The scene changes last, after every phase and the flush, so no pass above sees its entities
    // replaced halfway.
    if (!pendingScene_.empty()) performSceneLoad();
}

// Components that join during the pass (started ones enabled again) are reached if they sit
// after the cursor; components created during it wait for the next frame.
template <class Call>
void World::runPhase(int phase, Call call) {
    const auto p = static_cast<std::size_t>(phase);
    std::vector<Component*>& list = phaseLists_[p];
    std::size_t& i = phaseCursor_[p];
    const std::uint64_t limit = nextSequence_;
    phaseRunning_[p] = true;
    for (i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->sequence_ < limit && c->running_ && c->started_ && !c->isDestroying()) call(*c);
    }
    phaseRunning_[p] = false;
}

// Does nothing until the component is both running and started, so enableComponent may call it
// early; the first real join comes from startPending. Lists stay sorted by sequence_, which
// leavePhases relies on for its binary search.
void World::joinPhases(Component& c) {
    if (c.inPhases_ || !c.running_ || !c.started_ || c.isDestroying()) return;
    // 0xFF means framePhases() has not been asked yet. The answer is kept, so the component's bits
    // must not change while it sits in the lists.
    if (c.phases_ == 0xFF) c.phases_ = c.framePhases();
    c.inPhases_ = true;
    for (std::size_t p = 0; p < kPhaseCount; ++p) {
        if (!(c.phases_ & (1u << p))) continue;
        std::vector<Component*>& list = phaseLists_[p];
        auto at =
            std::upper_bound(list.begin(), list.end(), c.sequence_,
                             [](std::uint64_t s, const Component* x) { return s < x->sequence_; });
        const auto pos = static_cast<std::size_t>(at - list.begin());
        list.insert(at, &c);
        // Keeps the cursor on the component being called. With sequences 3, 5, 9 and the cursor at
        // 1 (on 5), inserting 4 lands at 1 and moves the cursor to 2, still on 5; inserting 7
        // lands at 2, ahead of the cursor, and is reached in this pass.
        if (phaseRunning_[p] && pos <= phaseCursor_[p]) ++phaseCursor_[p];
    }
}

void World::leavePhases(Component& c) {
    if (!c.inPhases_) return;
    c.inPhases_ = false;
    for (std::size_t p = 0; p < kPhaseCount; ++p) {
        if (!(c.phases_ & (1u << p))) continue;
        std::vector<Component*>& list = phaseLists_[p];
        auto at =
            std::lower_bound(list.begin(), list.end(), c.sequence_,
                             [](const Component* x, std::uint64_t s) { return x->sequence_ < s; });
        if (at == list.end() || *at != &c) continue;
        const auto pos = static_cast<std::size_t>(at - list.begin());
        list.erase(at);
        // Unsigned wrap-around is fine: the pass increments before reading.
        if (phaseRunning_[p] && pos <= phaseCursor_[p]) --phaseCursor_[p];
    }
}

// The lock covers only the swap. The work runs unlocked, so it may call post itself without
// deadlock; what it posts lands in posted_ and waits for the next frame.
void World::deliverPosted() {
    {
        std::lock_guard lock(postedMutex_);
        postedSwap_.swap(posted_);
    }
    for (auto& work : postedSwap_) work();
    postedSwap_.clear();
}

// May be called from another thread; the mutex guards posted_ alone.
void World::post(std::function<void()> work) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
}

void World::startPending() {
    // Starts may create objects; those are started in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        c->startQueued_ = false;
        // A component disabled while queued is dropped here unstarted. Since startQueued_ is
        // already cleared, enableComponent queues it again the next time it is enabled.
        if (c->isDestroying() || c->started_ || !c->running_) continue;
        c->started_ = true;
        // Joining comes before start(), so if start() disables the component, leavePhases finds it
        // and takes it out again.
        joinPhases(*c);
        c->start();
    }
    startQueue_.clear();
}

// Spends the frame's game time in whole steps and carries the rest over. With a step of 0.02 s, a
// frame of 0.05 s runs two steps and leaves 0.01 s for the next one.
void World::runFixedSteps() {
    physicsAccumulator_ += time_.frameDelta;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    // A small tolerance keeps 0.1 s from turning into four steps through rounding.
    while (physicsAccumulator_ + 1e-7 >= step) {
        if (steps == time_.maxStepsPerFrame) {
            // Time that does not fit is thrown away, so one slow frame cannot cause ever more
            // steps in the following ones. With a limit of 5 and a step of 0.02 s, a 0.2 s frame
            // runs five steps and drops the other 0.1 s.
            physicsAccumulator_ = 0.0;
            break;
        }
        physicsAccumulator_ -= step;
        ++steps;
        time_.inFixedStep = true;
        runPhase(0, [](Component& c) { c.fixedUpdate(); });
        stepping_ = serviceOrder_;
        for (System* s : stepping_) s->onFixedStep(*this, time_.fixedDeltaTime);
        time_.inFixedStep = false;
    }
    // The tolerance can let a step start slightly early and leave a tiny negative remainder.
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
}

// ------------------------------------------------------------------------------- entities

Entity& World::adopt(std::unique_ptr<Entity> entity, Entity* parent) {
    Entity& e = *entity;
    e.ownedIndex_ = owned_.size();
    owned_.push_back(std::move(entity));
    if (parent) {
        e.parent_ = parent;
        parent->children_.push_back(&e);
    }
    return e;
}

Entity& World::createEntity(std::string name, Entity* parent) {
    assert((!parent || !parent->prototype_) && "a live entity cannot be a child of a prototype");
    Entity& e = adopt(std::make_unique<Entity>(*this, std::move(name)), parent);
    goLive(e);
    return e;
}

void World::reserveEntityStorage(std::size_t count,
                                 std::initializer_list<std::size_t> componentBytes) {
    // An entity's component list is one pooled block, as big as the doubling growth leaves it.
    const std::size_t listBytes = sizeof(std::unique_ptr<Component>) *
                                  std::bit_ceil(std::max<std::size_t>(componentBytes.size(), 1));
    std::vector<std::size_t> blocks{sizeof(Entity), listBytes};
    blocks.insert(blocks.end(), componentBytes.begin(), componentBytes.end());
    ObjectPool::reserve(blocks, count);
    ObjectTable::reserve(count * (1 + componentBytes.size()));
    const std::size_t components = count * componentBytes.size();
    owned_.reserve(owned_.size() + count);
    entities_.reserve(entities_.size() + count);
    roots_.reserve(roots_.size() + count);
    for (auto& list : phaseLists_) list.reserve(list.size() + components);
    startQueue_.reserve(startQueue_.size() + components);
    destroyQueue_.reserve(destroyQueue_.size() + count);
    dyingEntities_.reserve(dyingEntities_.size() + count);
    delayedDestroy_.reserve(delayedDestroy_.size() + count);
}

// Skipping goLive keeps a prototype out of entities_, so finds do not see it and its components
// are not woken from here.
Entity& World::createPrototype(std::string name, Entity* parent) {
    Entity& e = adopt(std::make_unique<Entity>(*this, std::move(name)), parent);
    e.prototype_ = true;
    return e;
}

Entity& World::clonePrototype(const Entity& original, Entity* parent) {
    return cloneTree(original, parent, true);
}

// Copies in two passes: first the nodes and empty components, recording each original and its copy
// in remap, then the fields. A field that refers to a later sibling or child can thus be
// redirected to its copy. The result is not live; instantiate passes it to goLive.
Entity& World::cloneTree(const Entity& src, Entity* parent, bool prototype) {
    // The scratch tables are the world's, lent out so that a nested clone gets fresh ones.
    RemapTable remap;
    remap.swap(cloneRemap_);
    remap.clear();
    std::vector<std::pair<const Component*, Component*>> pairs;
    pairs.swap(clonePairs_);
    pairs.clear();
    // Depth-first copy of the nodes; fields are copied once every copy exists.
    auto cloneNode = [&](auto& self, const Entity& from, Entity* to) -> Entity& {
        Entity& e = adopt(std::make_unique<Entity>(*this, from.name_), to);
        e.prototype_ = prototype;
        e.tag_ = from.tag_;
        e.layer_ = from.layer_;
        e.activeSelf_ = from.activeSelf_;
        e.transform_.setLocalPosition(from.transform_.localPosition());
        e.transform_.setLocalRotation(from.transform_.localRotation());
        e.transform_.setLocalScale(from.transform_.localScale());
        remap.emplace(&from, &e);
        for (const auto& c : from.components_) {
            if (c->isDestroying()) continue;
            std::unique_ptr<Component> copy = ComponentRegistry::create(c->typeName());
            assert(copy && "cloning a component whose type is not registered");
            if (!copy) {
                Log::error("entity '{}': component '{}' is not registered and was not cloned",
                           from.path(), c->typeName());
                // With asserts disabled the clone carries on without this component, and remap has
                // no entry for it.
                continue;
            }
            copy->entity_ = &e;
            copy->enabled_ = c->enabled_;
            remap.emplace(c.get(), copy.get());
            pairs.emplace_back(c.get(), copy.get());
            e.components_.push_back(std::move(copy));
        }
        e.forgetLookups();
        for (const Entity* child : from.children_)
            if (!child->isDestroying()) self(self, *child, &e);
        return e;
    };
    Entity& root = cloneNode(cloneNode, src, parent);
    remap.seal();
    for (auto [from, to] : pairs) {
        if (const ComponentType* t = ComponentRegistry::find(from->typeName()))
            t->copy(*from, *to, remap);
    }
    // Hands the grown buffers back for the next clone; their old contents stay until the clear at
    // the top.
    remap.swap(cloneRemap_);
    pairs.swap(clonePairs_);
    return root;
}

void World::goLive(Entity& root) {
    auto mark = [&](auto& self, Entity& e) -> void {
        e.live_ = true;
        e.prototype_ = false;
        e.listIndex_ = entities_.size();
        entities_.push_back(&e);
        for (auto& c : e.components_) {
            c->sequence_ = nextSequence_++;
        }
        for (Entity* child : e.children_) self(self, *child);
    };
    mark(mark, root);
    if (!root.parent_) roots_.push_back(&root);
    root.refreshActive(root.parent_ ? root.parent_->activeInHierarchy_ : true);
    if (root.parent_ && root.parent_->isDestroying()) destroy(root);
}

Entity& World::instantiate(const Entity& original, Entity* parent) {
    assert((!parent || !parent->prototype_) && "a live entity cannot be a child of a prototype");
    Entity& e = cloneTree(original, parent, false);
    goLive(e);
    return e;
}

Entity& World::instantiate(const Entity& original, const glm::vec3& position,
                           const glm::quat& rotation, Entity* parent) {
    Entity& e = cloneTree(original, parent, false);
    // Placed after the parent is linked but before goLive, so code run by activation already sees
    // the final position and rotation.
    e.transform_.setPosition(position);
    e.transform_.setRotation(rotation);
    goLive(e);
    return e;
}

Entity* World::instantiate(std::string_view templatePath, Entity* parent) {
    const Entity* proto = templates_->get(templatePath);
    return proto ? &instantiate(*proto, parent) : nullptr;
}

void World::componentAttached(Component& c) {
    c.sequence_ = nextSequence_++;
    if (c.entity_->activeInHierarchy_) enableComponent(c);
}

// Brings a component up in the order awake, onEnable and, later from the queue, start. awake runs
// once, even when the component itself is disabled, provided its entity was active when this was
// called.
void World::enableComponent(Component& c) {
    if (c.isDestroying()) return;
    if (!c.awoken_) {
        // Set before the call, so awake cannot be entered a second time if it leads back here.
        c.awoken_ = true;
        c.awake();
    }
    // Checked after awake because awake may have destroyed, disabled or already enabled this
    // component.
    if (c.isDestroying() || c.running_ || !c.enabled_ || !c.entity_->activeInHierarchy_) return;
    c.running_ = true;
    joinPhases(c);
    c.onEnable();
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

// started_ is left set, so enabling again rejoins the phases directly and does not call start a
// second time.
void World::disableComponent(Component& c) {
    if (!c.running_) return;
    c.running_ = false;
    leavePhases(c);
    c.onDisable();
}

// ---------------------------------------------------------------------------- destruction

void World::destroy(Entity& e) {
    if (e.isDestroying()) return;
    if (e.prototype_) {
        Log::error("entity '{}' is a template prototype and cannot be destroyed", e.path());
        return;
    }
    e.markDestroying();
    destroyQueue_.push_back(&e);
}

void World::destroy(Component& c) {
    if (c.isDestroying()) return;
    if (c.entity_->prototype_) return;
    c.retire();
    c.entity_->forgetLookups();
    destroyQueue_.push_back(&c);
}

void World::destroy(Entity& e, float delay) {
    if (delay <= 0.0f) {
        destroy(e);
        return;
    }
    // The due moment is in scaled game time: with timeScale 0.5, a delay of 2 takes 4 real
    // seconds. It is checked once per frame, after the late phases.
    delayedDestroy_.emplace_back(Ref<Entity>(e), time_.time + delay);
}

// The flags are cleared before each callback, so a component queued both by itself and through its
// entity gets onDisable and onDestroy once. One that was never awake gets neither.
void World::teardown(Component& c) {
    stopAllRoutines(c);
    if (c.running_) {
        c.running_ = false;
        leavePhases(c);
        c.onDisable();
    }
    if (c.awoken_) {
        c.awoken_ = false;
        c.onDestroy();
    }
}

void World::teardown(Entity& e) {
    // Indexed loops that read size() again each time, because a callback may add components or
    // children.
    for (std::size_t i = 0; i < e.components_.size(); ++i) teardown(*e.components_[i]);
    for (std::size_t i = 0; i < e.children_.size(); ++i) teardown(*e.children_[i]);
    e.activeInHierarchy_ = false;
}

void World::free(Entity& e) {
    for (Entity* child : e.children_) free(*child);
    e.children_.clear();
    if (e.listIndex_ < entities_.size()) {
        assert(entities_[e.listIndex_] == &e && "an entity's place in the live list is kept");
        entities_[e.listIndex_] = nullptr;
        ++entityHoles_;
    }
    const std::size_t index = e.ownedIndex_;
    if (index + 1 != owned_.size()) {
        owned_[index] = std::move(owned_.back());
        owned_[index]->ownedIndex_ = index;
    }
    owned_.pop_back();
}

void World::flushDestroyed() {
    if (destroyQueue_.empty()) return;
    // Callbacks first, while everything is still in memory; they may destroy more.
    bool entityDies = false;
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = destroyQueue_[i];
        if (auto* e = dynamic_cast<Entity*>(o)) {
            entityDies = true;
            teardown(*e);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            teardown(*c);
        }
    }
    auto dying = [](const auto* o) { return o->isDestroying(); };
    // Only a dying entity takes entities (its own, its children) out of the lists.
    if (entityDies) std::erase_if(roots_, dying);
    for (auto& list : phaseLists_) {
        std::erase_if(list, [](Component* c) {
            if (!c->isDestroying()) return false;
            c->inPhases_ = false;
            return true;
        });
    }
    std::erase_if(startQueue_, dying);
    std::vector<Object*> queue;
    queue.swap(destroyQueue_);
    // Sort the queue by kind before freeing anything: a freed component must not be looked at.
    std::vector<Entity*>& entities = dyingEntities_;
    entities.clear();
    for (Object* o : queue) {
        if (auto* e = dynamic_cast<Entity*>(o)) {
            entities.push_back(e);
            continue;
        }
        auto* c = static_cast<Component*>(o);
        Entity* owner = c->entity_;
        if (owner->isDestroying()) continue; // freed with its entity
        // Erasing frees the component, so its entity is taken first.
        std::erase_if(owner->components_, [c](const auto& p) { return p.get() == c; });
        owner->forgetLookups();
    }
    // A child whose parent also dies is freed with the parent; decide before freeing any.
    std::erase_if(entities,
                  [](const Entity* e) { return e->parent_ && e->parent_->isDestroying(); });
    for (Entity* e : entities) {
        if (e->parent_) std::erase(e->parent_->children_, e);
        free(*e);
    }
    entities.clear();
    queue.clear();
    if (destroyQueue_.capacity() < queue.capacity()) destroyQueue_.swap(queue);
    if (entityHoles_ * 2 > entities_.size()) {
        std::erase(entities_, nullptr);
        for (std::size_t i = 0; i < entities_.size(); ++i) entities_[i]->listIndex_ = i;
        entityHoles_ = 0;
    }
}

// --------------------------------------------------------------------------------- finds

Entity* World::findWithTag(std::string_view tag) const {
    for (Entity* e : entities_)
        if (e && !e->isDestroying() && e->activeInHierarchy_ && e->tag_ == tag) return e;
    return nullptr;
}

std::vector<Entity*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    for (Entity* e : entities_)
        if (e && !e->isDestroying() && e->activeInHierarchy_ && e->tag_ == tag) out.push_back(e);
    return out;
}

Entity* World::findByName(std::string_view name, bool includeInactive) const {
    for (Entity* e : entities_)
        if (e && !e->isDestroying() && (includeInactive || e->activeInHierarchy_) &&
            e->name_ == name)
            return e;
    return nullptr;
}

// -------------------------------------------------------------------------------- scenes

void World::loadScene(std::string_view name) { pendingScene_ = std::string(name); }

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::error("scene build position {} is outside the build list ({} scenes)", buildIndex,
                   buildList_.size());
        return;
    }
    loadScene(buildList_[static_cast<std::size_t>(buildIndex)]);
}

// Gives -1 for a scene that is not in the build list; a name listed twice gives its first
// position.
int World::sceneBuildIndex() const {
    auto it = std::find(buildList_.begin(), buildList_.end(), sceneName_);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

void World::onSceneLoaded(const RefBase& owner, std::function<void(const std::string&)> fn) {
    // Whether there was an owner is stored now, because later an empty reference alone could not
    // tell a listener without an owner from one whose owner has died.
    sceneListeners_.push_back({owner, owner.id().index != 0, std::move(fn)});
}

void World::performSceneLoad() {
    // The request is cleared first, so a loadScene call made by a callback during this load is
    // kept for the end of the next frame.
    const std::string name = std::exchange(pendingScene_, {});
    const std::vector<Entity*>* prototypes = templates_->scene(name);
    if (!prototypes) {
        Log::error("scene '{}' could not be loaded; staying in '{}'", name, sceneName_);
        // Nothing has been destroyed yet, so a failed load leaves the current scene as it was.
        return;
    }
    for (Entity* root : std::vector<Entity*>(roots_))
        if (!root->survives_) destroy(*root);
    // The old scene is fully torn down before the new one is created, and sceneName_ is set in
    // between, so the new components already read the new name.
    flushDestroyed();
    sceneName_ = name;
    for (const Entity* proto : *prototypes) instantiate(*proto);
    std::erase_if(sceneListeners_, [](const SceneListener& l) { return l.hasOwner && !l.owner; });
    // Listeners added by a listener sit beyond n and first hear of the next load.
    const std::size_t n = sceneListeners_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Checked again for each call, since an earlier listener may have destroyed this one's
        // owner.
        if (sceneListeners_[i].hasOwner && !sceneListeners_[i].owner) continue;
        auto fn = sceneListeners_[i].fn; // a listener may subscribe more
        fn(sceneName_);
    }
}

// ------------------------------------------------------------------------ scheduled calls

void World::schedule(Component& owner, std::string_view name, double delay, double rate,
                     std::function<void()> fn) {
    if (rate < 0.0) Log::warn("'{}' repeats with a rate of zero or less; it runs once", name);
    Scheduled s;
    s.owner = Ref<Component>(owner);
    s.name = std::string(name);
    // A negative delay is due at once. The time is in scaled game seconds.
    s.due = time_.time + std::max(0.0, delay);
    s.rate = std::max(0.0, rate);
    s.fn = std::move(fn);
    scheduled_.push_back(std::move(s));
}

void World::cancelScheduled(const Component& owner, std::string_view name) {
    // Entries are only marked, not erased, because the call may come from inside runScheduled,
    // which holds a reference into the deque.
    for (Scheduled& s : scheduled_)
        if (s.owner.id() == owner.id() && s.name == name) s.dead = true;
}

void World::cancelAllScheduled(const Component& owner) {
    for (Scheduled& s : scheduled_)
        if (s.owner.id() == owner.id()) s.dead = true;
}

bool World::isScheduled(const Component& owner, std::string_view name) const {
    for (const Scheduled& s : scheduled_)
        if (!s.dead && s.owner.id() == owner.id() && s.name == name) return true;
    return false;
}

bool World::hasScheduled(const Component& owner) const {
    for (const Scheduled& s : scheduled_)
        if (!s.dead && s.owner.id() == owner.id()) return true;
    return false;
}

void World::runScheduled() {
    // Calls scheduled while this runs lie beyond n and wait for the next frame, even with no
    // delay.
    const std::size_t n = scheduled_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Scheduled& s = scheduled_[i];
        // Catch-up is bounded so a tiny rate cannot stall a frame.
        for (int runs = 0; runs < 16 && !s.dead && time_.reached(s.due); ++runs) {
            Component* owner = s.owner.get();
            if (!owner) {
                s.dead = true;
                break;
            }
            if (s.rate > 0.0)
                s.due += s.rate;
            else
                s.dead = true;
            if (s.fn)
                s.fn();
            else
                owner->onMessage(s.name, {});
        }
        if (!s.dead && !s.owner) s.dead = true;
    }
    while (!scheduled_.empty() && scheduled_.front().dead) scheduled_.pop_front();
    // Dead entries behind a live front one are swept only once the queue passes 64, which spares
    // short queues the shifting.
    if (scheduled_.size() > 64)
        std::erase_if(scheduled_, [](const Scheduled& s) { return s.dead; });
}

// ------------------------------------------------------------------------------ routines

namespace {

// Room for half again of what a list holds, once less than a quarter is left: a list that
// stays the same size is not grown again.
template <class V>
void roomAhead(V& list, std::size_t held) {
    if (list.capacity() - list.size() < held / 4) list.reserve(list.size() + held / 2);
}

} // namespace

void World::growAhead() {
    ObjectPool::growAhead();
    ObjectTable::growAhead();
    const std::size_t live = entities_.size();
    roomAhead(owned_, owned_.size());
    roomAhead(entities_, live);
    roomAhead(roots_, roots_.size());
    for (auto& list : phaseLists_) roomAhead(list, list.size());
    // Emptied every frame: sized by what could be born or die in one.
    roomAhead(startQueue_, live);
    roomAhead(destroyQueue_, live);
    roomAhead(dyingEntities_, live);
    roomAhead(delayedDestroy_, live);
    for (System* s : serviceOrder_) s->growAhead();
}

void World::reserveRoutines(std::size_t count) {
    routines_.reserve(routines_.size() + count);
    Routine::reserveFrames(count);
}

// Runs the routine at once up to its first real wait, and returns 0 if it could not start. A
// routine that finishes straight away still returns its id.
RoutineId World::startRoutine(Component& owner, Routine routine) {
    if (!routine) return 0;
    if (!owner.entity_->activeInHierarchy_ || owner.isDestroying()) {
        Log::warn("entity '{}': a routine cannot start while the entity is inactive",
                  owner.entity_->path());
        return 0;
    }
    RoutineEntry entry;
    entry.owner = Ref<Component>(owner);
    entry.id = nextRoutineId_++;
    // Skips 0 when the counter wraps, as 0 means no routine.
    if (nextRoutineId_ == 0) nextRoutineId_ = 1;
    entry.root = entry.current = routine.release();
    routines_.push_back(std::move(entry));
    const RoutineId id = routines_.back().id;
    resumeRoutine(routines_.size() - 1);
    return id;
}

// Resumes the innermost frame and keeps going while control passes between parent and child. If A
// awaits B and B never waits, then A suspends, B runs and is freed, and A continues, all in this
// one call. It takes an index because the resumed code may start routines and move the vector.
void World::resumeRoutine(std::size_t index) {
    for (;;) {
        Routine::Handle h = routines_[index].current;
        routines_[index].running = true;
        routines_[index].lastFrame = time_.frameCount;
        h.resume();
        RoutineEntry& e = routines_[index]; // the vector may have grown
        e.running = false;
        // The routine was stopped by its own code while running; destroyRoutine only marked it
        // then, and its frames are freed now that it is suspended.
        if (e.dead) {
            destroyRoutine(e);
            return;
        }
        auto& promise = h.promise();
        if (h.done()) {
            // Read before h.destroy(), which frees the promise along with the frame.
            Routine::Handle parent = promise.parent;
            h.destroy();
            if (!parent) {
                e.root = e.current = {};
                e.dead = true;
                return;
            }
            // The parent must not keep a handle to the frame just freed.
            parent.promise().child = {};
            e.current = parent;
            continue;
        }
        if (promise.wait.kind == RoutineWait::Kind::Child) {
            e.current = promise.child;
            continue;
        }
        return;
    }
}

void World::destroyRoutine(RoutineEntry& e) {
    e.dead = true;
    // Destroying a coroutine that is not suspended is undefined behaviour, so resumeRoutine does
    // it after control returns.
    if (e.running) return; // finished once it suspends
    Routine::Handle h = e.current;
    // Frees from the innermost frame outwards. The handles are cleared afterwards, so a second
    // call finds nothing left to free.
    while (h) {
        Routine::Handle parent = h.promise().parent;
        h.destroy();
        h = parent;
    }
    e.root = e.current = {};
}

void World::stopRoutine(const Component& owner, RoutineId id) {
    for (RoutineEntry& e : routines_)
        if (e.id == id && e.owner.id() == owner.id() && !e.dead) destroyRoutine(e);
}

void World::stopAllRoutines(const Component& owner) {
    for (RoutineEntry& e : routines_)
        if (!e.dead && e.owner.id() == owner.id()) destroyRoutine(e);
}

std::size_t World::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e.dead; }));
}

void World::runRoutines() {
    // Routines started during this pass have already run their first stretch in startRoutine and
    // need no visit now.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (e.dead) continue;
        if (!e.owner) {
            destroyRoutine(e);
            continue;
        }
        // Skips a routine already resumed this frame, for example one started from update(), so
        // its next stretch comes in the next frame at the earliest.
        if (e.lastFrame == time_.frameCount) continue;
        RoutineWait& w = e.current.promise().wait;
        bool ready = false;
        switch (w.kind) {
        case RoutineWait::Kind::GameSeconds:
            ready = time_.reached(w.until);
            break;
        case RoutineWait::Kind::RealSeconds:
            ready = time_.realReached(w.until);
            break;
        case RoutineWait::Kind::Frame:
            ready = time_.frameCount > w.frame;
            break;
        case RoutineWait::Kind::Until:
            if (w.condition) {
                // The condition may stop this routine (and free its frame) while it runs.
                std::function<bool()> condition = std::move(w.condition);
                ready = condition();
                // From here on the entry is looked up by index, since the condition may have
                // started routines and moved the vector. If the routine lives on, the condition is
                // put back to be asked again next frame.
                if (routines_[i].dead) continue;
                routines_[i].current.promise().wait.condition = std::move(condition);
            } else {
                ready = true;
            }
            break;
        case RoutineWait::Kind::None:
            ready = true;
            break;
        case RoutineWait::Kind::Child:
            ready = false;
            break;
        }
        if (ready) resumeRoutine(i);
    }
    // The one place where single entries leave the vector, so indices held by resumeRoutine stay
    // valid while routines run.
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.dead && !e.running; });
}

// ------------------------------------------------------------------------------ services

std::vector<System*> World::sortedServices() const {
    std::vector<System*> out;
    for (const auto& [type, s] : services_) out.push_back(s.get());
    std::stable_sort(out.begin(), out.end(),
                     [](const System* a, const System* b) { return a->order() < b->order(); });
    return out;
}

} // namespace platform
