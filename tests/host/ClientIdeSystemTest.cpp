/*
 * Tests the outgoing side of the host bridge: a Control or AdShow call goes in, and the method and
 * text pairs recorded by the scripted host come out through sent(). Requests that expect an answer
 * also leave a callback on the receiver; a test either looks at those slots or queues an answer on
 * the host and runs frame() to deliver it. Because sent() drains the record, an expectation covers
 * just the commands since the previous drain, so the order of calls and checks matters.
 */
#include "host/ClientIdeSystem.h"
#include "HostFixture.h"

#include <ctime>

using hosttest::HostFixture;
using platform::Log;

namespace {

class ClientIdeSystemTest : public HostFixture {
protected:
    // Without this drain the first exact comparison in a test would also find the start-up command
    // and fail.
    void SetUp() override { sent(); } // drops "onReady"
};

TEST_F(ClientIdeSystemTest, ControlFormsSendTheirMethodAndParameterAndParkOnlyVideoCallbacks) {
    struct Case {
        const char* form;
        // Takes the callback even for forms that have none, so one loop can drive all rows; those
        // lambdas ignore it.
        std::function<void(ClientIdeSystem::BoolCallback)> send;
        Calls expected;
        bool parks;
    };
    using S = ClientIdeSystem;
    // A true test flag puts "Test" before the method and leaves the parameter alone, while false
    // changes nothing. An absent parameter goes out as empty text, and the integer 2 as "2".
    const Case cases[] = {
        {"name", [](auto) { S::Control("onLogout"); }, {{"onLogout", ""}}, false},
        {"name, parameter",
         [](auto) { S::Control("ADShowNative", "101"); },
         {{"ADShowNative", "101"}},
         false},
        {"name, test",
         [](auto) { S::Control("ADInterstitial", true); },
         {{"TestADInterstitial", ""}},
         false},
        {"name, parameter, test",
         [](auto) { S::Control("ADShowNative", "103", true); },
         {{"TestADShowNative", "103"}},
         false},
        {"name, parameter, no test",
         [](auto) { S::Control("ADShowNative", "103", false); },
         {{"ADShowNative", "103"}},
         false},
        {"name, integer",
         [](auto) { S::Control("onReqOperate", 2); },
         {{"onReqOperate", "2"}},
         false},
        {"video, test, callback",
         [](auto cb) { S::Control("ADShowVideo", "Coins", true, cb); },
         {{"TestADShowVideo", "Coins"}},
         true},
        {"video, callback",
         [](auto cb) { S::Control("ADShowVideo", "Random props", cb); },
         {{"ADShowVideo", "Random props"}},
         true},
        {"alert, callback",
         [](auto cb) { S::Control("ADShowAlert", "done", cb); },
         {{"ADShowAlert", "done"}},
         false},
    };
    for (const Case& c : cases) {
        bool ran = false;
        c.send([&ran](bool) { ran = true; });
        EXPECT_EQ(sent(), c.expected) << c.form;
        // The alert row passes a callback as well, yet it must be neither parked here nor run.
        EXPECT_EQ(static_cast<bool>(receiver.Action), c.parks) << c.form;
        // The parked callback refers to this pass's ran, which ends with the loop body, and the
        // next row must start with an empty slot.
        receiver.Action = {};
        EXPECT_FALSE(ran) << c.form;
    }
}

TEST_F(ClientIdeSystemTest, RequestFormsParkInTheirSlots) {
    using S = ClientIdeSystem;
    S::Control("CustomizeImg", 1, [](platform::SpritePtr) {});
    S::Control("CustomizeImg", "2", [](platform::SpritePtr) {});
    S::Control("onChannelInfo", [](const ChannelObj&) {});
    S::Control("onChannelInfo", "x", [](const ChannelObj&) {});
    S::Control("YinSiZhengCeVal", [](const std::string&) {});
    S::Control("onAbPath", [](const std::vector<std::string>&) {});
    EXPECT_EQ(sent(), (Calls{{"CustomizeImg", "1"},
                             {"CustomizeImg", "2"},
                             {"onChannelInfo", ""},
                             {"onChannelInfo", "x"},
                             {"YinSiZhengCeVal", ""},
                             {"onAbPath", ""}}));
    // A second image or channel request joins the first instead of replacing it, hence two entries
    // each.
    EXPECT_EQ(receiver.ActionIMG.size(), 2u);
    EXPECT_EQ(receiver.ActionCh.size(), 2u);
    EXPECT_TRUE(receiver.ActionString);
    EXPECT_TRUE(receiver.ActionAb);
}

TEST_F(ClientIdeSystemTest, RoutingLogsTheCommandAndItsParameter) {
    Log::drain();
    ClientIdeSystem::Control("ADShowNative", "105");
    EXPECT_TRUE(Log::contains("ADShowNative '105'"));
}

TEST_F(ClientIdeSystemTest, AudioFormsJoinTheirFourValuesWithUnderscores) {
    using S = ClientIdeSystem;
    S::Control(2, "Sounds/shot");
    S::Control(1, "Sounds/bgm", false, 1.5f, 0.25f); // loop is not sent; open is true
    // Here the bool is the open flag and is sent, unlike the loop flag above. Values a form leaves
    // out become an empty name, true, 0 and 0, so Control(5) sends "_true_0_0".
    S::Control(3, "Sounds/bgm", false);
    S::Control(4, true);
    S::Control(5);
    S::Control(0);
    EXPECT_EQ(sent(), (Calls{{"PlaySound", "Sounds/shot_true_0_0"},
                             {"PlayMusic", "Sounds/bgm_true_1.5_0.25"},
                             {"OpenMusic", "Sounds/bgm_false_0_0"},
                             {"OpenSound", "_true_0_0"},
                             {"StopMusic", "_true_0_0"},
                             {"", "_true_0_0"}}));
    Log::drain();
    // Command 0 still went out with an empty method, but 9 and -1 must send nothing at all.
    S::Control(9);
    S::Control(-1, "x");
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(Log::contains("audio command 9 is not supported"));
}

TEST_F(ClientIdeSystemTest, NamedAdOperationsSendTheirFixedCommands) {
    // AdPause is the one row with two commands, and their order counts because Calls compares as a
    // sequence.
    const std::pair<void (*)(), Calls> cases[] = {
        {AdShow::AdCom, {{"ADShowNative", "101"}}},
        {AdShow::AdPause, {{"ADShowNative", "101"}, {"TestADInterstitial", ""}}},
        {AdShow::AdLoad, {{"ADShowNative", "102"}}},
        {AdShow::AdLoadEnd, {{"ADShowNative", "144"}}},
        {AdShow::AdWin, {{"TestADShowNative", "103"}}},
        {AdShow::AdLost, {{"TestADShowNative", "104"}}},
        {AdShow::AdLevelChoose, {{"ADShowNative", "105"}}},
        {AdShow::AdHome, {{"ADShowNative", "106"}}},
        {AdShow::AdOther, {{"ADShowNative", "107"}}},
        {AdShow::AdInGame, {{"ADShowNative", "108"}}},
        {AdShow::AdInGamePause, {{"ADShowNative", "109"}}},
        {AdShow::AdStartToGame, {{"ADShowNative", "110"}}},
        {AdShow::AdQuit, {{"ADShowQuit", ""}}},
        {AdShow::AdLogout, {{"onLogout", ""}}},
        {AdShow::AdYscl, {{"YinSiZhengCe", ""}}},
        {AdShow::AdMore, {{"ADShowMoreExciting", ""}}},
        {AdShow::AdSideBar, {{"onShowSideCardView", ""}}},
        {AdShow::AdVibLong, {{"onVibrateLong", ""}}},
        {AdShow::AdVibShort, {{"onVibrateShort", ""}}},
    };
    for (const auto& [operation, expected] : cases) {
        operation();
        // The message reads front(), so a row needs at least one expected command.
        EXPECT_EQ(sent(), expected) << expected.front().method << " " << expected.front().text;
    }
}

TEST_F(ClientIdeSystemTest, AlertAndTranslationFollowTheLanguage) {
    EXPECT_EQ(LanguageManager::mLanguage, Language::English);
    AdShow::AdAlert("获得金币", "Coins received");
    LanguageManager::mLanguage = Language::Chinese;
    AdShow::AdAlert("获得金币", "Coins received");
    EXPECT_EQ(sent(), (Calls{{"ADShowAlert", "Coins received"}, {"ADShowAlert", "获得金币"}}));
    // The text comes back unchanged and, as the next line checks, no command goes out for it.
    EXPECT_EQ(AdShow::AdFanYi("中", "en"), "中");
    EXPECT_TRUE(sent().empty());
}

TEST_F(ClientIdeSystemTest, QuitFromAndIsOppoActOnTheChannelAnswer) {
    std::vector<std::string> ran;
    // The label is copied into the callback because it runs after note() has returned; ran is
    // shared by reference.
    auto note = [&](std::string what) { return [&ran, what] { ran.push_back(what); }; };
    AdShow::AdQuitFrom(note("exit button"), note("exit at once"));
    AdShow::AdQuitFrom(note("exit button"), note("exit at once"));
    AdShow::AdQuitFrom({}, {}); // both absent
    AdShow::AdIsOppo(note("oppo"));
    AdShow::AdIsOppo(note("oppo"));
    EXPECT_EQ(sent().size(), 5u);
    // Answers go to the requests in the order they were made. The first true runs "exit button",
    // the false runs "exit at once", the next true meets empty callbacks and adds nothing, and of
    // the two channel names only oppo runs its callback, which leaves three entries.
    host.channel(R"({"showExit":true})");
    host.channel(R"({"showExit":false})");
    host.channel(R"({"showExit":true})");
    host.channel(R"({"channelName":"oppo"})");
    host.channel(R"({"channelName":"vivo"})");
    frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"exit button", "exit at once", "oppo"}));
    EXPECT_TRUE(Log::contains("AdIsOppo: channel vivo"));
}

// A local wall-clock time.
AdShow::Date local(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TEST_F(ClientIdeSystemTest, DayDifferenceCountsCalendarDays) {
    struct Case {
        AdShow::Date start, end;
        int days;
    };
    // Dates count, not elapsed time: two minutes across midnight give 1, and almost a whole day
    // within one date gives 0. The last row spans 60 days and 18 hours but gives 61, which is 31
    // for January, 29 for the leap February and 1 more.
    const Case cases[] = {
        {local(2024, 3, 9, 23, 59), local(2024, 3, 10, 0, 1), 1},
        {local(2024, 3, 10, 0, 1), local(2024, 3, 10, 23, 59), 0},
        {local(2024, 3, 10, 23, 59), local(2024, 3, 10, 0, 1), 0},
        {local(2024, 3, 10, 0, 1), local(2024, 3, 9, 23, 59), -1},
        {local(2023, 12, 31, 12, 0), local(2024, 3, 1, 6, 0), 61},
    };
    for (const Case& c : cases) EXPECT_EQ(AdShow::AdDayDiff(c.start, c.end), c.days);
    EXPECT_TRUE(Log::contains("2024-03-09 to 2024-03-10: 1"));
}

TEST_F(ClientIdeSystemTest, WithoutAReceiverTheCommandIsSentAndTheLossLogged) {
    // From here on receiver refers to a destroyed component, so the rest reads only the host and
    // the log.
    world.destroy(receiver.entity());
    frame();
    Log::drain();
    ClientIdeSystem::Control("ADShowVideo", "Coins", true, [](bool) {});
    EXPECT_EQ(sent(), (Calls{{"TestADShowVideo", "Coins"}}));
    EXPECT_TRUE(Log::contains("no ClientIdeMessage receiver"));
}

} // namespace
