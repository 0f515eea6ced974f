// The reward dialog: its three fills and its confirm button.

#include "ui/panels/TipsPanel.h"
#include "ui/ShopFixture.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace {

// Fills the reward dialog in each of its forms and checks the text, the picture and the callback
// behind the confirm button. A fill sets the content and may set GetAction; confirming runs that
// callback once and starts the fade-out. The dialog is destroyed only when the fade-out has run,
// so a second press can still reach it in between.
class TipsPanelTest : public ShopFixture {};

TEST_F(TipsPanelTest, TheAmountFormPicksThePictureByTypeAtItsNativeSize) {
    struct Case {
        int type;
        int count;
        const char* picture;
        const char* text;
    };
    // Type 2 is the only one here with the stamina picture; 0 and 5 fall back to coins like 1. The
    // count is printed as it is, so -1 shows as "-1".
    const Case cases[] = {{2, 3, "Textures/UI/RewardStamina", "3"},
                          {1, 100, "Textures/UI/RewardCoins", "100"},
                          {0, 7, "Textures/UI/RewardCoins", "7"},
                          {5, -1, "Textures/UI/RewardCoins", "-1"}};
    for (const Case& c : cases) {
        TipsPanel* tips = open<TipsPanel>();
        ASSERT_NE(tips, nullptr);
        tips->UpdateContext(c.type, c.count, {});
        EXPECT_EQ(tips->countText->text(), c.text) << c.type;
        EXPECT_EQ(tips->image->spritePath(), c.picture) << c.type;
        ASSERT_NE(tips->image->sprite(), nullptr);
        const platform::RectTransform* rt = tips->image->rectTransform();
        ASSERT_NE(rt, nullptr);
        // The picture takes the sprite's own size on each fill, so switching between the two
        // pictures can't leave one stretched to the other's size.
        EXPECT_EQ(rt->sizeDelta(), tips->image->sprite()->nativeSize()) << c.type;
    }
}

TEST_F(TipsPanelTest, TheTitleFormsShowTheNameAndIcon) {
    TipsPanel* tips = open<TipsPanel>();
    ASSERT_NE(tips, nullptr);
    const platform::SpritePtr icon =
        platform::Sprite::load(world.resources(), "Textures/UI/RewardPack");
    ASSERT_NE(icon, nullptr);
    int runs = 0;
    // This fill installs the counter; the shorter form that follows has no callback argument.
    tips->UpdateContext("新手礼包", icon, [&] { ++runs; });
    EXPECT_EQ(tips->countText->text(), "新手礼包");
    EXPECT_EQ(tips->image->sprite(), icon);
    // The two-argument fill leaves the callback of the last fill in place.
    tips->UpdateContext("Gift", icon);
    EXPECT_EQ(tips->countText->text(), "Gift");
    click(tips->getBtn);
    // A count of 1 shows that the first fill's callback was still there after the second fill.
    EXPECT_EQ(runs, 1);
}

TEST_F(TipsPanelTest, ConfirmRunsTheCallbackOnceAndHides) {
    TipsPanel* tips = open<TipsPanel>();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(has(sent(), "ADShowNative", "101")) << "AdCom when shown";
    int runs = 0;
    tips->UpdateContext(TipsPanel::kCoins, 2000, [&] { ++runs; });
    click(tips->getBtn);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(tips->hiding());
    click(tips->getBtn); // a second tap during the fade-out
    // The callback must be used up by the first press, or a double tap would grant a reward twice.
    EXPECT_EQ(runs, 1);
    run(1.0);
    EXPECT_EQ(live<TipsPanel>(), nullptr) << "destroyed after its fade-out";

    // Without a callback the button only hides the dialog.
    tips = open<TipsPanel>();
    ASSERT_NE(tips, nullptr);
    // An empty callback is allowed, and the button must check for it before calling.
    tips->UpdateContext(TipsPanel::kStamina, 20, {});
    click(tips->getBtn);
    EXPECT_TRUE(tips->hiding());
    run(1.0);
    EXPECT_EQ(live<TipsPanel>(), nullptr);
}

TEST_F(TipsPanelTest, ASecondRewardWhileTheFirstDialogFadesOutKeepsItsDialogAndRefresh) {
    TipsPanel* first = open<TipsPanel>();
    ASSERT_NE(first, nullptr);
    int firstRuns = 0, secondRuns = 0;
    first->UpdateContext(TipsPanel::kCoins, 100, [&] { ++firstRuns; });
    click(first->getBtn);
    run(0.2);
    TipsPanel* second = open<TipsPanel>();
    ASSERT_NE(second, nullptr);
    second->UpdateContext(TipsPanel::kStamina, 2, [&] { ++secondRuns; });
    run(1.0);
    ASSERT_EQ(shown<TipsPanel>(), second) << "the second dialog stays on screen";
    EXPECT_EQ(second->countText->text(), "2");
    click(second->getBtn);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
    run(1.0);
    EXPECT_EQ(live<TipsPanel>(), nullptr);
}

TEST_F(TipsPanelTest, ACallbackThatFillsTheDialogAgainKeepsTheNewFill) {
    TipsPanel* tips = open<TipsPanel>();
    ASSERT_NE(tips, nullptr);
    int second = 0;
    // The callback refills the dialog while it is itself being run. The panel therefore has to let
    // go of the old callback before the call; clearing GetAction afterwards would wipe the new
    // one.
    tips->UpdateContext(TipsPanel::kCoins, 1,
                        [&] { tips->UpdateContext(TipsPanel::kCoins, 2, [&] { ++second; }); });
    click(tips->getBtn);
    // The refill only stores the second callback; the same press must not run it too.
    EXPECT_EQ(second, 0);
    ASSERT_TRUE(tips->GetAction) << "the refill is not cleared by the confirm that ran it";
    // Called directly, so the check covers the stored callback alone and not the state of the
    // button.
    tips->GetAction();
    EXPECT_EQ(second, 1);
}

} // namespace
