#include "HostFixture.h"
#include "host/ClientIdeSystem.h"
#include "platform/host/Base64.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasScaler.h"

using hosttest::HostFixture;
using platform::Log;
using platform::SpritePtr;

namespace {

class ClientIdeMessageTest : public HostFixture {
protected:
    // Throws away the calls made while the fixture was built, so a case sees only its own.
    void SetUp() override { sent(); }

    // Parks a video request whose answers are noted in `videoAnswers`.
    void requestVideo(const platform::Object* owner = nullptr) {
        // Without an owner the callback is not tied to any object. With one, the answer is dropped
        // once that object is gone.
        ClientIdeSystem::Control(
            "ADShowVideo", "Coins", true, [this](bool ok) { videoAnswers.push_back(ok); }, owner);
    }
    void requestChannel() {
        // Stores a copy, so an answer noted here does not change when a later one arrives.
        ClientIdeSystem::Control("onChannelInfo",
                                 [this](const ChannelObj& o) { channels.push_back(o); });
    }
    void requestPicture(int slot) {
        // The slot number goes out with the request, but answers are matched to requests by order,
        // not by slot.
        ClientIdeSystem::Control("CustomizeImg", slot,
                                 [this](SpritePtr p) { pictures.push_back(std::move(p)); });
    }

    // These three lists keep the answers in the order in which the callbacks ran.
    std::vector<bool> videoAnswers;
    std::vector<ChannelObj> channels;
    std::vector<SpritePtr> pictures;
};

// ------------------------------------------------------------------------ videos

TEST_F(ClientIdeMessageTest, AnEmptySuccessLeavesTheVideoCallbackWaiting) {
    requestVideo();
    // An empty success text is not taken as an answer: the slot stays occupied and the later "ok"
    // still finds the callback.
    host.videoSuccess("");
    frame();
    EXPECT_TRUE(videoAnswers.empty());
    EXPECT_TRUE(Log::contains("接收成功"));
    host.videoSuccess("ok");
    frame();
    EXPECT_EQ(videoAnswers, std::vector<bool>{true});
}

TEST_F(ClientIdeMessageTest, OnlyTheFirstAnswerReachesTheVideoCallback) {
    requestVideo();
    host.videoSuccess("ok");
    // The first answer has emptied the slot, so these two find no callback. The failure is still
    // logged.
    host.videoSuccess("ok");   // a second success
    host.videoFail("timeout"); // a failure after the success
    frame();
    EXPECT_EQ(videoAnswers, std::vector<bool>{true});
    EXPECT_TRUE(Log::contains("err：timeout"));
    // The slot can be used again, and this time the failure is the first answer and gives false.
    requestVideo();
    host.videoFail("no fill");
    frame();
    EXPECT_EQ(videoAnswers, (std::vector<bool>{true, false}));
}

TEST_F(ClientIdeMessageTest, ASecondVideoRequestTakesOverTheSlot) {
    std::vector<std::string> heard;
    ClientIdeSystem::Control("ADShowVideo", "Coins", true, [&](bool) { heard.push_back("first"); });
    // There is a single video slot, so this replaces the first callback, which is never called.
    ClientIdeSystem::Control("ADShowVideo", "Brawns", true,
                             [&](bool) { heard.push_back("second"); });
    host.videoSuccess();
    frame();
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
}

TEST_F(ClientIdeMessageTest, AVideoCallbackMayParkTheNextRequest) {
    // The receiver has to empty the slot before it calls back. Emptying it afterwards would wipe
    // out the request parked from inside the callback, and the second success would reach nobody.
    ClientIdeSystem::Control("ADShowVideo", "Draws", true, [this](bool) { requestVideo(); });
    host.videoSuccess();
    frame();
    EXPECT_TRUE(receiver.Action) << "the new request survives the answer that caused it";
    host.videoSuccess();
    frame();
    EXPECT_EQ(videoAnswers, std::vector<bool>{true});
}

// A requester whose callbacks touch its own fields, as a panel's do.
class Requester : public platform::Component {
    TANK_COMPONENT(Requester)
public:
    int answers = 0;
};

TEST_F(ClientIdeMessageTest, AnswersForARequesterGoneWithItsSceneAreDropped) {
    // The fixture folder holds the "Menu" scene loaded below.
    world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/host");
    Requester& panel = world.createEntity("Panel").addComponent<Requester>();
    // The callback writes to the panel through a reference. The owner passed at the end lets the
    // receiver notice that the panel is gone and leave the callback alone.
    ClientIdeSystem::Control(
        "ADShowVideo", "Coins", true, [&panel](bool) { ++panel.answers; }, &panel);
    ClientIdeSystem::Control(
        "onChannelInfo", [&panel](const ChannelObj&) { ++panel.answers; }, &panel);
    ClientIdeSystem::Control(
        "CustomizeImg", 1, [&panel](SpritePtr) { ++panel.answers; }, &panel);
    requestChannel(); // unbound, still waiting behind the panel's request
    // Destroys the panel while its three requests are still parked; the receiver itself stays.
    world.loadScene("Menu");
    frame();
    ASSERT_TRUE(ClientIdeMessage::Instance) << "the receiver survives scene loads";
    host.videoSuccess();
    // This answer belongs to the panel's request at the head of the line and is dropped with it.
    // The next one can then reach the unbound request.
    host.channel("{}");
    host.channel(R"({"mail":"a@b.c"})");
    host.picture(1);
    frame();
    EXPECT_TRUE(Log::contains("callMsg: the requester is gone"));
    EXPECT_TRUE(Log::contains("callChannel: the requester is gone"));
    EXPECT_TRUE(Log::contains("callImgArr: the requester is gone"));
    ASSERT_EQ(channels.size(), 1u) << "the dropped answer still used up its request";
    EXPECT_EQ(channels[0].mail, "a@b.c");
}

// ---------------------------------------------------------------------- channels

TEST_F(ClientIdeMessageTest, ChannelAnswersServeRequestsInOrder) {
    requestChannel();
    requestChannel();
    // The answers name no request, so the order of arrival is the only link between the two.
    host.channel(R"({"channelName":"vivo","mail":"first@x"})");
    host.channel(R"({"channelName":"huawei","mail":"second@x"})");
    frame();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].initChannel, Channel::vivo);
    EXPECT_EQ(channels[0].mail, "first@x");
    EXPECT_EQ(channels[1].initChannel, Channel::huawei);
    EXPECT_EQ(channels[1].mail, "second@x");
}

TEST_F(ClientIdeMessageTest, AnEmptyChannelAnswerHandsOverTheEarlierOptions) {
    // Options are stored even when nobody has asked for them.
    host.channel(R"({"channelName":"xiaomi","showMail":true,"safeSize":30})"); // nothing parked
    frame();
    requestChannel();
    // An empty text changes nothing and hands over what is stored, here the xiaomi options from
    // before.
    host.channel("");
    frame();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].initChannel, Channel::xiaomi);
    EXPECT_TRUE(channels[0].showMail);
    EXPECT_EQ(channels[0].safeSize, 30);
    EXPECT_TRUE(Log::contains("使用默认参数"));
}

TEST_F(ClientIdeMessageTest, AFullAnswerResetsEveryOptionItLeavesOut) {
    host.channelOptions(nlohmann::json{{"channelName", "google"},
                                       {"mail", "m@x"},
                                       {"moreGames", true},
                                       {"ysclBtn", true},
                                       {"showMail", true},
                                       {"showAdIcon", true},
                                       {"showExit", false},
                                       {"showLogout", true},
                                       {"platform", "Ios"},
                                       {"showSideCard", true},
                                       {"safeSize", 44},
                                       {"entrance", "true_true"}});
    frame();
    // Makes sure that the first answer really was stored; otherwise the resets below would prove
    // nothing.
    ASSERT_EQ(receiver.platform, Platform::Ios);
    requestChannel();
    // Names only two options. The rest must return to their defaults and not keep the values of
    // the first answer.
    host.channel(R"({"channelName":"oppo","showExit":true})");
    frame();
    ASSERT_EQ(channels.size(), 1u);
    const ChannelObj& o = channels[0];
    EXPECT_EQ(o.initChannel, Channel::oppo);
    // Pins the number as well as the name, so an enumerator inserted ahead of oppo is noticed
    // here.
    EXPECT_EQ(static_cast<int>(o.initChannel), 7);
    EXPECT_TRUE(o.showExit);
    EXPECT_EQ(o.mail, "");
    EXPECT_FALSE(o.moreGames || o.ysclBtn || o.showMail || o.showAdIcon || o.showLogout ||
                 o.showSideCard);
    EXPECT_EQ(o.platform, Platform::Null);
    EXPECT_EQ(o.safeSize, 0);
    EXPECT_TRUE(o.entranceArr.empty());
}

TEST_F(ClientIdeMessageTest, EntranceWordsBecomeSwitches) {
    requestChannel();
    // "False" is accepted in any case and without complaint, while "x" becomes false and is
    // logged. That gives three switches and one complaint.
    host.channel(R"({"entrance":"true_False_x"})");
    frame();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].entranceArr, (std::vector<bool>{true, false, false}));
    // Takes the lines out to count them, since Log::contains could not tell one complaint from
    // two.
    const auto log = Log::drain();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("转换为布尔值") != l.npos; }),
              1);
}

TEST(StringToBoolListTest, TruthWordsAnyCaseWithBlanks) {
    struct Case {
        const char* input;
        char splitter;
        std::vector<bool> expected;
        int errors;
    };
    // An empty input gives an empty list, but a trailing splitter leaves an empty last word, which
    // counts as false and as an error. Blanks and tabs around a word are ignored, and digits are
    // not truth words.
    const Case cases[] = {
        {"", '_', {}, 0},
        {"true", '_', {true}, 0},
        {" TRUE _\tfalse ", '_', {true, false}, 0},
        {"True,yes", ',', {true, false}, 1},
        {"true_", '_', {true, false}, 1},
        {"1_0", '_', {false, false}, 2},
    };
    for (const Case& c : cases) {
        // Empties the log, so the count after the call belongs to this input alone.
        Log::drain();
        EXPECT_EQ(ClientIdeMessage::StringToBoolList(c.input, c.splitter), c.expected) << c.input;
        EXPECT_EQ(static_cast<int>(Log::drain().size()), c.errors) << c.input;
    }
}

TEST_F(ClientIdeMessageTest, AFaultyChannelAnswerIsPartlyStoredAndServesNoRequest) {
    struct Case {
        const char* text;
        const char* logged;
        bool mailStored; // "mail" comes second in the host's key order
    };
    // Options are stored one after another until the first faulty one. A bad channelName comes
    // before mail and keeps the old address, while a fault after mail leaves the new one stored. A
    // text that is no JSON object stores nothing. 1e3 is refused because it is written as a
    // floating number, and 3000000000 exceeds a 32-bit int.
    const Case cases[] = {
        {R"({"channelName": )", "not a JSON object", false},
        {R"(["oppo"])", "not a JSON object", false},
        {R"({"channelName":"OPPO","mail":"new@x"})", "'channelName' names no member", false},
        {R"({"mail":"new@x","moreGames":"yes"})", "'moreGames' is not true or false", true},
        {R"({"mail":"new@x","platform":"Android2"})", "'platform' names no member", true},
        {R"({"mail":"new@x","safeSize":1e3})", "'safeSize' is not a whole number", true},
        {R"({"mail":"new@x","safeSize":3000000000})", "'safeSize' is out of range", true},
        {R"({"mail":"new@x","entrance":true})", "'entrance' is not a text", true},
    };
    requestChannel();
    for (const Case& c : cases) {
        // This valid answer sets the known address and uses up the waiting request: the one parked
        // before the loop, or the one the previous faulty answer left behind.
        host.channel(R"({"mail":"old@x"})");
        frame();
        channels.clear();
        // Parks exactly one request, which must still be waiting after the faulty answer.
        requestChannel();
        Log::drain();
        host.channel(c.text);
        frame();
        EXPECT_TRUE(Log::contains(c.logged)) << c.text;
        EXPECT_TRUE(channels.empty()) << c.text;
        EXPECT_EQ(receiver.ActionCh.size(), 1u) << c.text;
        EXPECT_EQ(receiver.mail, c.mailStored ? "new@x" : "old@x") << c.text;
    }
}

// ---------------------------------------------------------------------- pictures

class PictureAnswerTest : public ClientIdeMessageTest {
protected:
    void SetUp() override {
        ClientIdeMessageTest::SetUp();
        // The pictures measure 1x1, 2x2 and 3x3 with four bytes a pixel, that is 4, 16 and 36
        // bytes.
        for (int i = 1; i <= 3; ++i)
            receiver.customizeImgArr.push_back(platform::Sprite::fromPixels(
                i, i, std::vector<std::uint8_t>(static_cast<std::size_t>(i * i * 4))));
    }
};

TEST_F(PictureAnswerTest, AnEmptyPictureTextServesTheBuiltInPictureOfItsSlot) {
    requestPicture(1);
    requestPicture(2);
    // The answer for slot 2 serves the request made for slot 1, because that one is older. Slots
    // count from 1, so the picture is element 1 of the array.
    host.picture(2);
    frame();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0], receiver.customizeImgArr[1]);
    EXPECT_EQ(receiver.ActionIMG.size(), 1u) << "the oldest request was served";
    EXPECT_TRUE(Log::contains("没有自定义图片使用默认参数"));
}

TEST_F(PictureAnswerTest, ABase64PictureArrivesWholeWithItsPivotAtTheCentre) {
    requestPicture(3);
    host.picture(3, ScriptedHost::pngBase64(6, 4));
    frame();
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_TRUE(pictures[0]);
    EXPECT_EQ(pictures[0]->texture()->width(), 6);
    // The pixels are decoded to four bytes each: 6 * 4 * 4 = 96.
    EXPECT_EQ(pictures[0]->texture()->pixels().size(), 6u * 4u * 4u);
    EXPECT_EQ(pictures[0]->rect(), (platform::Rect{{0, 0}, {6, 4}}));
    EXPECT_EQ(pictures[0]->pivot(), glm::vec2(0.5f));
}

TEST_F(PictureAnswerTest, PiecesAfterThePictureAreIgnored) {
    const std::string png = ScriptedHost::pngBase64(6, 4);
    struct Case {
        std::string answer;
        int width; // of the picture served; 2 is slot 2's built-in one
    };
    const Case cases[] = {
        {"3_QEL_" + png + "_QEL_", 6},
        {"3_QEL_" + png + "_QEL_tail_QEL_more", 6},
        {"2_QEL__QEL_" + png, 2},
    };
    for (const Case& c : cases) {
        pictures.clear();
        requestPicture(1);
        host.hostCall("callImgArr", c.answer);
        frame();
        ASSERT_EQ(pictures.size(), 1u) << c.answer.substr(0, 12);
        ASSERT_TRUE(pictures[0]) << c.answer.substr(0, 12);
        EXPECT_EQ(pictures[0]->texture()->width(), c.width) << c.answer.substr(0, 12);
    }
}

TEST_F(PictureAnswerTest, AnAnswerThatCannotGiveAPictureServesItsRequestWithNone) {
    struct Case {
        const char* fault;
        std::function<void(ScriptedHost&)> answer;
        const char* logged;
    };
    // The faults cover the encoding, the decoded content, the size, the message form and the slot.
    // Only slots 1 to 3 have a built-in picture here, so 0, 4 and "x" find none.
    const Case cases[] = {
        {"bad base64", [](ScriptedHost& h) { h.badBase64Picture(1); }, "not standard base64"},
        {"no picture", [](ScriptedHost& h) { h.nonImagePicture(1); }, "no PNG or JPEG"},
        {"oversized", [](ScriptedHost& h) { h.oversizedPicture(1); }, "5000x5000"},
        {"no delimiter", [](ScriptedHost& h) { h.hostCall("callImgArr", "1"); }, "no '_QEL_'"},
        {"slot 0", [](ScriptedHost& h) { h.picture(0); }, "slot '0' has no built-in"},
        {"slot 4", [](ScriptedHost& h) { h.picture(4); }, "slot '4' has no built-in"},
        {"slot x", [](ScriptedHost& h) { h.hostCall("callImgArr", "x_QEL_"); },
         "slot 'x' has no built-in"},
    };
    for (const Case& c : cases) {
        pictures.clear();
        Log::drain();
        requestPicture(1);
        requestPicture(2);
        // The faulty answer still uses up the oldest request and hands it an empty picture. If the
        // request stayed, each later picture would go to the wrong requester.
        c.answer(host);
        host.picture(2); // the next answer still reaches the next request
        frame();
        ASSERT_EQ(pictures.size(), 2u) << c.fault;
        EXPECT_FALSE(pictures[0]) << c.fault;
        EXPECT_EQ(pictures[1], receiver.customizeImgArr[1]) << c.fault;
        EXPECT_TRUE(Log::contains(c.logged)) << c.fault;
    }
}

TEST_F(PictureAnswerTest, APictureAnswerWithNothingParkedIsLogged) {
    host.picture(1);
    // Nothing is parked, so the answer ends in a log line.
    frame();
    EXPECT_TRUE(Log::contains("no picture request is waiting"));
}

TEST(ConvertFromBase64Test, DecodesPngAndRefusesTheRest) {
    const auto picture = ClientIdeMessage::ConvertFromBase64(ScriptedHost::pngBase64(2, 3));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->texture()->height(), 3);
    // A refusal comes back as an empty pointer, so callers have to test the result.
    EXPECT_FALSE(ClientIdeMessage::ConvertFromBase64(""));
    EXPECT_FALSE(ClientIdeMessage::ConvertFromBase64("Zm9vYmFy"));
    EXPECT_FALSE(ClientIdeMessage::ConvertFromBase64("%%%"));
}

TEST(ReceiverConfigTest, BuiltInPicturesLoadFromTheirConfiguredPaths) {
    // Declared first and so destroyed last, after the world and the receiver in it.
    hosttest::StaticsReset statics;
    platform::World world;
    world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/host");
    platform::Entity& e = world.createEntity("ClientIdeMessage");
    e.setActive(false); // configure before it is created, as a template would
    auto& r = e.addComponent<ClientIdeMessage>();
    // The paths must be in place before the activation below, which loads the pictures.
    r.customizeImgPaths = {"Textures/Custom1", "Textures/Missing"};
    e.setActive(true);
    // A picture that cannot be loaded keeps its place as an empty entry, so the slots after it do
    // not shift.
    ASSERT_EQ(r.customizeImgArr.size(), 2u);
    ASSERT_TRUE(r.customizeImgArr[0]);
    EXPECT_EQ(r.customizeImgArr[0]->nativeSize(), glm::vec2(2, 2));
    EXPECT_FALSE(r.customizeImgArr[1]);
    EXPECT_TRUE(Log::contains("Textures/Missing"));
}

// ------------------------------------------------------------------- other answers

TEST_F(ClientIdeMessageTest, PolicyTextAndAssetPathsServeTheirSingleSlots) {
    std::vector<std::string> texts;
    std::vector<std::vector<std::string>> pathLists;
    ClientIdeSystem::Control("YinSiZhengCeVal", [&](const std::string& t) { texts.push_back(t); });
    ClientIdeSystem::Control("onAbPath",
                             [&](const std::vector<std::string>& p) { pathLists.push_back(p); });
    // Here an empty text is a real answer, unlike with videos: the callback hears it and the slot
    // is used up, so "late" reaches nobody.
    host.policyText("");
    host.policyText("late");
    host.hostCall("callAbPath", R"(["a/b","c"])");
    // The first list has already used the slot, so this empty one is not delivered.
    host.hostCall("callAbPath", "[]");
    frame();
    EXPECT_EQ(texts, std::vector<std::string>{""});
    EXPECT_TRUE(Log::contains("没有接收到参数"));
    EXPECT_EQ(pathLists, (std::vector<std::vector<std::string>>{{"a/b", "c"}}));
    ClientIdeSystem::Control("onAbPath",
                             [&](const std::vector<std::string>& p) { pathLists.push_back(p); });
    host.hostCall("callAbPath", "a/b");
    frame();
    EXPECT_TRUE(Log::contains("not a JSON array of texts"));
    EXPECT_TRUE(receiver.ActionAb) << "a malformed list leaves the request waiting";
}

// Stands in for the views and handlers the receiver forwards to, under their type names.
class FakeHandler : public platform::Component {
public:
    explicit FakeHandler(std::string type) : type_(std::move(type)) {}
    // The receiver finds its targets by this name, which lets one class stand in for five
    // different components.
    std::string_view typeName() const override { return type_; }
    bool onMessage(std::string_view name, const platform::MessageArg& arg) override {
        // Notes each message as name(argument). Whole numbers become digits and anything else is
        // taken as text, so a message without an argument reads "name()".
        heard.push_back(std::string(name) + "(" +
                        (arg.isInt() ? std::to_string(arg.asInt()) : arg.asText()) + ")");
        return true;
    }
    std::vector<std::string> heard;

private:
    std::string type_;
};

TEST_F(ClientIdeMessageTest, HostCallsForViewsAndHandlersReachTheOnesInTheScene) {
    auto add = [&](const char* type) -> FakeHandler& {
        return world.createEntity(type).addComponent<FakeHandler>(type);
    };
    FakeHandler& ad = add("ADCanvasInfo");
    // The icon view hears the same show and close messages as the other advertising view, so each
    // needs its own list to prove that the calls are not mixed up.
    FakeHandler& icon = add("ADCanvasIconInfo");
    FakeHandler& gate = add("PrivacyPolicy");
    FakeHandler& mask = add("AdMask");
    FakeHandler& op = add("HostOperateHandler");
    host.hostCall("callNaviteData", R"({"code":200})");
    host.hostCall("hideNavite");
    host.hostCall("callIconNaviteData", R"({"code":0})");
    host.hostCall("hideIconNavite");
    host.hostCall("IconSetActive", "true");
    // Only the lower-case "true" switches the icon on. "True" arrives as 0, unlike the entrance
    // words, which ignore case.
    host.hostCall("IconSetActive", "True");
    // The word selects the message: "jump" opens the game and "show" brings up the policy scene.
    host.hostCall("callSHowPP", "jump");
    host.hostCall("callSHowPP", "show");
    host.hostCall("abMask", "1");
    host.hostCall("callAcceptOperate", "Random props");
    frame();
    EXPECT_EQ(ad.heard,
              (std::vector<std::string>{R"(showNativeAD({"code":200}))", "onCallNativeClose()"}));
    EXPECT_EQ(icon.heard,
              (std::vector<std::string>{R"(showNativeAD({"code":0}))", "onCallNativeClose()",
                                        "setIconShow(1)", "setIconShow(0)"}));
    EXPECT_EQ(gate.heard, (std::vector<std::string>{"openGame()", "showPPScene()"}));
    EXPECT_EQ(mask.heard, std::vector<std::string>{"Show(1)"});
    EXPECT_EQ(op.heard, std::vector<std::string>{"AcceptOperate(Random props)"});
}

TEST_F(ClientIdeMessageTest, WithoutViewsOrHandlersTheReceiverSaysWhatIsMissing) {
    // Each entry holds the host call, with its argument if it has one, and the line it must log.
    // Broken data is reported as a loading failure and good data without a view as a missing view,
    // so the two can be told apart.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"callNaviteData", R"({"code":200})"}, "请添加广告预制体"},
        {{"callNaviteData", "{code"}, "原生加载失败"},
        {{"callIconNaviteData", R"({"code":200})"}, "请添加广告预制体"},
        {{"callIconNaviteData", "[]"}, "原生ICON加载失败"},
        {{"hideNavite"}, "请添加广告预制体"},
        {{"hideIconNavite"}, "请添加ICON广告预制体"},
        {{"callAcceptOperate", "Lucky bag rain"}, "no operate handler"},
        {{"abMask", ""}, "no advertising mask"},
    };
    for (const auto& [call, logged] : cases) {
        Log::drain();
        // An entry with only a name is sent without any argument, which is not the same as the
        // empty text given to "abMask".
        host.hostCall(call[0], call.size() > 1 ? std::optional(call[1]) : std::nullopt);
        frame();
        EXPECT_TRUE(Log::contains(logged)) << call[0];
    }
    world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/host");
    // "Menu" stands after "Privacy" in the build list and is the scene the jump must open.
    world.setBuildList({"Privacy", "Menu"});
    host.hostCall("callSHowPP", "jump"); // opening the game needs no gate
    frame();
    EXPECT_EQ(world.sceneName(), "Menu");
}

// ------------------------------------------------------------------ creation

TEST_F(ClientIdeMessageTest, CreationAnnouncesReadinessAndASecondReceiverRemovesItself) {
    EXPECT_EQ(ClientIdeMessage::Instance.get(), &receiver);
    EXPECT_TRUE(receiver.entity().survivesSceneLoads());
    platform::Entity& second = world.createEntity("ClientIdeMessage");
    // The second receiver marks its entity for destruction while it is being created, so no frame
    // is needed before the check.
    second.addComponent<ClientIdeMessage>();
    EXPECT_TRUE(second.isDestroying());
    EXPECT_TRUE(Log::contains("销毁自身"));
    // The second one must not take over Instance, or the parked requests of the first could no
    // longer be reached through it.
    EXPECT_EQ(ClientIdeMessage::Instance.get(), &receiver);
    EXPECT_TRUE(sent().empty()) << "only the first receiver says it is ready";
}

TEST(ReceiverCreationTest, TheFirstReceiverSendsOnReady) {
    hosttest::StaticsReset statics;
    platform::World world;
    // The host must be in place before the receiver is created, or the call made on creation would
    // go unrecorded.
    ScriptedHost& host = ScriptedHost::install(world);
    world.createEntity("ClientIdeMessage").addComponent<ClientIdeMessage>();
    // Compares the whole record: one call, without a text.
    EXPECT_EQ(host.calls(), (std::vector<platform::ScriptedTransport::Call>{{"onReady", ""}}));
    EXPECT_TRUE(Log::contains("赋值自身instance"));
}

TEST_F(ClientIdeMessageTest, ScreenResizeIsOnlyLogged) {
    // Called directly and not through the host, so no frame is needed.
    receiver.OnScreenResize(1080, 2400);
    EXPECT_TRUE(Log::contains("Window resized to: 1080x2400"));
}

} // namespace

namespace {

// ---------------------------------------------------------------- screen adaptation

class ScreenAdaptationTest : public HostFixture {
protected:
    void SetUp() override {
        world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/host");
        // The design's width to height ratio, 900 / 1600 = 0.5625, is what the screens below are
        // compared with.
        receiver.width = 900; // a 9:16 design
        receiver.height = 1600;
        frame(); // the receiver starts and listens for scene loads
        // Has to come after the frame above, because the first adaptation is triggered by the load
        // itself.
        world.loadScene("Adapt");
        frame();
        // Looked up only now, since the camera and the scaler belong to the loaded scene.
        camera = platform::Camera::main(world);
        ASSERT_TRUE(camera);
        scaler = world.findComponent<platform::CanvasScaler>();
        ASSERT_TRUE(scaler);
    }
    platform::Camera* camera = nullptr;
    platform::CanvasScaler* scaler = nullptr;
};

TEST_F(ScreenAdaptationTest, ANarrowerScreenMatchesWidthAndWidensTheCamera) {
    // Adapted once already at the load, for the default 9:16 screen.
    EXPECT_EQ(ClientIdeMessage::OldorthographicSize, 5.0f);
    // A match of 1 goes by height and 0 by width.
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
    struct Case {
        const char* screen;
        float size;
        float match;
    };
    // The size grows by the design ratio over the screen ratio: 900 / 2000 = 0.45 and 5 * 0.5625 /
    // 0.45 = 6.25. The repeat starts from the stored 5 again; from 6.25 it would reach 7.8125. For
    // 1200 / 1600 = 0.75 the formula gives 3.75, and the size stays at 5.
    const Case cases[] = {
        {"900_2000", 6.25f, 0.0f}, // 9:20
        {"900_2000", 6.25f, 0.0f}, // again: adaptations do not compound
        {"900_1600", 5.0f, 1.0f},  // 9:16
        {"1200_1600", 5.0f, 1.0f}, // wider: never below the scene's own size
    };
    for (const Case& c : cases) {
        host.hostCall("AdjustCanvasScalers", c.screen);
        frame();
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size) << c.screen;
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.screen;
    }
    EXPECT_TRUE(Log::contains("Canvas ReferenceResolution: 900x1600"));
}

TEST_F(ScreenAdaptationTest, AnEmptyTextUsesTheDeviceScreen) {
    // 1080 / 2400 is 0.45 as well, so the result equals that of "900_2000".
    world.service<platform::RenderSettings>().setScreenSize(1080, 2400);
    host.hostCall("AdjustCanvasScalers");
    frame();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.25f);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
}

TEST_F(ScreenAdaptationTest, AScreenSizeThatIsNoSizeChangesNothing) {
    // A size needs two positive whole numbers with an underscore between them. The list breaks
    // this by a missing half, another separator, a zero on either side, a negative width and two
    // empty halves.
    for (const char* bad : {"900", "900x2000", "0_2000", "900_0", "-9_16", "_"}) {
        Log::drain();
        host.hostCall("AdjustCanvasScalers", bad);
        frame();
        EXPECT_TRUE(Log::contains("is not a screen size")) << bad;
        // The camera keeps the size from the load, so a refused text does not leave a half-applied
        // adaptation on it.
        EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f) << bad;
    }
}

} // namespace
