#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

#include "CasePrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace platform;

namespace {

using testcases::PrintTo;

// Angle about z in degrees, in [0, 360).
float zAngle(const Entity& e) {
    // For a turn about z alone, z and w are the sine and cosine of half the angle, so doubling the
    // arctangent gives the angle back. A rotation with any x or y part would give a wrong reading.
    // The sum can be negative, so -60 is returned as 300.
    const glm::quat q = e.transform().localRotation();
    float deg = glm::degrees(2.0f * std::atan2(q.z, q.w));
    deg = std::fmod(deg, 360.0f);
    return deg < 0.0f ? deg + 360.0f : deg;
}

class TweenTest : public ::testing::Test {
protected:
    // At the default step of 0.02 s, 50 steps make one second, which is how the step counts below
    // turn into times.
    void steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    // The world must be declared before the reference, since members are initialised in order and
    // the entity is created by the world.
    World world;
    Entity& e = world.createEntity("target");
};

// ------------------------------------------------------------------------ the six promises

TEST_F(TweenTest, ScaledFadeStandsStillAtTimeScaleZeroWhileUnscaledSlideCompletes) {
    auto& group = e.addComponent<AlphaGroup>();
    group.setAlpha(0.0f);
    const Tween fade = Tweens::fade(group, 1.0f, 0.5f);
    const Tween slide = Tweens::moveLocalY(e, -1100.0f, 0.5f).unscaled().ease(Ease::OutQuint);
    // Both tweens already exist when time stops, so this also shows that the scale is applied
    // while stepping and not fixed at the start.
    world.time().timeScale = 0.0f;
    steps(40); // 0.8 real seconds

    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_TRUE(fade.isPlaying());
    EXPECT_EQ(e.transform().localPosition().y, -1100.0f);
    EXPECT_FALSE(slide.isActive());

    world.time().timeScale = 1.0f;
    // These 0.6 s are enough for the whole fade of 0.5 s, which had made no progress while time
    // stood still.
    steps(30);
    EXPECT_EQ(group.alpha(), 1.0f);
    EXPECT_FALSE(fade.isActive());
}

TEST_F(TweenTest, EndlessYoyoRotationKeepsSwingingBetweenItsEnds) {
    // One swing of 0.3 s is exactly 15 steps, so the watched 30 steps land on both ends and the
    // extremes can be checked closely.
    const Tween swing = Tweens::rotateLocal(e, glm::vec3(0, 0, 20), 0.3f)
                            .ease(Ease::Linear)
                            .loops(-1, LoopType::Yoyo)
                            .unscaled();
    // Ten swings in, then watch two more.
    steps(150);
    // Both start outside the possible range, so the first sample replaces them.
    float lo = 360.0f, hi = -360.0f;
    for (int i = 0; i < 30; ++i) {
        world.step(0.02f);
        float a = zAngle(e);
        // Angles just below zero come back near 360. Folding them to small negative numbers lets
        // rounding of a thousandth pass the lower bound.
        if (a > 180.0f) a -= 360.0f;
        EXPECT_GE(a, -1e-3f);
        EXPECT_LE(a, 20.0f + 1e-3f);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    EXPECT_NEAR(lo, 0.0f, 1e-3f);
    EXPECT_NEAR(hi, 20.0f, 1e-3f);
    EXPECT_TRUE(swing.isPlaying());
}

TEST_F(TweenTest, ThreeStepScaleSequenceLastsTheSumOfItsStepsAndEndsExactlyOnTheLastValue) {
    int completed = 0;
    // The three steps last 0.1, 0.12 and 0.1 s, 0.32 s in all. Each scale must start from the
    // value the step before it left, so 0.8 is reached from 1.5.
    const Sequence pop = Tweens::sequence(e)
                             .append(Tweens::scale(e, 1.5f, 0.1f))
                             .append(Tweens::scale(e, 0.8f, 0.12f))
                             .append(Tweens::scale(e, 1.0f, 0.1f))
                             .onComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(pop.duration(), 0.32f);

    steps(10, 0.01f); // 0.10 s: the first step is done
    EXPECT_NEAR(e.transform().localScale().x, 1.5f, 1e-4f);
    steps(12, 0.01f); // 0.22 s
    EXPECT_NEAR(e.transform().localScale().x, 0.8f, 1e-4f);
    // The checks at 0.31 s and 0.33 s sit on either side of the end at 0.32 s, so neither depends
    // on how the small steps round.
    steps(9, 0.01f); // 0.31 s
    EXPECT_TRUE(pop.isPlaying());
    EXPECT_EQ(completed, 0);
    steps(2, 0.01f); // 0.33 s
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(pop.isActive());
    EXPECT_EQ(e.transform().localScale(), glm::vec3(1.0f));
}

class KillTest : public TweenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KillTest, KillingRunsTheCompletionCallbackOnlyWhenCompletionIsAsked) {
    const bool complete = GetParam();
    int completed = 0;
    const Tween t =
        Tweens::moveLocalX(e, 10.0f, 1.0f).ease(Ease::Linear).onComplete([&] { ++completed; });
    // Half of one second at linear ease puts x at 5. A completing kill must jump from there to 10
    // at once, and a plain one must leave it.
    steps(25); // halfway
    t.kill(complete);
    EXPECT_EQ(completed, complete ? 1 : 0);
    EXPECT_FALSE(t.isActive());
    const float x = e.transform().localPosition().x;
    if (complete)
        EXPECT_EQ(x, 10.0f);
    else
        EXPECT_NEAR(x, 5.0f, 1e-4f);
    // Another full second goes by, enough for a tween that was still running to finish and count a
    // second completion.
    steps(50);
    EXPECT_EQ(completed, complete ? 1 : 0);
    EXPECT_EQ(e.transform().localPosition().x, x) << "a killed tween no longer moves";
}
INSTANTIATE_TEST_SUITE_P(Tween, KillTest, ::testing::Bool());

TEST_F(TweenTest, DestroyingTheTargetMidTweenRunsNoCallbackAndLeavesNothingBehind) {
    Entity& panel = world.createEntity("panel");
    auto& group = panel.addComponent<AlphaGroup>();
    int updates = 0, completions = 0;
    // Setting a callback returns the handle, so a counted tween can go straight into a sequence.
    auto count = [&](Tween t) {
        return t.onUpdate([&] { ++updates; }).onComplete([&] { ++completions; });
    };
    const Tween a = count(Tweens::scale(panel, 2.0f, 1.0f));
    const Tween b = count(Tweens::fade(group, 0.0f, 1.0f));
    const Sequence s = Tweens::sequence(panel)
                           .append(count(Tweens::moveLocalX(panel, 5.0f, 0.5f)))
                           .append(count(Tweens::moveLocalY(panel, 5.0f, 0.5f)))
                           .onComplete([&] { ++completions; });
    steps(10);
    // Taken just before the target goes, so even one update after its destruction shows up as a
    // difference.
    const int before = updates;
    world.destroy(panel);
    // Two seconds is longer than any of these tweens, so a survivor would have completed by now.
    steps(100);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    EXPECT_FALSE(s.isActive());
    // The handles could report inactive while records remained, so the runner's own count is
    // checked too. It covers the children inside the sequence as well.
    EXPECT_EQ(world.service<TweenRunner>().activeCount(), 0u);
}

// A panel that starts a tween on something that outlives it (a shared backdrop, the camera)
// binds its callbacks to itself: once it is destroyed they never run, while the tween plays on.
TEST_F(TweenTest, CallbacksBoundToAnOwnerStopWithTheOwnerWhileTheTweenPlaysOn) {
    struct Case {
        const char* name;
        std::function<TweenHandleBase(Entity& target, AlphaGroup& owner, std::function<void()>)>
            bind;
    };
    const Case cases[] = {
        {"update",
         [](Entity& t, AlphaGroup& o, std::function<void()> fn) -> TweenHandleBase {
             return Tweens::moveLocalX(t, 10.0f, 1.0f).onUpdate(o, std::move(fn));
         }},
        {"completion",
         [](Entity& t, AlphaGroup& o, std::function<void()> fn) -> TweenHandleBase {
             return Tweens::moveLocalX(t, 10.0f, 1.0f).onComplete(o, std::move(fn));
         }},
        {"sequence completion",
         [](Entity& t, AlphaGroup& o, std::function<void()> fn) -> TweenHandleBase {
             return Tweens::sequence(t)
                 .append(Tweens::moveLocalX(t, 10.0f, 1.0f))
                 .onComplete(o, std::move(fn));
         }},
        {"sequence step",
         [](Entity& t, AlphaGroup& o, std::function<void()> fn) -> TweenHandleBase {
             return Tweens::sequence(t)
                 .appendInterval(0.5f)
                 .appendCallback(o, fn)
                 .appendInterval(0.5f)
                 .insertCallback(0.9f, o, fn);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool destroyed : {false, true}) {
            Entity& backdrop = world.createEntity("backdrop");
            AlphaGroup& panel = world.createEntity("panel").addComponent<AlphaGroup>();
            int calls = 0;
            // Touches the owner, as a panel's `this` would: under ASan a late call is an error.
            const TweenHandleBase tween = c.bind(backdrop, panel, [&calls, &panel] {
                ++calls;
                panel.setAlpha(0.5f);
            });
            steps(1);
            if (destroyed) world.destroy(panel.entity());
            const int before = calls;
            steps(60);
            EXPECT_FALSE(tween.isActive()) << "played to its end";
            if (destroyed)
                EXPECT_EQ(calls, before) << "no call after the owner was destroyed";
            else
                EXPECT_GT(calls, before) << "a living owner hears its callbacks";
            world.destroy(backdrop);
            steps(1);
        }
    }
}

TEST_F(TweenTest, TweensStartedInsideAnUpdateCallbackBeginOnTheNextUpdate) {
    Entity& other = world.createEntity("other");
    Tween started;
    // The setter does nothing: this tween exists only to have an update callback. The guard keeps
    // the callback from starting a new move on each update.
    Tweens::to([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).onUpdate([&] {
        if (!started.isActive())
            started = Tweens::moveLocalX(other, 10.0f, 1.0f).ease(Ease::Linear);
    });
    world.step(0.1f);
    ASSERT_TRUE(started.isActive());
    EXPECT_EQ(other.transform().localPosition().x, 0.0f) << "not stepped in the frame it began";
    // The new tween must not use up the time of the step that created it. One more step of 0.1 s
    // then takes it a tenth of the way, to 1.
    EXPECT_EQ(started.elapsed(), 0.0);
    world.step(0.1f);
    EXPECT_NEAR(other.transform().localPosition().x, 1.0f, 1e-4f);
}

// ---------------------------------------------------------------------------- timing rules

TEST_F(TweenTest, ATweenStartedBeforeTheStepCountsFromTheFrameItWasStartedIn) {
    // Moves the clock off zero first, so a tween that counted from the beginning of the world
    // instead of from its own start would be ahead.
    world.step(0.1f);
    const Tween t = Tweens::moveLocalX(e, 10.0f, 1.0f).ease(Ease::Linear);
    world.step(0.0f); // same clock as its start: nothing elapsed yet
    EXPECT_EQ(e.transform().localPosition().x, 0.0f);
    // Nine steps make 0.9 s, so the tween must still run. The tenth must end it, although adding
    // 0.1 repeatedly is not exact in binary.
    for (int i = 0; i < 9; ++i) world.step(0.1f);
    EXPECT_TRUE(t.isPlaying());
    world.step(0.1f);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(e.transform().localPosition().x, 10.0f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenBegins) {
    const Tween t = Tweens::moveLocalX(e, 10.0f, 1.0f).ease(Ease::Linear).delay(0.5f);
    steps(10); // 0.2 s
    EXPECT_EQ(e.transform().localPosition().x, 0.0f);
    e.transform().setLocalPosition({4.0f, 0.0f, 0.0f}); // moved during the delay
    // In all 1.0 s has passed, of which 0.5 s was delay. From the moved start the value is 4 + (10
    // - 4) * 0.5 = 7, while a start value read at creation would give 5.
    steps(40);                                          // 1.0 s: halfway through the tween
    EXPECT_NEAR(e.transform().localPosition().x, 7.0f, 1e-4f);
    steps(30);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(e.transform().localPosition().x, 10.0f);
}

TEST_F(TweenTest, LoopsRestartOrSwingAndFinishAfterTheirCount) {
    struct Case {
        LoopType type;
        // For Restart this is a fraction, which the check multiplies by ten, and for Yoyo it is
        // the value itself. Both come to 5: one is halfway through its second run, the other
        // halfway back.
        float mid;   // value 1.5 s in
        // Three is an odd count, so the yoyo also finishes on a forward run and ends at 10. With
        // an even count it would end at 0.
        float final; // value at the end of three loops
    };
    for (const Case c : {Case{LoopType::Restart, 0.5f, 10.0f}, Case{LoopType::Yoyo, 5.0f, 10.0f}}) {
        World w;
        Entity& t = w.createEntity("t");
        int completed = 0;
        const Tween tw =
            Tweens::moveLocalX(t, 10.0f, 1.0f).ease(Ease::Linear).loops(3, c.type).onComplete([&] {
                ++completed;
            });
        // Steps of a quarter second add up exactly in binary, so twelve of them hit the end at 3 s
        // with no remainder.
        for (int i = 0; i < 6; ++i) w.step(0.25f);
        EXPECT_NEAR(t.transform().localPosition().x, c.mid * (c.type == LoopType::Yoyo ? 1 : 10),
                    1e-4f);
        for (int i = 0; i < 6; ++i) w.step(0.25f);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tw.isActive());
        EXPECT_EQ(t.transform().localPosition().x, c.final);
    }
}

// With a length of zero, progress cannot be found by dividing by the length, and any number of
// loops would fit into one step. The tween must still update just once a step.
TEST_F(TweenTest, EndlessTweenOfNoLengthSitsOnItsEndValueAndNeverCompletes) {
    float v = 0.0f;
    int updates = 0;
    bool completed = false;
    const Tween t = Tweens::to([&v] { return v; }, [&v](float x) { v = x; }, 3.0f, 0.0f)
                        .loops(-1)
                        .onUpdate([&] { ++updates; })
                        .onComplete([&] { completed = true; });
    steps(5);
    EXPECT_EQ(v, 3.0f);
    EXPECT_EQ(updates, 5);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(t.isPlaying());
}

// An earlier tween's callback reaching a later one in the same step: the later one steps on
// what it finds then, as if the tweens were stepped one by one.
TEST_F(TweenTest, ACallbackActsOnALaterTweenWithinTheSameStep) {
    struct Case {
        const char* name;
        std::function<void(const Tween&)> act;
        float after; // the later tween's value once the step ran (it was at 2.0 before)
        bool active;
    };
    // The later tween is due to go from 2 to 3 in the step where the action runs. Killed or
    // paused, it stays at 2. A delay of 0.5 s set with only 0.3 s on its clock puts it back before
    // its start, so it shows 0 and stays active.
    const Case cases[] = {
        {"kill", [](const Tween& t) { t.kill(); }, 2.0f, false},
        {"kill completing", [](const Tween& t) { t.kill(true); }, 10.0f, false},
        {"pause", [](const Tween& t) { Tween(t).pause(); }, 2.0f, true},
        {"delay", [](const Tween& t) { Tween(t).delay(0.5f); }, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        float a = 0.0f, b = 0.0f;
        // Declared before the first tween because the callback captures it by reference, but
        // assigned after it, so that it is stepped second.
        Tween later;
        bool acted = false;
        Tweens::to([&a] { return a; }, [&a](float x) { a = x; }, 10.0f, 1.0f)
            .ease(Ease::Linear)
            .onUpdate([&] {
                // The first tween moves 10 a second: it is at 2 after 0.2 s and at 3 after 0.3 s,
                // so 2.5 is passed in the third step only. The flag keeps the action from being
                // repeated.
                if (a > 2.5f && !acted) {
                    acted = true;
                    c.act(later);
                }
            });
        later = Tweens::to([&b] { return b; }, [&b](float x) { b = x; }, 10.0f, 1.0f)
                    .ease(Ease::Linear);
        w.step(0.0f);
        w.step(0.2f); // both at 2
        ASSERT_NEAR(b, 2.0f, 1e-4f);
        w.step(0.1f); // the first passes 2.5 and acts before the later one steps
        EXPECT_TRUE(acted);
        EXPECT_NEAR(b, c.after, 1e-4f);
        EXPECT_EQ(later.isActive(), c.active);
    }
}

// ------------------------------------------------------------------------------- sequences

TEST_F(TweenTest, SequencePlacesTweensByAppendJoinAndInsertAndNests) {
    float a = 0, b = 0, c = 0, d = 0;
    // The lambdas hold a reference to the variable, so it must outlive the tween.
    auto track = [](float& v, float to, float seconds) {
        return Tweens::to([&v] { return v; }, [&v](float x) { v = x; }, to, seconds)
            .ease(Ease::Linear);
    };
    const Sequence inner = Tweens::sequence().append(track(d, 1.0f, 0.5f)).loops(2);
    // Appending goes to the current end and joining starts together with the tween appended last.
    // The insert at 2 moves the end to 2.5, so the inner sequence, twice 0.5 s long, follows there
    // after a gap from 1 to 2.
    const Sequence s = Tweens::sequence()
                           .append(track(a, 1.0f, 1.0f))       // 0 .. 1
                           .join(track(b, 1.0f, 0.5f))         // 0 .. 0.5
                           .insert(2.0f, track(c, 1.0f, 0.5f)) // 2 .. 2.5
                           .append(inner);                     // 2.5 .. 3.5
    EXPECT_FLOAT_EQ(s.duration(), 3.5f);
    for (int i = 0; i < 5; ++i) world.step(0.1f); // 0.5
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_NEAR(b, 1.0f, 1e-4f);
    EXPECT_EQ(c, 0.0f);
    // At 2.2 s the inserted track is 0.2 of 0.5 s in, which is 0.4. The inner one has not begun,
    // so its variable must be untouched.
    for (int i = 0; i < 17; ++i) world.step(0.1f); // 2.2
    EXPECT_NEAR(c, 0.4f, 1e-4f);
    EXPECT_EQ(d, 0.0f);
    for (int i = 0; i < 5; ++i) world.step(0.1f); // 2.7: inner loop 1, 0.2 in
    EXPECT_NEAR(d, 0.4f, 1e-4f);
    // The same value as half a second earlier shows that the inner loop started again from 0 and
    // did not carry on from 1.
    for (int i = 0; i < 5; ++i) world.step(0.1f); // 3.2: inner loop 2, 0.2 in
    EXPECT_NEAR(d, 0.4f, 1e-4f);
    EXPECT_TRUE(s.isPlaying());
    // Ends at 3.6 s, just past the total, so rounding in the summed steps cannot leave the
    // sequence short.
    for (int i = 0; i < 4; ++i) world.step(0.1f);
    EXPECT_FALSE(s.isActive());
    EXPECT_EQ(d, 1.0f);
}

TEST_F(TweenTest, YoyoSequencePlaysBackwardsToItsStart) {
    const Sequence s = Tweens::sequence(e)
                           .append(Tweens::moveLocalX(e, 2.0f, 0.5f))
                           .append(Tweens::moveLocalY(e, 3.0f, 0.5f))
                           .loops(2, LoopType::Yoyo);
    // Exactly one second, the length of one loop. The target is then at its far end with both
    // moves done.
    steps(50); // the first loop ends
    EXPECT_EQ(e.transform().localPosition(), glm::vec3(2.0f, 3.0f, 0.0f));
    // The way back takes another second, and the extra 0.2 s leaves room for rounding. Both
    // children must restore the values they started from.
    steps(60);
    EXPECT_FALSE(s.isActive());
    EXPECT_EQ(e.transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(TweenTest, SequenceCallbacksRunWhenReached) {
    std::vector<std::string> log;
    Tweens::sequence()
        .appendCallback([&] { log.push_back("start"); })
        .appendInterval(0.5f)
        .appendCallback([&] { log.push_back("half"); })
        .appendInterval(0.5f)
        .onComplete([&] { log.push_back("done"); });
    // A step of no length is enough to reach time zero, so the first callback runs without any
    // time passing.
    world.step(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // At 0.6 s the mark at 0.5 s has been passed once. The whole list is compared, so a repeated
    // or misplaced callback would fail.
    steps(30);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "half"}));
    steps(30);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "half", "done"}));
}

TEST_F(TweenTest, SequenceRefusesTweensThatStartedOrBelongElsewhere) {
    const Tween running = Tweens::scale(e, 2.0f, 1.0f);
    // This step starts the tween, which rules it out for a sequence from then on. The refusal
    // leaves the duration at 0.
    world.step(0.1f);
    Log::drain();
    Sequence s = Tweens::sequence().append(running);
    EXPECT_TRUE(Log::contains("before either has started"));
    EXPECT_FLOAT_EQ(s.duration(), 0.0f);
    const Tween fresh = Tweens::scale(e, 3.0f, 1.0f);
    // The handle of this sequence is dropped at once, but the tween still belongs to it and cannot
    // join a second one.
    Tweens::sequence().append(fresh);
    Log::drain();
    s.append(fresh);
    EXPECT_TRUE(Log::contains("already inside a sequence"));
    // No step has run since this sequence was made, so it has not started and the refusal is about
    // containing itself alone.
    s.append(s);
    EXPECT_TRUE(Log::contains("cannot contain itself"));
}

// --------------------------------------------------------------------------------- handles

TEST_F(TweenTest, HandlesStaySafeAfterTheTweenEndsAndItsRecordIsReused) {
    Tween old = Tweens::scale(e, 2.0f, 0.1f);
    steps(10);
    ASSERT_FALSE(old.isActive());
    const Tween reuse = Tweens::scale(e, 3.0f, 1.0f); // likely the same pool slot
    // The old handle must have no effect now, even if the new tween took over its slot: neither
    // the kill nor the settings may reach that tween.
    old.kill(true);
    old.delay(5.0f).loops(3).ease(Ease::InBack);
    EXPECT_TRUE(reuse.isPlaying());
    EXPECT_FALSE(old.isPlaying());
    // Copying a handle does not copy the tween, so ending it through the copy ends it for both.
    Tween copy = reuse;
    copy.kill();
    EXPECT_FALSE(reuse.isActive());

    Tween orphan;
    {
        // The inner world is destroyed at the end of this block while the handle lives on. The
        // handle must then report inactive, and killing through it must do nothing.
        World other;
        Entity& x = other.createEntity("x");
        orphan = Tweens::scale(x, 2.0f, 1.0f);
        EXPECT_TRUE(orphan.isActive());
    }
    EXPECT_FALSE(orphan.isActive());
    orphan.kill(true);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
    Entity& other = world.createEntity("other");
    int completed = 0;
    Tweens::scale(e, 2.0f, 1.0f).onComplete([&] { ++completed; });
    Tweens::moveLocalX(e, 2.0f, 1.0f).onComplete([&] { ++completed; });
    const Tween keep = Tweens::scale(other, 2.0f, 1.0f);
    // The result is the number of tweens ended. Asking for completion also runs their callbacks
    // and puts the target on its end values.
    EXPECT_EQ(Tweens::kill(e, true), 2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(e.transform().localScale(), glm::vec3(2.0f));
    EXPECT_TRUE(keep.isActive());
}

TEST_F(TweenTest, PausedTweenHoldsItsPlace) {
    const Tween t = Tweens::moveLocalX(e, 10.0f, 1.0f).ease(Ease::Linear);
    steps(25);
    t.kill(false);
    // The second tween is paused before any step, so x stays at 5 where the first was killed. Once
    // played, it runs from 5 to 0 and is at 2.5 after half a second.
    const Tween u = Tweens::moveLocalX(e, 0.0f, 1.0f).ease(Ease::Linear);
    Tween(u).pause();
    steps(25);
    EXPECT_NEAR(e.transform().localPosition().x, 5.0f, 1e-4f);
    EXPECT_TRUE(u.isActive());
    // A paused tween is still active, so the two queries must differ here.
    EXPECT_FALSE(u.isPlaying());
    Tween(u).play();
    steps(25);
    EXPECT_NEAR(e.transform().localPosition().x, 2.5f, 1e-4f);
}

// ----------------------------------------------------------------------------- what tweens

struct PropertyCase {
    std::string name;
    // Returns the handle so that the shared test can add the ease and the callback itself.
    std::function<Tween(Entity&)> start;
    std::function<bool(Entity&)> atEnd;
};

class PropertyTest : public TweenTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(PropertyTest, EndsExactlyOnItsTarget) {
    e.addComponent<RectTransform>();
    e.addComponent<Image>();
    e.addComponent<AlphaGroup>();
    e.addComponent<Slider>();
    Entity& child = world.createEntity("label", &e);
    child.addComponent<TextLabel>();
    // The start is away from zero on all axes, so the single-axis cases can show that the other
    // two keep their values.
    e.transform().setLocalPosition({1, 2, 3});
    // The wheel case relies on these 30 degrees as its starting angle.
    e.transform().setLocalEulerAngles({0, 0, 30});
    int completed = 0;
    // This ease leaves the range on both sides on its way, so landing exactly on the target is not
    // a matter of course. The 30 steps give 0.6 s for tweens of 0.5 s.
    GetParam().start(e).ease(Ease::InOutBack).onComplete([&] { ++completed; });
    steps(30);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(GetParam().atEnd(e));
}

float wheelZ(Entity& e) { return zAngle(e); }

INSTANTIATE_TEST_SUITE_P(
    Tween, PropertyTest,
    ::testing::Values(
        PropertyCase{"move",
                     [](Entity& e) {
                         return Tweens::move(e, {7, 8, 9}, 0.5f);
                     },
                     [](Entity& e) { return e.transform().position() == glm::vec3(7, 8, 9); }},
        PropertyCase{"moveY", [](Entity& e) { return Tweens::moveY(e, -4.0f, 0.5f); },
                     [](Entity& e) { return e.transform().position() == glm::vec3(1, -4, 3); }},
        PropertyCase{"moveLocalZ", [](Entity& e) { return Tweens::moveLocalZ(e, 6.0f, 0.5f); },
                     [](Entity& e) { return e.transform().localPosition() == glm::vec3(1, 2, 6); }},
        PropertyCase{"scale",
                     [](Entity& e) {
                         return Tweens::scale(e, {2, 3, 4}, 0.5f);
                     },
                     [](Entity& e) { return e.transform().localScale() == glm::vec3(2, 3, 4); }},
        PropertyCase{"rotateLocal",
                     [](Entity& e) { return Tweens::rotateLocal(e, glm::vec3(0, 0, 90), 0.5f); },
                     [](Entity& e) { return std::abs(wheelZ(e) - 90.0f) < 1e-3f; }},
        PropertyCase{"rotateBy several turns",
                     [](Entity& e) {
                         // A prize wheel: from 30 degrees, stop at sector 3 (90 degrees).
                         const float turn = 360.0f * 5 - 45.0f * 2 + 30.0f;
                         return Tweens::rotateBy(e, {0, 0, 1}, -turn, 0.5f);
                     },
                     [](Entity& e) { return std::abs(wheelZ(e) - 90.0f) < 1e-2f; }},
        PropertyCase{
            "group alpha",
            [](Entity& e) { return Tweens::fade(*e.getComponent<AlphaGroup>(), 0.25f, 0.5f); },
            [](Entity& e) { return e.getComponent<AlphaGroup>()->alpha() == 0.25f; }},
        PropertyCase{
            "image alpha",
            [](Entity& e) { return Tweens::fade(*e.getComponent<Image>(), 0.0f, 0.5f); },
            [](Entity& e) { return e.getComponent<Image>()->color() == glm::vec4(1, 1, 1, 0); }},
        PropertyCase{
            "image colour",
            [](Entity& e) {
                return Tweens::color(*e.getComponent<Image>(), {0, 0, 0, 1}, 0.5f);
            },
            [](Entity& e) { return e.getComponent<Image>()->color() == glm::vec4(0, 0, 0, 1); }},
        PropertyCase{"slider value",
                     [](Entity& e) { return Tweens::value(*e.getComponent<Slider>(), 0.6f, 0.5f); },
                     [](Entity& e) { return e.getComponent<Slider>()->value() == 0.6f; }},
        PropertyCase{
            "counter",
            [](Entity& e) {
                // The label sits on the child, which must be the first one.
                auto& label = *e.child(0)->getComponent<TextLabel>();
                return Tweens::counter(label, 0, 1500, 0.5f);
            },
            [](Entity& e) { return e.child(0)->getComponent<TextLabel>()->text() == "1500"; }}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest allows only letters, digits and underscores in these names, so spaces are
        // replaced. The cast matters because isalnum is undefined for negative values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(TweenTest, CounterShowsWholeNumbersOnTheWay) {
    auto& label = e.addComponent<TextLabel>();
    Tweens::counter(label, 100, 0, 1.0f).ease(Ease::Linear);
    // Half a second of a linear count from 100 down to 0 gives 50, shown without decimals.
    steps(25);
    EXPECT_EQ(label.text(), "50");
}

// ---------------------------------------------------------------------------------- eases

class EaseTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EaseTest, StartsAtZeroAndEndsExactlyAtOne) {
    const auto ease = static_cast<Ease>(GetParam());
    EXPECT_EQ(applyEase(ease, 0.0f), 0.0f);
    EXPECT_EQ(applyEase(ease, 1.0f), 1.0f);
    // Just before the end the curve must already be close to 1. A curve that was forced to 1 only
    // at the very end would jump and fail here.
    EXPECT_NEAR(applyEase(ease, 0.999f), 1.0f, 0.05f) << enumNames(ease)[GetParam()];
}
// The upper bound is not included, so the values run from 0 to 30. A further ease needs a higher
// bound to be tested.
INSTANTIATE_TEST_SUITE_P(Tween, EaseTest, ::testing::Range<std::size_t>(0, 31),
                         [](const auto& info) {
                             return std::string(enumNames(Ease{})[info.param]);
                         });

TEST(EaseShape, KnownPointsOfTheCurves) {
    // The points come from the usual formulas: InQuad at 0.5 is 0.25, OutQuint is 1 - 0.5^5 =
    // 0.96875, InExpo is 2^-5 = 0.03125, and InSine at a third is 1 - cos(30 degrees). The bounce
    // point is where the curve first touches 1.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},    {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InSine, 1.0f / 3.0f, 0.1339746f},
        {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},   {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-4f)
            << enumNames(c.ease)[static_cast<std::size_t>(c.ease)];
    // Values outside 0 to 1 are intended for the back curves, so whoever uses the result must not
    // assume that range.
    EXPECT_GT(applyEase(Ease::OutBack, 0.6f), 1.0f) << "back overshoots";
    EXPECT_LT(applyEase(Ease::InBack, 0.2f), 0.0f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

} // namespace
