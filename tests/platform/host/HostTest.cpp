/*
 * Checks how answers from a host reach a component and how commands leave through a transport. The
 * fixture puts a Listener on the entity "Receiver" and hands the world's Host a ScriptedTransport;
 * scripted replies wait in the host's pending queue until world.step delivers them. The tests
 * queue replies or commands, step the world, then compare the Listener's notes, the transport's
 * recorded calls or the log. The last test uses a Host that was given no transport.
 */
#include "platform/host/Host.h"
#include "platform/core/World.h"
#include "platform/host/ScriptedTransport.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Answers "echo" and "mark", noting each call with the frame it arrived in.
class Listener : public Component {
    TANK_COMPONENT(Listener)
public:
    bool onMessage(std::string_view name, const MessageArg& arg) override {
        // False marks the name as unknown here; "nosuch" takes this way out and ends as the "has
        // no method" log line.
        if (name != "echo" && name != "mark") return false;
        heard.push_back(std::string(name) + ":" + (arg.empty() ? "<none>" : arg.asText()) + "@" +
                        std::to_string(world().time().frameCount));
        // This call goes out while answers are being delivered, so a rule on "echoed" can queue a
        // reply in mid-delivery.
        if (name == "echo") world().service<Host>().call("echoed", arg.asText());
        return true;
    }
    void update() override {
        heard.push_back("update@" + std::to_string(world().time().frameCount));
    }
    std::vector<std::string> heard;
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::drain();
        auto owned = std::make_unique<ScriptedTransport>(host, "Receiver");
        // The raw pointer is taken before the move, because the host owns the transport
        // afterwards.
        scripted = owned.get();
        host.setTransport(std::move(owned));
        world.step(0.0f); // starts the listener
        // The starting step was frame 1, so the first step inside a test is noted as frame 2.
        listener.heard.clear();
    }
    World world;
    Host& host = world.service<Host>();
    Listener& listener = world.createEntity("Receiver").addComponent<Listener>();
    ScriptedTransport* scripted = nullptr;
};

TEST_F(HostTest, AnswersArriveInOrderAtTheNextFrameStartBeforeAnyUpdate) {
    scripted->reply("mark", "a");
    scripted->reply("mark");
    EXPECT_TRUE(listener.heard.empty()) << "answers wait for the frame";
    EXPECT_EQ(host.pendingCount(), 2u);
    world.step(0.016f);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"mark:a@2", "mark:<none>@2", "update@2"}));
    EXPECT_EQ(host.pendingCount(), 0u);
}

TEST_F(HostTest, AnAnswerCausedDuringDeliveryWaitsForTheNextFrame) {
    // Frame 2 delivers "echo", whose handler calls "echoed"; the rule then queues "mark", which
    // has to wait for frame 3.
    scripted->setRule("echoed",
                      [&](std::string_view text) { scripted->reply("mark", std::string(text)); });
    scripted->reply("echo", "x");
    world.step(0.016f);
    world.step(0.016f);
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"echo:x@2", "update@2", "mark:x@3", "update@3"}));
    EXPECT_EQ(scripted->calls(), (std::vector<ScriptedTransport::Call>{{"echoed", "x"}}));
}

TEST_F(HostTest, AnswersWithoutAReceiverOrMethodAreLoggedAndDropped) {
    scripted->reply("nosuch", "1");
    scripted->setReceiver("Elsewhere");
    scripted->reply("mark", "2");
    // The receiver is set back before the step, yet the log names 'Elsewhere': a reply keeps the
    // receiver that was set when it was queued.
    scripted->setReceiver("Receiver");
    world.step(0.016f);
    listener.heard.clear();
    // An inactive entity counts as missing for delivery, and it gets no update either, so nothing
    // at all is heard.
    listener.entity().setActive(false);
    scripted->reply("mark", "3");
    world.step(0.016f);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(Log::contains("receiver 'Receiver' has no method 'nosuch'"));
    EXPECT_TRUE(Log::contains("no active receiver entity 'Elsewhere'"));
    EXPECT_TRUE(Log::contains("no active receiver entity 'Receiver' for 'mark'"));
}

TEST_F(HostTest, ScriptedTransportRecordsCommandsAndDrainsThemOnce) {
    host.call("a", "1");
    host.call("b", "");
    EXPECT_EQ(scripted->drainCalls(),
              (std::vector<ScriptedTransport::Call>{{"a", "1"}, {"b", ""}}));
    host.call("a", "2");
    EXPECT_EQ(scripted->drainCalls(), (std::vector<ScriptedTransport::Call>{{"a", "2"}}));
    // Draining empties the list of calls but not this tally: "a" was called once before each
    // drain.
    EXPECT_EQ(scripted->count("a"), 2u);
    EXPECT_EQ(scripted->lastText("a"), "2");
    EXPECT_FALSE(scripted->lastText("c"));
}

TEST(HostDefaultTest, WithoutATransportCommandsAreAcceptedAndNothingAnswers) {
    World world;
    Host& host = world.service<Host>();
    EXPECT_TRUE(host.call("ADShowNative", "101"));
    world.step(0.016f);
    EXPECT_EQ(host.pendingCount(), 0u);
}

} // namespace
