#include "HostFixture.h"
#include "host/ADCanvasIconInfo.h"
#include "host/ADCanvasInfo.h"
#include "host/QELNaviteAdData.h"
#include "platform/host/ImageCodec.h"
#include "platform/net/PictureDownloads.h"
#include "platform/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>

using hosttest::HostFixture;
using nlohmann::json;
using platform::Log;
using Call = platform::ScriptedTransport::Call;

namespace {

// The shipped ad canvases, with pictures from files the test writes.
class NativeAdViewTest : public HostFixture {
protected:
    NativeAdViewTest() {
        // Has to come before the instantiate calls below, which look up their prefabs under this
        // root.
        world.resources().setRoot(TANK_RESOURCE_DIR);
        std::random_device rd;
        // The two random numbers keep test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() /
              ("tank_native_ad_test_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        // 4 by 6 pixels of four bytes each, 96 bytes in all; 255 throughout makes the picture
        // opaque white.
        std::vector<std::uint8_t> rgba(4 * 6 * 4, 255);
        const auto png = platform::ImageCodec::encodePng(4, 6, rgba);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a download can read it.
        std::ofstream(dir / "pic.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        pic = "file://" + (dir / "pic.png").string();
        full = world.instantiate("Prefabs/Ads/ADCanvas")->getComponent<ADCanvasInfo>();
        icon = world.instantiate("Prefabs/Ads/ADIconCanvas")->getComponent<ADCanvasIconInfo>();
        // Lets the new views start up, then drops the commands and log entries so far, so that a
        // test sees just its own.
        frame();
        sent();
        Log::drain();
    }
    ~NativeAdViewTest() override {
        std::error_code ec;
        // The error_code form does not throw on a failed removal, which matters in a destructor.
        std::filesystem::remove_all(dir, ec);
    }

    static json ad(int creativeType, std::vector<std::string> urls, int code = 200) {
        return {{"code", code},
                {"adList",
                 {{{"adId", "ad-7"},
                   {"title", "Tank Heroes"},
                   {"source", "QEL"},
                   {"clickBtnTxt", "Play"},
                   {"creativeType", creativeType},
                   {"imgUrlList", urls}}}}};
    }
    // Lets the downloads finish and hands their pictures over.
    void settle() {
        ASSERT_TRUE(world.service<platform::PictureDownloads>().waitIdle(10.0));
        frame();
    }
    std::vector<std::string> reports() {
        std::vector<std::string> out;
        for (const Call& c : sent()) out.push_back(c.method + " " + c.text);
        return out;
    }

    std::filesystem::path dir;
    std::string pic;
    // Both point at components of entities in world and are not deleted here.
    ADCanvasInfo* full = nullptr;
    ADCanvasIconInfo* icon = nullptr;
};

// A view's elements by role, as its drawing code reads them.
template <class View>
struct RolesOf : View {
    // Reaches elements() even if it is protected: a derived class may form the member pointer
    // through its own name, and the pointer can then be applied to a plain View. No RolesOf object
    // is ever created.
    static NativeAdView::Elements of(View& view) { return (view.*(&RolesOf::elements))(); }
};

TEST_F(NativeAdViewTest, EveryConfiguredElementFillsItsRole) {
    const NativeAdView::Elements f = RolesOf<ADCanvasInfo>::of(*full);
    const NativeAdView::Elements i = RolesOf<ADCanvasIconInfo>::of(*icon);
    struct Case {
        const char* role;
        // Untyped pointers let fields of different types share one table.
        const void* slot;
        const void* field;
    };
    // The slots hold the addresses of the view's fields, not their values. Comparing addresses
    // also catches two swapped roles whose fields happen to hold equal values, such as null.
    const Case cases[] = {
        {"nativeAd", f.nativeAd, &full->NativeAd},
        {"imageGroup", f.imageGroup, &full->AdImageGroup},
        {"image", f.image, &full->AdImage},
        {"textGroup", f.textGroup, &full->AdTextGroup},
        {"smallGroup", f.smallGroup, &full->AdSmallGroup},
        {"smallImage", f.smallImage, &full->AdSmallImage},
        {"threeGroup", f.threeGroup, &full->AdThreeGroup},
        {"threeImages", f.threeImages, &full->AdThreeImages},
        {"videoGroup", f.videoGroup, &full->AdVideoGroup},
        {"video", f.video, &full->Advideo},
        {"closeBtn", f.closeBtn, &full->AdCloseBtn},
        {"closeIcon", f.closeIcon, &full->AdCloseIcon},
        {"adBtn", f.adBtn, &full->AdBtn},
        {"btnText", f.btnText, &full->AdBtnText},
        {"sourceText", f.sourceText, &full->AdSourceText},
        {"title", f.title, &full->AdTitle},
        {"icon nativeAd", i.nativeAd, &icon->Icon_NativeAd},
        {"icon imageGroup", i.imageGroup, &icon->Icon_AdImageGroup},
        {"icon image", i.image, &icon->Icon_AdImage},
        {"icon textGroup", i.textGroup, &icon->Icon_AdTextGroup},
        {"icon smallGroup", i.smallGroup, &icon->Icon_AdSmallGroup},
        {"icon smallImage", i.smallImage, &icon->Icon_AdSmallImage},
        {"icon threeGroup", i.threeGroup, &icon->Icon_AdThreeGroup},
        {"icon threeImages", i.threeImages, &icon->Icon_AdThreeImages},
        {"icon videoGroup", i.videoGroup, &icon->Icon_AdVideoGroup},
        {"icon video", i.video, &icon->Icon_Advideo},
        {"icon closeBtn", i.closeBtn, &icon->Icon_AdCloseBtn},
        {"icon closeIcon", i.closeIcon, &icon->Icon_AdCloseIcon},
        {"icon sourceText", i.sourceText, &icon->Icon_AdSourceText},
        {"icon title", i.title, &icon->Icon_AdTitle},
        // The icon view has no action button; its small icon takes no role.
        {"icon adBtn", i.adBtn, nullptr},
        {"icon btnText", i.btnText, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(c.slot, c.field) << c.role;
}

TEST_F(NativeAdViewTest, RecordsKeepDefaultsForAbsentKeysAndIgnoreUnknownOnes) {
    // Mixes well-formed values with unknown keys, wrong types and a number too large for int, to
    // show that one odd value does not cost the rest of the record.
    const auto r = QELNaviteAdData::FromJson(
        R"({"code": 200, "extra": [1, 2], "config": {"isTest": true, "closePosY": 7.9, "new": 1},
            "adList": [{"adId": "x", "imgUrlList": ["a", 3, "b"], "creativeType": "7"}, 5],
            "icon": {"horizontal": "left", "vertical_num": 99999999999}})");
    // Stops the test on failure, because the lines below read through r.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, 200);
    EXPECT_TRUE(r->config.isTest);
    EXPECT_FALSE(r->config.closeBgBtn);
    // The fraction of 7.9 is cut off, not rounded.
    EXPECT_EQ(r->config.closePosY, 7);
    ASSERT_EQ(r->adList.size(), 1u) << "an item that is no object is skipped";
    EXPECT_EQ(r->adList[0].adId, "x");
    EXPECT_EQ(r->adList[0].imgUrlList, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r->adList[0].creativeType, 0) << "a text where a number belongs keeps the default";
    EXPECT_EQ(r->icon.horizontal, "left");
    // 99999999999 does not fit an int and is held at the largest one instead of wrapping round.
    EXPECT_EQ(r->icon.vertical_num, std::numeric_limits<int>::max());
    EXPECT_EQ(r->ToJson()["adList"][0]["imgUrlList"], json({"a", "b"}));

    // "[]", "200" and "null" are valid JSON but no objects, and they are refused just like the
    // empty and the truncated text.
    for (const char* bad : {"", "[]", "200", "{\"code\": 200", "null"})
        EXPECT_FALSE(QELNaviteAdData::FromJson(bad)) << bad;
}

// The record is outside text: it is logged cut like every host text, however large it is.
TEST_F(NativeAdViewTest, AHugeRecordIsLoggedCut) {
    QELNaviteAdData big = *QELNaviteAdData::FromJson(ad(7, {pic}).dump());
    big.adList.resize(20000, big.adList.front());
    big.adList.front().title = std::string(1u << 20, 'T');
    Log::drain();
    full->showNativeAD(big);
    std::size_t longest = 0;
    for (const std::string& line : Log::peek()) longest = std::max(longest, line.size());
    EXPECT_LE(longest, 200u);
    EXPECT_TRUE(Log::contains(R"({"adList":[{"adId":"ad-7","title":"TTT)"))
        << testing::PrintToString(Log::peek());
}

TEST_F(NativeAdViewTest, TheLogTextIsTheRecordsJsonUpToItsLimit) {
    const QELNaviteAdData r = *QELNaviteAdData::FromJson(
        json{{"code", 200}, {"adList", {{{"title", "坦克大战 \"Tank\"\n"}, {"imgUrlList", {"a"}}}}}}
            .dump());
    const std::string whole = r.ToLogText(1u << 20);
    EXPECT_EQ(json::parse(whole), r.ToJson()) << whole;
    for (const std::size_t limit : {0u, 1u, 20u, 31u, 32u, 33u, 34u, 80u}) {
        SCOPED_TRACE(limit);
        const std::string cut = r.ToLogText(limit);
        ASSERT_TRUE(cut.ends_with("..."));
        const std::string head = cut.substr(0, cut.size() - 3);
        EXPECT_LE(head.size(), limit);
        EXPECT_TRUE(whole.starts_with(head));
        EXPECT_NO_THROW((void)json(head).dump()) << "cut between characters";
    }
}

TEST_F(NativeAdViewTest, ACodeOtherThan200ResetsTheViewAndReportsNothing) {
    // Shows a working ad first, so that the reset has a title, a group and a picture to clear.
    full->showNativeAD(*QELNaviteAdData::FromJson(ad(7, {pic}).dump()));
    settle();
    ASSERT_TRUE(full->shown());
    sent();
    full->showNativeAD(*QELNaviteAdData::FromJson(ad(7, {pic}, 0).dump()));
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(full->AdTitle->text(), "");
    EXPECT_FALSE(full->AdSmallGroup->activeSelf());
    EXPECT_EQ(full->AdSmallImage->sprite(), nullptr);
}

// Which picture group each kind shows, and what an empty first address does.
TEST_F(NativeAdViewTest, TheCreativeTypeChoosesThePicture) {
    struct Case {
        int type;
        bool emptyAddress;
        const char* group; // shown group, "" for none
        bool shown;
    };
    // Types 2 and 104 use the single picture, 6 and 109 the video, 7 the small picture and 8 the
    // three; 5 and 42 show the ad without a picture group. An empty first address keeps 2 and 109
    // from showing at all, but not 7 or 42.
    const Case cases[] = {
        {2, false, "image", true}, {104, false, "image", true}, {2, true, "", false},
        {6, false, "video", true}, {109, true, "", false},      {7, false, "small", true},
        {7, true, "small", true},  {8, false, "three", true},   {5, false, "", true},
        {42, true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " empty " << c.emptyAddress);
        // Closes the previous row's ad and drops what that sent, so a row that should show nothing
        // does not find leftovers.
        full->onCallNativeClose();
        sent();
        const std::vector<std::string> urls =
            c.emptyAddress ? std::vector<std::string>{""} : std::vector<std::string>{pic};
        full->showNativeAD(*QELNaviteAdData::FromJson(ad(c.type, urls).dump()));
        settle();
        const json snap = full->snapshot();
        EXPECT_EQ(snap["shown"], c.shown);
        EXPECT_EQ(snap["group"], c.group);
        EXPECT_EQ(reports(), c.shown ? std::vector<std::string>{"reportAdShow ad-7"}
                                     : std::vector<std::string>{});
        // With an empty address the small group is still shown, but its picture stays unset.
        if (std::string(c.group) == "small") {
            EXPECT_EQ(snap["pictures"]["small"], !c.emptyAddress);
        }
        if (std::string(c.group) == "image") {
            EXPECT_EQ(snap["pictures"]["image"], true);
        }
    }
}

TEST_F(NativeAdViewTest, ThreePicturesFillTheirPlacesAndTheRestAreDropped) {
    // Four addresses for three places: the fourth is dropped with a log entry, and the ad is shown
    // all the same.
    full->showNativeAD(*QELNaviteAdData::FromJson(ad(8, {pic, pic, pic, pic}).dump()));
    settle();
    EXPECT_EQ(full->snapshot()["pictures"]["three"], json({true, true, true}));
    EXPECT_TRUE(Log::contains("4 pictures for 3 places"));
}

TEST_F(NativeAdViewTest, APictureThatFailsLeavesTheAdShownAndReported) {
    // One address has a scheme that yields no picture, the other names a file that does not exist.
    // Neither is empty, so unlike an empty address they do not stop a type 2 ad from showing.
    for (const std::string& url :
         {std::string("ftp://127.0.0.1/x.png"), "file://" + (dir / "missing.png").string()}) {
        SCOPED_TRACE(url);
        full->showNativeAD(*QELNaviteAdData::FromJson(ad(2, {url}).dump()));
        settle();
        EXPECT_TRUE(full->shown());
        EXPECT_EQ(full->snapshot()["pictures"]["image"], false);
        EXPECT_EQ(reports(), std::vector<std::string>{"reportAdShow ad-7"});
        EXPECT_TRUE(Log::contains("-----------------"));
    }
}

TEST_F(NativeAdViewTest, ALatePictureOfAnEarlierAdIsNotShown) {
    full->showNativeAD(*QELNaviteAdData::FromJson(ad(2, {pic}).dump()));
    // Replaces the ad before any frame could deliver the first picture. Type 5 has no picture of
    // its own, so a sprite found after settle() could only come from the earlier ad.
    full->showNativeAD(*QELNaviteAdData::FromJson(ad(5, {}).dump()));
    settle();
    EXPECT_EQ(full->AdImage->sprite(), nullptr);
}

TEST_F(NativeAdViewTest, TapsReportByTheRecordsRules) {
    json a = ad(5, {});
    a["config"] = {{"closeBgBtn", true},   {"isTextBtn", false}, {"closeBtnWidth", 80},
                   {"closeBtnHeight", 40}, {"closePosX", 10},    {"closePosY", 20},
                   {"isTest", true}};
    full->showNativeAD(*QELNaviteAdData::FromJson(a.dump()));
    sent();
    auto* area = full->AdCloseBtn->getComponent<platform::RectTransform>();
    EXPECT_EQ(area->sizeDelta(), glm::vec2(80, 40));
    // closePosY is turned round: 20 in the record becomes -20 here, while closePosX keeps its
    // sign.
    EXPECT_EQ(area->anchoredPosition(), glm::vec2(10, -20));
    // isTest makes the close area visible at an alpha of 120/255, about 0.47; without it the alpha
    // is 0, as the end of this test checks.
    EXPECT_NEAR(full->AdCloseBtn->color().w, 120.0f / 255.0f, 1e-6);

    full->clickNativeCloseBg(); // the close area is a click with closeBgBtn
    full->clickNativeTextGroup();
    full->onNativeDownload();
    // Three taps give two reports, because a tap on the text sends nothing while isTextBtn is
    // false.
    EXPECT_EQ(reports(), (std::vector<std::string>{"reportAdClick ad-7", "startDownload ad-7"}));
    EXPECT_TRUE(full->shown());

    a["config"]["closeBgBtn"] = false;
    a["config"]["isTextBtn"] = true;
    a["config"]["isTest"] = false;
    // The view works from the parsed record, so changed flags take effect only once it is shown
    // again.
    full->showNativeAD(*QELNaviteAdData::FromJson(a.dump()));
    sent();
    full->clickNativeTextGroup();
    full->clickNativeCloseBg(); // without the flag the close area closes
    EXPECT_EQ(reports(), (std::vector<std::string>{"reportAdClick ad-7", "reportAdclose ad-7"}));
    EXPECT_FALSE(full->shown());
    EXPECT_EQ(full->AdCloseBtn->color().w, 0.0f);
}

TEST_F(NativeAdViewTest, TheHostsCloseHidesWithoutAReport) {
    // hostCall only queues the message; the receiver acts on it in the frame that follows.
    host.hostCall("callNaviteData", ad(5, {}).dump());
    frame();
    EXPECT_TRUE(full->shown());
    EXPECT_EQ(full->adId, "ad-7");
    sent();
    host.hostCall("hideNavite");
    frame();
    EXPECT_FALSE(full->shown());
    EXPECT_TRUE(reports().empty());
}

TEST_F(NativeAdViewTest, TheReceiverLogsAMalformedRecordAndShowsNothing) {
    host.hostCall("callNaviteData", "{\"code\": 200, \"adList\": [");
    host.hostCall("callIconNaviteData", "not json");
    frame();
    // The two messages differ in the middle and neither contains the other, so each check proves
    // its own view's failure.
    EXPECT_TRUE(Log::contains("原生加载失败"));
    EXPECT_TRUE(Log::contains("原生ICON加载失败"));
    EXPECT_FALSE(full->shown());
    EXPECT_FALSE(icon->shown());
    EXPECT_TRUE(reports().empty());
}

TEST_F(NativeAdViewTest, LayoutHintsAnchorAtTheEdgeAndClampToTheScreen) {
    struct Case {
        const char* h;
        const char* v;
        int hn, vn;
        glm::vec2 anchor, position;
    };
    // An offset is measured from the edge to the near side of the element, so half its size is
    // added: right with 10 gives -(10 + 50) = -60, and top with 20 gives -(20 + 30) = -50. Centred
    // axes use the offset as it is. The distance is capped at the screen less half the size, 576 -
    // 50 = 526 and 1024 - 30 = 994.
    const glm::vec2 size(100, 60), screen(576, 1024);
    const Case cases[] = {
        {"right", "top", 10, 20, {1, 1}, {-60, -50}},
        {"left", "bottom", 10, 20, {0, 0}, {60, 50}},
        {"middle", "", 10, -20, {0.5f, 0.5f}, {10, -20}},
        {"left", "top", 5000, 5000, {0, 1}, {526, -994}},   // clamped, sign kept
        {"", "", -5000, -5000, {0.5f, 0.5f}, {-526, -994}}, // clamped, sign kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "/" << c.v);
        QELIconAd hint{0, c.h, c.v, c.hn, c.vn};
        const auto p = NativeAdView::LayoutHint(hint, size, screen);
        EXPECT_EQ(p.anchor, c.anchor);
        EXPECT_EQ(p.position, c.position);
    }
}

TEST_F(NativeAdViewTest, TheIconViewShowsTheSmallIconAndReportsWithItsPrefix) {
    json a = ad(2, {pic});
    a["icon"] = {{"type", 2},
                 {"horizontal", "right"},
                 {"vertical", "top"},
                 {"horizontal_num", 10},
                 {"vertical_num", 20}};
    host.hostCall("callIconNaviteData", a.dump());
    frame();
    // The frame above delivers the record and thereby starts the download; settle() alone would
    // wait before there was anything to wait for.
    settle();
    const json snap = icon->snapshot();
    EXPECT_EQ(snap["mini"], true);
    EXPECT_EQ(snap["pictures"]["mini"], true) << "from the first address when icon is empty";
    EXPECT_TRUE(icon->shown());
    EXPECT_FALSE(icon->Icon_NativeAd->activeSelf());
    auto* rect = icon->Icon_miniAD->getComponent<platform::RectTransform>();
    EXPECT_EQ(rect->anchorMin(), glm::vec2(1, 1));
    // The offsets 10 and 20 plus half of an icon 120 wide and 120 high, negative because it hangs
    // from the top right corner.
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(-70, -80));
    EXPECT_EQ(reports(), std::vector<std::string>{"icon_reportAdShow ad-7"});

    icon->clickNativeBtn();
    icon->onNativeClose();
    EXPECT_EQ(reports(),
              (std::vector<std::string>{"icon_reportAdClick ad-7", "icon_reportAdclose ad-7"}));
    EXPECT_FALSE(icon->shown());

    // Other kinds show the card, placed by the same hints.
    a["icon"]["type"] = 0;
    icon->showNativeAD(*QELNaviteAdData::FromJson(a.dump()));
    EXPECT_TRUE(icon->Icon_NativeAd->activeSelf());
    // Same offsets with half of the larger card: 10 + 270 and 20 + 215.
    EXPECT_EQ(icon->Icon_NativeAd->getComponent<platform::RectTransform>()->anchoredPosition(),
              glm::vec2(-280, -235));
    // The flag travels as text, and "false" hides the icon view.
    host.hostCall("IconSetActive", "false");
    frame();
    EXPECT_FALSE(icon->shown());
}

} // namespace
