#include "host/SimulatedHost.h"

#include "desktop/TempDir.h"
#include "platform/core/World.h"
#include "platform/host/Base64.h"
#include "platform/host/Host.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using desktoptest::TempDir;

// Stands in for the game's receiver: notes every host call it gets.
class HostCalls : public platform::Component {
    TANK_COMPONENT(HostCalls)
public:
    std::vector<std::pair<std::string, std::string>> calls;
    // Claims each message as handled. An argument that is not text is noted as an empty string, so
    // the expected lists cannot tell it from empty text.
    bool onMessage(std::string_view name, const platform::MessageArg& arg) override {
        calls.emplace_back(std::string(name), arg.isText() ? arg.asText() : std::string());
        return true;
    }
};

class SimulatedHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Replies are addressed to an entity by name, so the receiver must carry exactly this one.
        receiver = &world.createEntity(std::string(ClientIdeMessage::kReceiverName))
                        .addComponent<HostCalls>();
    }
    SimulatedHost& install(SimulatedHost::Config config) {
        // A fixed seed, whatever the given config says, makes the host's random choices the same
        // in each run.
        config.seed = 7;
        auto owned =
            std::make_unique<SimulatedHost>(world.service<platform::Host>(), std::move(config));
        // Taken before the move, as the Host service owns the host afterwards. A second install()
        // puts another host in its place, so use just the latest reference.
        SimulatedHost& ref = *owned;
        world.service<platform::Host>().setTransport(std::move(owned));
        return ref;
    }
    // What reached the receiver by the next frame.
    std::vector<std::pair<std::string, std::string>> answers() {
        world.step(0.0f);
        // Copied and then cleared, so each call returns what is new since the call before.
        auto out = receiver->calls;
        receiver->calls.clear();
        return out;
    }
    void file(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before a host reads it.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    platform::World world;
    HostCalls* receiver = nullptr;
    TempDir folder;
};

using Answers = std::vector<std::pair<std::string, std::string>>;

TEST_F(SimulatedHostTest, AnswersDataRequestsFromItsFolderAndConfig) {
    file("Channel.json", R"({"channelName": "oppo", "showExit": true})");
    file("Policy.txt", "政策 policy");
    file("Slot2.png", "png bytes");
    SimulatedHost& host =
        install(SimulatedHost::Config::load(folder.path(), folder / "Channel.json"));

    // The channel reply has lost the spaces of the file, so it was parsed and written out again.
    // Slot 2 has a picture and answers "2_QEL_" with its Base64 text; slot 3 has none and answers
    // the bare prefix. The last two requests are accepted without a reply.
    const struct {
        const char* method;
        const char* text;
        Answers expected;
    } cases[] = {
        {"onChannelInfo", "", {{"callChannel", R"({"channelName":"oppo","showExit":true})"}}},
        {"CustomizeImg",
         "2",
         {{"callImgArr", "2_QEL_" + platform::Base64::encode(std::string_view("png bytes"))}}},
        {"CustomizeImg", "3", {{"callImgArr", "3_QEL_"}}},
        {"YinSiZhengCeVal", "", {{"callYSVal", "政策 policy"}}},
        {"ADShowNative", "101", {}},
        {"onVibrateShort", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(host.call(c.method, c.text));
        EXPECT_EQ(answers(), c.expected) << c.method << " " << c.text;
    }
}

TEST_F(SimulatedHostTest, MissingConfigAndPolicyFallBackToTheGamesDefaults) {
    // Empties the log first, so the check below cannot be met by a message from an earlier test.
    platform::Log::drain();
    SimulatedHost& host = install(SimulatedHost::Config::load(folder.path(), folder / "Nope.json"));
    EXPECT_TRUE(platform::Log::contains("Nope.json"));
    host.call("onChannelInfo", "");
    host.call("YinSiZhengCeVal", "");
    // The two fallbacks differ: a missing channel file gives empty text, a missing policy gives
    // "-1".
    EXPECT_EQ(answers(), (Answers{{"callChannel", ""}, {"callYSVal", "-1"}}));
}

TEST_F(SimulatedHostTest, VideoWatchedToTheEndSucceeds) {
    SimulatedHost::Config c;
    c.videoSeconds = 5.0f;
    SimulatedHost& host = install(c);
    host.call("TestADShowVideo", "Coins");
    ASSERT_TRUE(host.video());
    EXPECT_EQ(host.video()->reason, "Coins");
    EXPECT_TRUE(host.blocksInput());
    // Just short of the 5 seconds, so nothing is reported yet; the next 0.2 brings the total to
    // 5.1 and ends the video.
    host.update(4.9f);
    EXPECT_EQ(answers(), Answers{});
    host.update(0.2f);
    EXPECT_FALSE(host.video());
    EXPECT_FALSE(host.blocksInput());
    EXPECT_EQ(answers(), (Answers{{"callMsg", "success"}}));
}

TEST_F(SimulatedHostTest, VideoClosedEarlyFails) {
    SimulatedHost& host = install({});
    host.call("ADShowVideo", "Random props");
    const glm::vec2 screen(800, 600);
    // Computed for the same screen size that is passed to pointerDown(), so the points tested are
    // where the host looks for its button.
    const auto layout = SimulatedHost::layout(screen);
    EXPECT_TRUE(host.pointerDown(layout.screen.center(), screen)) << "the overlay takes presses";
    EXPECT_TRUE(host.video()) << "only the close button closes it";
    EXPECT_TRUE(host.pointerDown(layout.closeButton.center(), screen));
    EXPECT_FALSE(host.video());
    EXPECT_EQ(answers(), (Answers{{"callFail", "closed"}}));
    EXPECT_FALSE(host.pointerDown(layout.closeButton.center(), screen)) << "nothing up: the game's";
}

TEST_F(SimulatedHostTest, OperateOffersFollowTheChance) {
    // The two extremes make a random outcome certain: at 0 none of the 20 requests is answered, at
    // 1 each one is. Which of the two offers comes is still left to chance, so either text will
    // do.
    for (float chance : {0.0f, 1.0f}) {
        SimulatedHost::Config c;
        c.operateChance = chance;
        SimulatedHost& host = install(c);
        for (int i = 0; i < 20; ++i) host.call("onReqOperate", "2");
        const Answers got = answers();
        EXPECT_EQ(got.size(), chance > 0.0f ? 20u : 0u);
        for (const auto& [method, text] : got) {
            EXPECT_EQ(method, "callAcceptOperate");
            EXPECT_TRUE(text == "Lucky bag rain" || text == "Random props") << text;
        }
    }
}

TEST_F(SimulatedHostTest, AlertsAndLogoutToastQuitAsksToEnd) {
    SimulatedHost::Config c;
    c.toastSeconds = 2.0f;
    SimulatedHost& host = install(c);
    host.call("ADShowAlert", "获得金币");
    host.call("onLogout", "");
    ASSERT_EQ(host.toasts().size(), 2u);
    EXPECT_EQ(host.toasts()[0].text, "获得金币");
    EXPECT_FALSE(host.blocksInput()) << "toasts do not take the pointer";
    // 2.1 seconds outlast the 2 seconds of both toasts.
    host.update(2.1f);
    EXPECT_TRUE(host.toasts().empty());
    EXPECT_FALSE(host.quitRequested());
    host.call("ADShowQuit", "");
    EXPECT_TRUE(host.quitRequested());
    // None of the three calls sends the game a reply; their effect shows on the host alone.
    EXPECT_EQ(answers(), Answers{});
}

TEST_F(SimulatedHostTest, PolicyShowsUntilClosed) {
    file("Policy.txt", "text of the policy");
    SimulatedHost::Config c;
    c.folder = folder.path();
    SimulatedHost& host = install(c);
    host.call("YinSiZhengCe", "");
    ASSERT_TRUE(host.policy());
    EXPECT_EQ(*host.policy(), "text of the policy");
    // back() returns true when it closed something, and false when nothing was open.
    EXPECT_TRUE(host.back());
    EXPECT_FALSE(host.policy());
    EXPECT_FALSE(host.back());
}

TEST_F(SimulatedHostTest, SessionAutoAnswersOverrideTheOverlay) {
    SimulatedHost& host = install({});
    // The arguments set the video result, the channel info and the offer. With null for the
    // channel, onChannelInfo gets no reply at all, which is why the expected list below has two
    // entries for three requests.
    ASSERT_TRUE(host.setAuto("success", nullptr, "Random props"));
    host.call("TestADShowVideo", "Brawns");
    host.call("onChannelInfo", "");
    host.call("onReqOperate", "1");
    EXPECT_FALSE(host.video());
    EXPECT_EQ(answers(), (Answers{{"callMsg", "success"}, {"callAcceptOperate", "Random props"}}));

    // Now the channel is answered with the given object, while "none" keeps the offer silent.
    ASSERT_TRUE(host.setAuto("none", nlohmann::json{{"showExit", true}}, "none"));
    host.call("onChannelInfo", "");
    host.call("onReqOperate", "1");
    EXPECT_EQ(answers(), (Answers{{"callChannel", R"({"showExit":true})"}}));

    // An unknown video result, channel info that is a plain number and an unknown offer are each
    // refused with false.
    EXPECT_FALSE(host.setAuto("maybe", nullptr, "none"));
    EXPECT_FALSE(host.setAuto("none", 3, "none"));
    EXPECT_FALSE(host.setAuto("none", nullptr, "Jackpot"));

    // Sends the game a host message that no request asked for.
    host.hostCall("callSHowPP", "jump");
    EXPECT_EQ(answers(), (Answers{{"callSHowPP", "jump"}}));
}

} // namespace

namespace {

TEST_F(SimulatedHostTest, OffersTheNativeAdsOfItsFolderWithLocalPictures) {
    file("NativeAds.json", R"(// comments are fine
        {"codes": ["103"], "hide": ["106"],
         "ads": [{"code": 200, "adList": [{"adId": "a", "imgUrlList": ["Ads/B.png", "http://x/y.png"]}]},
                 {"code": 200, "adList": [{"adId": "b"}]}],
         "icon": {"code": 200, "adList": [{"adId": "i", "icon": "I.png"}], "icon": {"type": 2}}})");
    SimulatedHost& host = install(SimulatedHost::Config::load(folder.path(), {}));
    const std::string local =
        "file://" +
        (std::filesystem::absolute(folder.path()) / "Ads/B.png").lexically_normal().string();

    host.call("ADShowNative", "101"); // a code the file does not list
    EXPECT_TRUE(answers().empty());
    host.call("TestADShowNative", "103");
    auto got = answers();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "callNaviteData");
    const auto first = nlohmann::json::parse(got[0].second);
    EXPECT_EQ(first["adList"][0]["imgUrlList"], nlohmann::json({local, "http://x/y.png"}));
    host.call("ADShowNative", "103");
    got = answers();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(got[0].second)["adList"][0]["adId"], "b") << "in turn";

    host.call("showIconNavtive", "0_100");
    got = answers();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "callIconNaviteData");
    host.call("ADHideNative", "");
    EXPECT_EQ(answers(), (Answers{{"hideNavite", ""}}));
    host.call("ADShowNative", "106"); // going home: the card's dialog is gone
    EXPECT_EQ(answers(), (Answers{{"hideNavite", ""}}));
}

TEST_F(SimulatedHostTest, TheShippedHostTakesItsCardDownAtHomeAndBackInTheBattle) {
    SimulatedHost& host =
        install(SimulatedHost::Config::load(std::filesystem::path(TANK_RESOURCE_DIR) / "Host", {}));
    host.call("TestADShowNative", "103");
    auto got = answers();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "callNaviteData");
    for (const char* code : {"106", "108"}) {
        SCOPED_TRACE(code);
        host.call("ADShowNative", code);
        EXPECT_EQ(answers(), (Answers{{"hideNavite", ""}}));
    }
}

TEST_F(SimulatedHostTest, TheGamesAdReportsAreLoggedAndToastOnlyWithTheDeveloperSwitch) {
    for (bool showReports : {false, true}) {
        SCOPED_TRACE(showReports);
        SimulatedHost::Config c;
        c.showReports = showReports;
        SimulatedHost& host = install(c);
        platform::Log::drain();
        host.call("icon_reportAdClick", "i");
        host.call("reportAdShow", "a");
        EXPECT_TRUE(platform::Log::contains("icon_reportAdClick 'i'"));
        EXPECT_TRUE(platform::Log::contains("reportAdShow 'a'"));
        if (!showReports) {
            EXPECT_TRUE(host.toasts().empty()) << "a real host shows no bookkeeping";
            continue;
        }
        ASSERT_EQ(host.toasts().size(), 2u);
        EXPECT_NE(host.toasts()[0].text.find("icon_reportAdClick i"), std::string::npos);
    }
}

TEST_F(SimulatedHostTest, NoOfferByChanceInTheQuietSecondsButSessionAnswersStill) {
    SimulatedHost::Config c;
    c.operateChance = 1.0f;
    c.quietSeconds = 60.0f;
    SimulatedHost& host = install(c);
    host.call("onReqOperate", "1");
    host.update(59.5f);
    host.call("onReqOperate", "1");
    EXPECT_TRUE(answers().empty()) << "the first minute is the player's";
    host.update(1.0f);
    host.call("onReqOperate", "1");
    EXPECT_EQ(answers().size(), 1u);

    SimulatedHost& scripted = install(c);
    ASSERT_TRUE(scripted.setAuto("none", nullptr, "Random props"));
    scripted.call("onReqOperate", "1");
    EXPECT_EQ(answers(), (Answers{{"callAcceptOperate", "Random props"}}));
}

TEST_F(SimulatedHostTest, AFaultyNativeAdFileOffersNone) {
    // The text breaks off inside an array, so it cannot be parsed. Loading must survive that and
    // leave a log message, and both kinds of ad request then go unanswered.
    file("NativeAds.json", "{\"ads\": [");
    platform::Log::drain();
    SimulatedHost& host = install(SimulatedHost::Config::load(folder.path(), {}));
    EXPECT_TRUE(platform::Log::contains("no native ads are offered"));
    host.call("ADShowNative", "103");
    host.call("showIconNavtive", "0_100");
    EXPECT_TRUE(answers().empty());
}

} // namespace
