/*
 * Checks the small companions of the advertising and settings views against a scripted host. Most
 * of them ask for the channel options when they start and apply them when the answer arrives,
 * which is why the cases run one frame for the request and a second for the answer. The options
 * must be set before the component's first frame, and sent() empties the record of outgoing calls
 * wherever a case counts them.
 */
#include "HostFixture.h"
#include "host/AdBtnAnime.h"
#include "host/AdShowIcon.h"
#include "host/AdShowNotBtnView.h"
#include "host/AdShowSideBar.h"
#include "host/AdShowTurn.h"
#include "host/AdShowView.h"
#include "host/AdaptScreen.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

#include <nlohmann/json.hpp>

using hosttest::HostFixture;
using nlohmann::json;
using platform::Entity;

namespace {

class AdCompanionsTest : public HostFixture {
protected:
    // The host answers every channel request with these options from now on.
    void options(const json& o) { host.setAuto(ScriptedHost::VideoAnswer::None, o, "none"); }
    // Creates a root entity that carries only C. The reference is good until the entity is
    // destroyed.
    template <class C>
    Entity& with(const char* name) {
        Entity& e = world.createEntity(name);
        e.addComponent<C>();
        return e;
    }
};

TEST_F(AdCompanionsTest, ButtonsFollowTheChannelOptions) {
    struct Case {
        json options;
        bool icon, sideBar, turn;
    };
    // An option the host leaves out counts as off, as the last three cases show. The turn button
    // has no option of its own and follows the channel name: shown for vivo and huawei, hidden for
    // the three oppo names.
    const Case cases[] = {
        {{{"showAdIcon", true}, {"showSideCard", false}, {"channelName", "vivo"}},
         true,
         false,
         true},
        {{{"showAdIcon", false}, {"showSideCard", true}, {"channelName", "oppo"}},
         false,
         true,
         false},
        {{{"channelName", "oppo_rpk"}}, false, false, false},
        {{{"channelName", "oppo_o_rpk"}}, false, false, false},
        {{{"channelName", "huawei"}}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.dump());
        options(c.options);
        Entity& icon = with<AdShowIcon>("Icon");
        Entity& side = with<AdShowSideBar>("Side");
        Entity& turn = with<AdShowTurn>("Turn");
        frame(); // start: the requests
        frame(); // the answers
        EXPECT_EQ(icon.activeSelf(), c.icon);
        EXPECT_EQ(side.activeSelf(), c.sideBar);
        EXPECT_EQ(turn.activeSelf(), c.turn);
        // The entities go before the next case, with a frame to finish the removal, so that later
        // answers meet only their own companions.
        for (Entity* e : {&icon, &side, &turn}) world.destroy(*e);
        frame();
    }
}

TEST_F(AdCompanionsTest, AHiddenCompanionIsShownAgainByALaterAnswer) {
    options({{"showAdIcon", false}});
    Entity& first = with<AdShowIcon>("First");
    frame();
    frame();
    ASSERT_FALSE(first.activeSelf());
    options({{"showAdIcon", true}});
    // The request comes from the second companion, yet its answer also reaches the first. Being
    // inactive must therefore not stop a companion from listening.
    with<AdShowIcon>("Second");
    frame();
    frame();
    EXPECT_TRUE(first.activeSelf()) << "every AdShowIcon follows the latest answer";
}

TEST_F(AdCompanionsTest, TheSettingsViewShowsTheAllowedButtonsAndTheMailInTheLanguage) {
    for (const Language lang : {Language::Chinese, Language::English}) {
        LanguageManager::mLanguage = lang;
        options({{"ysclBtn", true},
                 {"moreGames", false},
                 {"showLogout", true},
                 {"showMail", true},
                 {"mail", "help@example.com"}});
        Entity& root = world.createEntity("View");
        auto child = [&](const char* name) -> Entity& { return world.createEntity(name, &root); };
        Entity& yscl = child("Yscl");
        Entity& more = child("More");
        Entity& logout = child("Logout");
        Entity& mail = child("Mail");
        auto& view = root.addComponent<AdShowView>();
        // The fields are filled after addComponent but before the first frame, in which the view
        // starts.
        view.ysclBtn = yscl.addComponent<platform::Button>();
        view.moreGamesBtn = more.addComponent<platform::Button>();
        view.logoutBtn = logout.addComponent<platform::Button>();
        view.mailText = mail.addComponent<platform::TextLabel>();
        frame();
        frame();
        EXPECT_TRUE(yscl.activeSelf());
        EXPECT_FALSE(more.activeSelf());
        EXPECT_TRUE(logout.activeSelf());
        EXPECT_EQ(view.mailText->text(), lang == Language::Chinese ? "客服邮箱:help@example.com"
                                                                   : "Email:help@example.com");
        // Forgets the calls made so far, so the click below must account for exactly one.
        sent();
        view.ysclBtn->onClick().invoke();
        EXPECT_EQ(sent().size(), 1u);
        world.destroy(root);
        frame();
    }
}

TEST_F(AdCompanionsTest, TheSafeAreaBecomesAnInsetByOrientation) {
    options({{"safeSize", 40}});
    Entity& parent = world.createEntity("Parent");
    parent.addComponent<platform::RectTransform>().setSizeDelta({1000, 2000});
    for (const bool portrait : {true, false}) {
        Entity& e = world.createEntity(portrait ? "Portrait" : "Landscape", &parent);
        auto& rect = e.addComponent<platform::RectTransform>();
        // With the anchors stretched to the parent and a size delta of zero, both offsets begin at
        // zero. What they show afterwards is the adaptation alone.
        rect.setAnchors({0, 0}, {1, 1});
        rect.setSizeDelta({0, 0});
        auto& adapt = e.addComponent<AdaptScreen>();
        adapt.IsPortrait = portrait;
        frame();
        frame();
        if (portrait) {
            EXPECT_EQ(adapt.hight, 40);
            EXPECT_EQ(rect.offsetMax(), glm::vec2(0, 40));
            EXPECT_EQ(rect.offsetMin(), glm::vec2(0, 0));
        } else {
            EXPECT_EQ(adapt.width, 40);
            // Landscape moves both sides in by 40, so 920 of the parent's 1000 remain.
            EXPECT_EQ(rect.offsetMax(), glm::vec2(-40, 0));
            EXPECT_EQ(rect.offsetMin(), glm::vec2(40, 0));
        }
    }
}

TEST_F(AdCompanionsTest, TheNoButtonViewAsksForAnIconAd) {
    // Empties the record first, so the single call below is the view's own.
    sent();
    with<AdShowNotBtnView>("NoButtons");
    frame();
    const auto calls = sent();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "showIconNavtive");
    EXPECT_EQ(calls[0].text, "0_100");
}

TEST_F(AdCompanionsTest, TheAdButtonRocksOnTheRealClock) {
    Entity& e = world.createEntity("Rocking");
    e.addComponent<AdBtnAnime>().fadeTime = 1.0f;
    // Stops scaled time. Only an animation driven by the real clock still moves.
    world.time().timeScale = 0.0f;
    frame();
    for (int i = 0; i < 30; ++i) frame(); // about half a swing
    // eulerAngles returns radians, and the swing is about z. The bounds are wide because only the
    // course matters: well out after 30 frames, and after 60 more still between 0 and 19 degrees.
    const float half = glm::degrees(glm::eulerAngles(e.transform().localRotation()).z);
    EXPECT_GT(half, 5.0f);
    EXPECT_LT(half, 15.0f);
    for (int i = 0; i < 60; ++i) frame(); // on its way back
    const float back = glm::degrees(glm::eulerAngles(e.transform().localRotation()).z);
    EXPECT_LT(back, 19.0f);
    EXPECT_GT(back, 0.0f);
}

} // namespace
