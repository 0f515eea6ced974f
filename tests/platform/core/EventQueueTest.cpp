#include "platform/core/EventQueue.h"
#include "platform/core/TestComponents.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Note {
    std::string text;
};
using Notes = EventQueue<Note>;

void FirstHandler(World& world, const Note& note) {
    coretest::journal().push_back("first:" + note.text);
    // News raised while the news is handed out: heard in the same drain, after the rest.
    if (note.text == "chain") world.service<Notes>().push(Note{"follow-up"});
}
void SecondHandler(World&, const Note& note) {
    coretest::journal().push_back("second:" + note.text);
}
TANK_ON_EVENT(Note, FirstHandler);
TANK_ON_EVENT(Note, SecondHandler);

// Marks where the services that animate and lay out (order 0 and up) run in the frame.
class AnimationMark : public System {
public:
    explicit AnimationMark(World&) {}
    void onLateFrame(World&) override { coretest::journal().push_back("animate"); }
};

class EventQueueTest : public ::testing::Test {
protected:
    void SetUp() override { coretest::journal().clear(); }

    coretest::Recorder& raiser(const char* label, std::vector<std::string> texts) {
        auto& r = world.createEntity(label).addComponent<coretest::Recorder>();
        r.label = label;
        r.onUpdate = [texts](coretest::Recorder& self) {
            for (const std::string& t : texts) self.world().service<Notes>().push(Note{t});
        };
        return r;
    }
    std::vector<std::string> heardAndMarks() const {
        std::vector<std::string> out;
        for (const std::string& line : coretest::journal())
            if (line.ends_with(":late") || !line.ends_with(":update")) out.push_back(line);
        return out;
    }

    World world;
};

TEST_F(EventQueueTest, NewsOfAFrameIsHeardOnceAfterTheLateStepBeforeAnimationInTheOrderRaised) {
    world.service<AnimationMark>();
    raiser("a", {"a1", "a2"});
    raiser("b", {"b1"});
    world.step(0.02f); // components start
    coretest::journal().clear();
    world.step(0.02f);
    const std::vector<std::string> expected = {"a:late",    "b:late",    "first:a1",
                                               "second:a1", "first:a2",  "second:a2",
                                               "first:b1",  "second:b1", "animate"};
    EXPECT_EQ(heardAndMarks(), expected);
    EXPECT_EQ(world.service<Notes>().pending(), 0u);
}

TEST_F(EventQueueTest, NewsRaisedByAHandlerFollowsTheQueuedNewsInTheSameDrain) {
    raiser("a", {"chain", "later"});
    world.step(0.02f);
    coretest::journal().clear();
    world.step(0.02f);
    const std::vector<std::string> expected = {"a:late",          "first:chain",  "second:chain",
                                               "first:later",     "second:later", "first:follow-up",
                                               "second:follow-up"};
    EXPECT_EQ(heardAndMarks(), expected);
}

TEST_F(EventQueueTest, NewsPushedOutsideAFrameWaitsForTheNextAndIsNeverHeardTwice) {
    Notes& notes = world.service<Notes>();
    notes.push(Note{"between"});
    EXPECT_EQ(notes.pending(), 1u);
    EXPECT_TRUE(coretest::journal().empty()) << "nothing is heard before the world steps";
    world.step(0.02f);
    world.step(0.02f);
    EXPECT_EQ(coretest::journal(), (std::vector<std::string>{"first:between", "second:between"}));
}

} // namespace
