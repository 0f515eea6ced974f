/*
 * Drives four host-facing components with messages from a scripted host and checks the views they
 * show and the calls they send back. The tests build their entities by hand, wire the component's
 * public fields and run frames before they look at the outcome. Recorded calls and log lines pile
 * up during a test, so sent() and Log::drain() are also used just to discard what earlier steps
 * left behind.
 */
#include "host/AdMask.h"
#include "host/HostFixture.h"
#include "host/HostOperateHandler.h"
#include "host/PrivacyPolicy.h"
#include "host/PrivacyPolicyDetails.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

using platform::Entity;
using platform::Log;
using platform::PrefsStore;

namespace {

// The gate, the policy view, the operate handler and the mask, built in code over a scripted
// host. The start scene of this build list does not exist, so the gate stays after opening
// the game and the load shows as a log line.
class PrivacyGateTest : public hosttest::HostFixture {
protected:
    void SetUp() override {
        // A fresh in-memory store means that a test begins without consent.
        PrefsStore::setInstance(PrefsStore::openInMemory());
        world.setBuildList({"Gate", "StartHere"});
    }
    // Takes the store out again, so that consent written by one test can't reach the next.
    void TearDown() override { PrefsStore::setInstance(nullptr); }

    // The view is assigned after addComponent() has returned, so the gate can hide it no earlier
    // than the frame() that follows.
    PrivacyPolicy& gate() {
        Entity& e = world.createEntity("Gate");
        Entity& view = world.createEntity("View", &e);
        auto& g = e.addComponent<PrivacyPolicy>();
        g.view = view;
        return g;
    }
    // A match stays until the log is drained, so drain it before asking whether a later step
    // opened the game.
    bool openedGame() { return Log::contains("scene 'StartHere' could not be loaded"); }
};

TEST_F(PrivacyGateTest, TheGateOpensTheGameAtOnceAndAsksForConsentOnlyWithoutIt) {
    PrivacyPolicy& g = gate();
    frame();
    EXPECT_TRUE(openedGame()) << "a first start goes straight on, whatever the consent";
    EXPECT_FALSE(g.view->activeSelf());

    Log::drain();
    host.hostCall("callSHowPP", "show");
    frame();
    EXPECT_FALSE(openedGame());
    EXPECT_TRUE(g.view->activeSelf()) << "no consent yet: the consent view";

    g.onEnter();
    // No frame has run since onEnter(), so the consent must be written inside that call.
    EXPECT_EQ(PrefsStore::instance().getString(PrivacyPolicy::kConsentKey), "Agreed")
        << "stored before the load";
    frame();
    EXPECT_TRUE(openedGame());

    Log::drain();
    // With the view hidden by hand, the last check of this step fails if the second call shows it.
    g.view->setActive(false);
    host.hostCall("callSHowPP", "again");
    frame();
    EXPECT_TRUE(openedGame()) << "with consent the view is skipped";
    EXPECT_FALSE(g.view->activeSelf());

    sent();
    g.showPP();
    g.onExit();
    EXPECT_EQ(sent(), (Calls{{"YinSiZhengCe", ""}, {"ADShowQuit", ""}}));
}

TEST_F(PrivacyGateTest, ThePolicyViewShowsTheHostsTextAndKeepsItOnMinusOne) {
    Entity& root = world.createEntity("Details");
    Entity& view = world.createEntity("View", &root);
    view.setActive(false);
    Entity& scroll = world.createEntity("Scroll", &view);
    scroll.addComponent<platform::RectTransform>();
    auto& scrollView = scroll.addComponent<platform::ScrollView>();
    Entity& text = world.createEntity("Text", &view);
    text.addComponent<platform::RectTransform>();
    auto& label = text.addComponent<platform::TextLabel>();
    auto& details = root.addComponent<PrivacyPolicyDetails>();
    details.View = view;
    details.contetText = label;
    details.scrollView = scrollView;

    sent();
    // show() only asks the host for the text; the label is filled once the host has answered.
    details.show();
    EXPECT_EQ(sent(), (Calls{{"YinSiZhengCeVal", ""}}));
    host.policyText("Policy text");
    frame();
    EXPECT_EQ(label.text(), "Policy text");
    EXPECT_TRUE(view.activeSelf());

    details.hide();
    EXPECT_FALSE(view.activeSelf());
    details.show();
    host.policyText("-1");
    frame();
    EXPECT_EQ(label.text(), "Policy text") << "-1 keeps the previous content";
    EXPECT_TRUE(view.activeSelf());
}

TEST_F(PrivacyGateTest, EachOperateOfferClonesItsMiniGameAndAnAbsentOneStartsNothing) {
    // The template is inactive, so two active children prove that the handler switches its clones
    // on.
    Entity& proto = world.createEntity("LuckyBag");
    proto.setActive(false);
    Entity& e = world.createEntity("HostOperateHandler");
    auto& handler = e.addComponent<HostOperateHandler>();
    handler.RP = proto;
    host.operate("Random props");
    frame();
    host.operate("Random props");
    frame();
    ASSERT_EQ(e.childCount(), 2u);
    EXPECT_TRUE(e.child(0)->activeSelf() && e.child(1)->activeSelf());
    EXPECT_TRUE(Log::contains("随机道具事件处理"));
    host.operate("Lucky bag rain"); // its template is absent
    frame();
    host.operate("Something else");
    frame();
    // Still the two clones from before: neither a known offer without a template nor an unknown
    // one adds a child.
    EXPECT_EQ(e.childCount(), 2u);
    EXPECT_TRUE(Log::contains("福袋雨事件处理"));
}

TEST_F(PrivacyGateTest, TheMaskHidesAtStartAndWhenTheHostTakesItDown) {
    Entity& e = world.createEntity("AdMask");
    Entity& view = world.createEntity("View", &e);
    e.addComponent<AdMask>().View = view;
    frame();
    EXPECT_FALSE(view.activeSelf());
    // Shown again by hand, since otherwise the check after the host call would pass without the
    // call doing anything.
    view.setActive(true);
    host.hostCall("abMask", "1");
    frame();
    EXPECT_FALSE(view.activeSelf());
}

} // namespace
