/*
 * Checks the scripted host itself: its automatic answers to video, channel and operate requests,
 * and its calls to receiver methods by name. Requests go out through ClientIdeSystem::Control with
 * callbacks, and frames run before the answers are checked. A setting made with setAuto() governs
 * the requests made after it.
 */
#include "HostFixture.h"
#include "host/ClientIdeSystem.h"

using hosttest::HostFixture;
using platform::Log;

namespace {

class ScriptedHostTest : public HostFixture {
protected:
    void SetUp() override { sent(); }
};

TEST_F(ScriptedHostTest, AutoAnswersFollowTheSessionWordsFromNowOn) {
    // Answers are collected in lists, so one that comes twice or comes to a request meant to stay
    // open shows as an extra element.
    std::vector<bool> videos;
    std::vector<Channel> channels;
    auto video = [&] {
        ClientIdeSystem::Control("ADShowVideo", "Coins", true,
                                 [&](bool ok) { videos.push_back(ok); });
    };
    auto channel = [&] {
        ClientIdeSystem::Control("onChannelInfo",
                                 [&](const ChannelObj& o) { channels.push_back(o.initChannel); });
    };
    ASSERT_TRUE(host.setAuto("success", nlohmann::json{{"channelName", "oppo"}}, "none"));
    video();
    channel();
    frame();
    ASSERT_TRUE(host.setAuto("fail", nullptr, "Random props"));
    video();
    channel(); // left waiting: no channel answers any more
    AdShow::AdCom();
    ClientIdeSystem::Control("onReqOperate", 2);
    frame();
    ASSERT_TRUE(host.setAuto("none", nullptr, "none"));
    video();
    frame();
    // Three requests give two answers: true under "success", false under "fail" and nothing under
    // "none".
    EXPECT_EQ(videos, (std::vector<bool>{true, false}));
    EXPECT_EQ(channels, std::vector<Channel>{Channel::oppo});
    // The one callback left is the channel request made while the channel was null.
    EXPECT_EQ(receiver.ActionCh.size(), 1u);
    EXPECT_TRUE(receiver.Action);
    EXPECT_TRUE(
        Log::contains("callAcceptOperate: no operate handler in the scene; 'Random props'"));
    EXPECT_EQ(host.count("TestADShowVideo"), 3u);
}

TEST_F(ScriptedHostTest, UnknownSessionWordsAreRefusedAndChangeNothing) {
    ASSERT_TRUE(host.setAuto("success", nullptr, "none"));
    // Each call spoils one argument: the video word, then the channel, which is a string and not
    // an object, then the operate word.
    EXPECT_FALSE(host.setAuto("yes", nullptr, "none"));
    EXPECT_FALSE(host.setAuto("fail", "oppo", "none"));
    EXPECT_FALSE(host.setAuto("fail", nullptr, "Lucky bag"));
    EXPECT_TRUE(Log::contains("hostauto: operate 'Lucky bag'"));
    bool answer = false;
    ClientIdeSystem::Control("ADShowVideo", "Coins", true, [&](bool ok) { answer = ok; });
    frame();
    EXPECT_TRUE(answer) << "the last accepted setting still holds";
}

TEST_F(ScriptedHostTest, HostLinesCallReceiverMethodsWithOrWithoutText) {
    Log::drain();
    host.hostCall("callYSVal");
    // The unknown method must not keep the malformed message behind it from being handled.
    host.hostCall("noSuchMethod", "x");
    host.malformedChannel();
    frame();
    EXPECT_TRUE(Log::contains("callChannel: the channel options are not a JSON object"));
    EXPECT_TRUE(Log::contains("没有接收到参数"));
    EXPECT_TRUE(Log::contains("receiver 'ClientIdeMessage' has no method 'noSuchMethod'"));
}

} // namespace
