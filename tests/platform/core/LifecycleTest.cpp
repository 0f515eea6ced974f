#include "platform/core/TestComponents.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

using namespace platform;
using coretest::journal;
using coretest::Recorder;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    // The label is set after addComponent, so the attach hooks are journaled under the default "r"
    // and then wiped here, together with everything journaled earlier. A test that builds several
    // objects with this starts with an empty journal.
    Recorder& make(const std::string& label, Entity* parent = nullptr) {
        Entity& e = world.createEntity(label, parent);
        auto& r = e.addComponent<Recorder>();
        r.label = label;
        journal().clear();
        return r;
    }
    // GoogleTest builds a new fixture for each test, so entities do not carry over. The journal is
    // static and would, which is why SetUp clears it.
    World world;
};

TEST_F(LifecycleTest, HooksRunInOrderAndMidFrameObjectsStartBeforeTheirFirstStep) {
    Entity& e = world.createEntity("a");
    Recorder& a = e.addComponent<Recorder>();
    a.label = "a";
    // Awake and enable ran at attach time with the default label.
    EXPECT_EQ(journal(), (std::vector<std::string>{"r:awake", "r:enable"}));
    journal().clear();

    a.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        Recorder& b = world.createEntity("b").addComponent<Recorder>();
        b.label = "b";
    };
    world.step(0.016f);
    // b is born inside a's update, so its awake and enable run there and then, still labelled "r"
    // because the label is assigned afterwards. It gets no update or late in this frame, since it
    // has not started yet.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"a:start", "a:update", "r:awake", "r:enable", "a:late"}));
    journal().clear();
    world.step(0.016f);
    // The postponed start of b comes before the first update of the frame, even though a is older
    // and updates first.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"b:start", "a:update", "b:update", "a:late", "b:late"}));
    journal().clear();
    world.destroy(e);
    EXPECT_TRUE(journal().empty()) << "teardown waits for the end of the frame";
    world.step(0.016f);
    // a was destroyed between frames, so it gets neither update nor late in this one. Its disable
    // and destroy hooks come after the last late hook.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"b:update", "b:late", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, ActivationCascadesAndInactiveEntitiesAwakeOnFirstActivation) {
    Entity& parent = world.createEntity("parent");
    Entity& child = world.createEntity("child", &parent);
    parent.setActive(false);
    // activeInHierarchy() takes the parents into account, while activeSelf() reports the entity's
    // own flag, which the parent's switch leaves alone.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    journal().clear();
    // Attaching below an inactive parent postpones awake as well as enable; both then run, in that
    // order, when the parent is switched on.
    auto& r = child.addComponent<Recorder>();
    EXPECT_TRUE(journal().empty()) << "no hooks while the parent is inactive";
    parent.setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"r:awake", "r:enable"}));
    EXPECT_TRUE(r.isActiveAndEnabled());
    parent.setActive(false);
    // Only the last line is compared, since the awake and enable lines are still in the journal.
    EXPECT_EQ(journal().back(), "r:disable");
}

TEST_F(LifecycleTest, DeactivationStopsRoutinesButNotScheduledCalls) {
    Recorder& r = make("r");
    int routineTicks = 0, calls = 0;
    // The lambda captures nothing and takes the counter as a parameter. Parameters are kept in the
    // coroutine frame, whereas captures would live in the temporary closure, which is gone after
    // this statement while the routine still runs.
    r.startRoutine([](int& ticks) -> Routine {
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    }(routineTicks));
    r.invoke("Later", 0.05f, [&] { ++calls; });
    world.step(0.02f);
    // startRoutine already ran the body to its first wait, so the first step resumes it once and
    // gives one tick.
    EXPECT_EQ(routineTicks, 1);
    r.entity().setActive(false);
    // The routine is dropped inside setActive, without waiting for a step.
    EXPECT_EQ(world.routineCount(), 0u);
    // The call was due at 0.05 s and 0.02 s have passed, so it falls due at 0.06 s, the second
    // step of this loop. The remaining steps show that it runs once only.
    for (int i = 0; i < 5; ++i) world.step(0.02f);
    EXPECT_EQ(routineTicks, 1);
    EXPECT_EQ(calls, 1) << "scheduled calls outlive deactivation";
}

TEST_F(LifecycleTest, DestructionEmptiesReferencesAtOnceAndFreesAtFrameEnd) {
    Recorder& r = make("victim");
    Entity& child = world.createEntity("child", &r.entity());
    Ref<Entity> entityRef(r.entity());
    Ref<Recorder> componentRef(r);
    Ref<Entity> childRef(child);
    int calls = 0, ticks = 0;
    // With no delay this call is due in the very next step, so it would run there if destroying
    // its owner did not cancel it.
    r.invoke("Boom", 0.0f, [&] { ++calls; });
    r.startRoutine([](int& t) -> Routine {
        for (;;) {
            co_await nextFrame();
            ++t;
        }
    }(ticks));
    // Taken after the whole tree exists, so the later drop counts only what the destruction frees.
    const auto liveBefore = ObjectTable::liveCount();

    world.destroy(r.entity());
    EXPECT_FALSE(entityRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(ObjectTable::liveCount(), liveBefore) << "memory stays until the frame ends";
    world.step(0.02f);
    // The three are the victim entity, its Recorder and the child entity.
    EXPECT_EQ(ObjectTable::liveCount(), liveBefore - 3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(world.routineCount(), 0u);
    EXPECT_EQ(world.findByName("victim", true), nullptr);
}

TEST_F(LifecycleTest, DestroyedSlotIsReusedWithoutReviving) {
    Entity& a = world.createEntity("a");
    Ref<Entity> old(a);
    world.destroy(a);
    // A step of zero length still finishes the frame, so a is really freed and its slot is
    // available before b is created.
    world.step(0.0f);
    Entity& b = world.createEntity("b");
    // The old reference has to stay empty even when b occupies the same slot, so a slot number
    // alone cannot identify an object.
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<Entity>(b));
}

TEST_F(LifecycleTest, RefsResolveTheSameAfterTheTableReservesRoom) {
    Entity& kept = world.createEntity("kept");
    Entity& gone = world.createEntity("gone");
    Ref<Entity> keptRef(kept), goneRef(gone);
    world.destroy(gone);
    world.step(0.0f);
    // Far beyond the table's capacity: its storage moves.
    ObjectTable::reserve(100000);
    // A reference that remembered an address inside the table's storage would dangle after the
    // move. Both a live and a dead target are checked, because the move must preserve either
    // state.
    EXPECT_EQ(keptRef.get(), &kept);
    EXPECT_FALSE(goneRef);
}

TEST_F(LifecycleTest, TimeScaleZeroFreezesGameClockButNotRealWaits) {
    Recorder& r = make("r");
    bool gameWaitDone = false, realWaitDone = false;
    int calls = 0;
    r.startRoutine([](bool& done) -> Routine {
        co_await waitSeconds(0.5);
        done = true;
    }(gameWaitDone));
    r.startRoutine([](bool& done) -> Routine {
        co_await waitRealSeconds(0.5);
        done = true;
    }(realWaitDone));
    r.invoke("Tick", 0.5f, [&] { ++calls; });
    world.time().timeScale = 0.0f;
    // Sixty steps make one real second, twice what either wait asks for, so only the frozen game
    // clock can hold back the waits that did not finish.
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60.0f);
    EXPECT_DOUBLE_EQ(world.time().time, 0.0);
    EXPECT_EQ(r.fixedSteps, 0);
    EXPECT_FALSE(gameWaitDone);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(realWaitDone);
    world.time().timeScale = 1.0f;
    // Thirty steps would make exactly 0.5 s; the extra one keeps rounding in the summed frame
    // times from leaving the clock just short.
    for (int i = 0; i < 31; ++i) world.step(1.0f / 60.0f);
    EXPECT_TRUE(gameWaitDone);
    EXPECT_EQ(calls, 1);
}

TEST_F(LifecycleTest, PhysicsStepsAreFixedAndAccumulated) {
    struct Case {
        std::vector<float> frames;
        int steps;
    };
    // The counts fit a physics step of 0.02 s: 0.1 s gives five, three frames of 0.01 s give one
    // with 0.01 s left over, and 1.0 s would give fifty but stops at ten.
    const Case cases[] = {
        {{0.1f}, 5},                // one long frame catches up
        {{0.01f, 0.01f, 0.01f}, 1}, // short frames accumulate
        {{1.0f}, 10},               // capped: the rest is dropped
        {{0.0f}, 0},
    };
    for (const Case& c : cases) {
        // Each case needs its own World, or time left over from the previous case would add to its
        // first frame.
        World w;
        Entity& e = w.createEntity("e");
        auto& r = e.addComponent<Recorder>();
        for (float f : c.frames) w.step(f);
        EXPECT_EQ(r.fixedSteps, c.steps) << "first frame " << c.frames[0];
    }
}

TEST_F(LifecycleTest, ScheduledCallsRepeatCancelAndCallByName) {
    Recorder& r = make("r");
    int repeats = 0;
    // First due at 0.1 s and every 0.1 s after that, so five steps of 0.1 s give five calls.
    r.invokeRepeating("Rep", 0.1f, 0.1f, [&] { ++repeats; });
    r.invoke("Hit", 0.05f); // no function: the name goes to onMessage
    EXPECT_TRUE(r.isInvoking("Rep"));
    for (int i = 0; i < 5; ++i) world.step(0.1f); // t = 0.5
    EXPECT_EQ(repeats, 5);
    EXPECT_EQ(r.hits, 0) << "an empty argument reads as 0";
    // A single call leaves the schedule once it has run. This is what shows that "Hit" was
    // handled, as adding 0 leaves hits unchanged.
    EXPECT_FALSE(r.isInvoking("Hit"));
    r.cancelInvoke("Rep");
    EXPECT_FALSE(r.isInvoking("Rep"));
    world.step(0.5f);
    EXPECT_EQ(repeats, 5);
    r.invoke("A", 1.0f, [] {});
    r.invoke("B", 1.0f, [] {});
    // Without a name, everything this component has scheduled is cancelled.
    r.cancelInvoke();
    EXPECT_FALSE(r.isInvoking());
}

TEST_F(LifecycleTest, RoutinesWaitForConditionsAndChildRoutines) {
    Recorder& r = make("r");
    bool flag = false;
    std::vector<std::string> steps;
    auto child = [](std::vector<std::string>& s) -> Routine {
        s.push_back("child-begin");
        co_await nextFrame();
        s.push_back("child-end");
    };
    r.startRoutine([](std::vector<std::string>& s, bool& f, auto child) -> Routine {
        s.push_back("begin");
        // The condition is asked again in each step. It may hold a reference to f because the
        // referenced flag is a local of the test and outlives the routine.
        co_await waitUntil([&f] { return f; });
        s.push_back("flag");
        co_await child(s);
        s.push_back("after-child");
    }(steps, flag, child));
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"})) << "runs at once to its first wait";
    world.step(0.02f);
    EXPECT_EQ(steps.size(), 1u);
    flag = true;
    world.step(0.02f);
    // One step carries the routine through the satisfied wait and into the child, which runs at
    // once up to its own first wait.
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "flag", "child-begin"}));
    world.step(0.02f);
    // When the child ends, its parent goes on in the same step rather than a frame later.
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "flag", "child-begin", "child-end",
                                               "after-child"}));
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(LifecycleTest, RoutineMayStopItselfAndDeactivateItsEntity) {
    Recorder& r = make("r");
    int after = 0;
    r.startRoutine([](Recorder& self, int& a) -> Routine {
        // This wait moves the deactivation into world.step(), so the routine is removed while the
        // world is resuming it and not while startRoutine is still running.
        co_await nextFrame();
        self.entity().setActive(false);
        ++a; // runs on to the next wait, then the routine is gone
        co_await nextFrame();
        ++a;
    }(r, after));
    world.step(0.02f);
    world.step(0.02f);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(LifecycleTest, NamedMessagesReachOnlyActiveEntitiesAndNeedNoReceiver) {
    Recorder& r = make("r");
    Entity& plain = world.createEntity("plain");
    EXPECT_TRUE(r.entity().sendMessage("Hit", 3));
    EXPECT_EQ(r.hits, 3);
    EXPECT_FALSE(plain.sendMessage("Hit", 3)) << "no receiver is not an error";
    // Recorder's onMessage returns false for names other than "Hit", and sendMessage passes that
    // on as "nobody answered".
    EXPECT_FALSE(r.entity().sendMessage("Unknown"));
    r.entity().setActive(false);
    EXPECT_FALSE(r.entity().sendMessage("Hit", 5));
    EXPECT_EQ(r.hits, 3);
    r.entity().setActive(true);
    r.setEnabled(false);
    EXPECT_TRUE(r.entity().sendMessage("Hit", 1.6f)) << "disabled components still answer";
    // 1.6 is read as 2, which gives 3 + 2 = 5; cutting off the fraction would have given 4.
    EXPECT_EQ(r.hits, 5);
}

TEST_F(LifecycleTest, OutsideWorkRunsAtTheStartOfTheNextFrame) {
    Recorder& r = make("r");
    std::vector<std::string> order;
    r.onUpdate = [&](Recorder&) { order.push_back("update"); };
    // Posted work is only queued here. The next step runs it ahead of the update pass, so updates
    // already see its effects.
    world.post([&] { order.push_back("posted"); });
    EXPECT_TRUE(order.empty());
    world.step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "update"}));
}

} // namespace

namespace {

TEST_F(LifecycleTest, FindsFollowTheComponentListAsItChanges) {
    Entity& e = world.createEntity("e");
    // Asked before it exists, so a remembered "none" must give way.
    EXPECT_EQ(e.getComponent<coretest::Linker>(), nullptr);
    auto& first = e.addComponent<Recorder>();
    auto& second = e.addComponent<Recorder>();
    auto& linker = e.addComponent<coretest::Linker>();
    EXPECT_EQ(e.getComponent<coretest::Linker>(), &linker);
    EXPECT_EQ(e.getComponent<Recorder>(), &first);
    EXPECT_EQ(e.getComponent<Component>(), &first) << "a base finds the first of any kind";
    // From here on finds must skip a component that is still in memory until the frame ends. The
    // checks after the step repeat the question once it is really gone.
    world.destroy(first);
    EXPECT_EQ(e.getComponent<Recorder>(), &second) << "the next one, at once";
    world.step(0.02f);
    EXPECT_EQ(e.getComponent<Recorder>(), &second);
    EXPECT_EQ(e.getComponent<Component>(), &second);
    Entity& clone = world.instantiate(e);
    // The original has answered this query before, so an answer remembered there must not be
    // carried into the copy.
    EXPECT_NE(clone.getComponent<Recorder>(), &second) << "a clone finds its own";
    EXPECT_EQ(&clone.getComponent<coretest::Linker>()->entity(), &clone);
}

// Finds walk the live entities in creation order; deaths (an entity, a whole subtree) take
// them out, however many rounds of deaths and births come in between.
TEST_F(LifecycleTest, FindsKeepCreationOrderThroughRoundsOfDeathsAndBirths) {
    std::vector<std::string> alive;
    int next = 0;
    auto born = [&](Entity* parent) -> Entity& {
        const std::string name = "e" + std::to_string(next++);
        Entity& e = world.createEntity(name, parent);
        e.setTag("Marked");
        alive.push_back(name);
        return e;
    };
    auto expectFinds = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<std::string> found;
        for (Entity* e : world.findAllWithTag("Marked")) found.push_back(e->name());
        EXPECT_EQ(found, alive);
        EXPECT_EQ(world.entityCount(), alive.size());
        ASSERT_FALSE(alive.empty());
        EXPECT_EQ(world.findWithTag("Marked")->name(), alive.front());
        EXPECT_NE(world.findByName(alive.back()), nullptr);
    };
    std::vector<Entity*> roots;
    for (int i = 0; i < 8; ++i) {
        Entity& r = born(nullptr);
        born(&r); // a child, which dies with its parent
        roots.push_back(&r);
    }
    expectFinds("at first");
    for (int round = 0; round < 4; ++round) {
        // The older half goes, parents with their children, one at a time and together.
        const std::size_t n = roots.size() / 2;
        std::string lastDead;
        for (std::size_t i = 0; i < n; ++i) {
            const std::string parent = roots[i]->name();
            const std::string child = roots[i]->children().front()->name();
            std::erase(alive, parent);
            std::erase(alive, child);
            lastDead = child;
            world.destroy(*roots[i]);
            if (i == 0) world.step(0.0f);
        }
        roots.erase(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(n));
        world.step(0.0f);
        EXPECT_EQ(world.findByName(lastDead, true), nullptr);
        expectFinds("after the deaths");
        for (std::size_t i = 0; i < n + 1; ++i) {
            Entity& r = born(nullptr);
            born(&r);
            roots.push_back(&r);
        }
        expectFinds("after the births");
    }
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheEntity) {
    Recorder& r = make("r");
    Entity& e = r.entity();
    auto& other = e.addComponent<coretest::Linker>();
    journal().clear();
    world.destroy(r);
    EXPECT_EQ(e.getComponent<Recorder>(), nullptr) << "gone from finds at once";
    world.step(0.02f);
    // Nothing was journaled by the destroy call itself; both hooks run in the step, disable before
    // destroy.
    EXPECT_EQ(journal(), (std::vector<std::string>{"r:disable", "r:destroy"}));
    EXPECT_EQ(e.componentCount(), 1u);
    EXPECT_EQ(e.getComponent<coretest::Linker>(), &other);
}

} // namespace

namespace {

TEST_F(LifecycleTest, AChildGivenToADyingParentDiesWithIt) {
    const auto before = ObjectTable::liveCount();
    Entity& parent = world.createEntity("parent");
    Entity& mover = world.createEntity("mover");
    world.destroy(parent);
    // A dying parent can gain children in two ways, by creation below it and by setParent; either
    // way the child's references read empty at once.
    Entity& born = world.createEntity("born", &parent);
    mover.setParent(&parent);
    Ref<Entity> bornRef(born), moverRef(mover);
    EXPECT_FALSE(bornRef);
    EXPECT_FALSE(moverRef);
    world.step(0.02f);
    // A second step gives an object freed twice or forgotten by the first one a chance to show up
    // in the count.
    world.step(0.02f);
    EXPECT_EQ(ObjectTable::liveCount(), before) << "freed once each, nothing left behind";
}

TEST_F(LifecycleTest, AnEnableHookThatDeactivatesItsEntityKeepsTheChildrenOff) {
    // Switches its own entity off from within the activation that is still working its way down to
    // the children. The base hook runs first, so the enable is journaled.
    struct Shy : Recorder {
        void onEnable() override {
            Recorder::onEnable();
            entity().setActive(false);
        }
    };
    Entity& parent = world.createEntity("parent");
    parent.setActive(false);
    Entity& child = world.createEntity("child", &parent);
    auto& childRec = child.addComponent<Recorder>();
    childRec.label = "child";
    // Attached while the parent is inactive, so the hook does not fire until the setActive(true)
    // below.
    parent.addComponent<Shy>();
    parent.setActive(true);
    EXPECT_FALSE(parent.activeInHierarchy());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(childRec.isActiveAndEnabled());
    world.step(0.02f);
    for (const std::string& line : journal()) EXPECT_NE(line, "child:update");
}

} // namespace

TEST_F(LifecycleTest, APassReachesComponentsSwitchedOnAfterItsCursorInCreationOrder) {
    Recorder& a = make("a");
    Recorder& b = make("b");
    Recorder& c = make("c");
    Recorder& d = make("d");
    // Without this frame the start hooks would show up in the journals compared below.
    world.step(0.016f); // all started
    c.entity().setActive(false);
    d.entity().setActive(false);
    journal().clear();
    // a switches on d (after it) and turns b (after it) off; d then switches c back on, which
    // sits before d: c waits for the next frame, d runs in this one.
    a.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        d.entity().setActive(true);
        b.setEnabled(false);
    };
    d.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        c.entity().setActive(true);
    };
    world.step(0.016f);
    // b is off before the pass gets to it, so it has no update. c missed the update pass but has a
    // late hook, because the late pass is a separate walk that begins after c was switched on.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:update", "d:enable", "b:disable", "d:update",
                                                   "c:enable", "a:late", "c:late", "d:late"}));
    journal().clear();
    // A component that switches itself off mid-pass does not make the pass skip its neighbour.
    a.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        self.setEnabled(false);
    };
    world.step(0.016f);
    // b is still disabled from the frame before, and a is off by the time the late pass begins, so
    // neither has a late line.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:update", "a:disable", "c:update", "d:update",
                                                   "c:late", "d:late"}));
}
