// The reward dialogs: free coins, free stamina and the starter pack, answered by the scripted
// host. The grant belongs to the wallet, not to the dialog: late, doubled and failed answers.

#include "ui/ShopFixture.h"
#include "ui/panels/BrawnPanel.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/GetCoinsPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/PackPanel.h"
#include "ui/panels/ShopPanel.h"
#include "ui/panels/TipsPanel.h"
#include "ui/panels/UpgradePanel.h"

#include "platform/ui/UiSystem.h"
#include "progress/BrawnManager.h"
#include "scenes/GameStatics.h"

#include <cstdint>
#include <filesystem>
#include <string>

using platform::PrefsStore;
using Answer = ScriptedHost::VideoAnswer;

namespace {

// Clicks the reward dialogs' buttons and checks what reaches the wallet, the store, the panels and
// the host. A test that calls answer first has its video answered without further help; one that
// doesn't leaves the request open until it calls host.videoSuccess itself, which is how late and
// repeated answers are staged. A frame is run after an answer before the results are read. sent
// empties the host's call log, so a check sees only the calls made since the log was last taken.
class RewardPanelsTest : public ShopFixture {
protected:
    void answer(Answer a) { host.setAuto(a, std::nullopt, "none"); }
    static BrawnManager& wallet() { return BrawnManager::Instance(); }
};

// The reward of 10 comes on top of the 10 set here, so 20 is expected. The wallet and the store
// are both read, which catches a grant that was never saved.
TEST_F(RewardPanelsTest, FreeStaminaIsNotCappedAndTheDialogCloses) {
    wallet().Brawns(10);
    BrawnPanel* panel = open<BrawnPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(has(sent(), "ADShowNative", "101")) << "AdCom when shown";
    answer(Answer::Success);
    click(panel->freeBtn);
    frame();
    EXPECT_EQ(wallet().Brawns(), 20);
    EXPECT_EQ(stored("TestBrawns"), 20);
    EXPECT_TRUE(panel->hiding());
    // Taken once and kept for the three checks, because sent empties the log and a second call
    // would no longer find these messages.
    const auto calls = sent();
    EXPECT_TRUE(has(calls, "TestADShowVideo", "Brawns"));
    EXPECT_TRUE(has(calls, "ADShowAlert", "Congratulations on successfully get 10 brawns!"));
    EXPECT_TRUE(has(calls, "ADShowNative", "106")) << "AdHome when hidden";
}

TEST_F(RewardPanelsTest, FreeCoinsShowAtOnceInTheOpenUpgradePanel) {
    wallet().Coins(50);
    UpgradePanel* upgrades = open<UpgradePanel>();
    ASSERT_NE(upgrades, nullptr);
    click(upgrades->GetCoinsBtn);
    frame();
    GetCoinsPanel* coins = shown<GetCoinsPanel>();
    ASSERT_NE(coins, nullptr);
    answer(Answer::Success);
    click(coins->freeBtn);
    frame();
    EXPECT_EQ(wallet().Coins(), 2050);
    EXPECT_EQ(upgrades->coins->text(), "2050");
    EXPECT_TRUE(coins->hiding());
    EXPECT_NE(shown<UpgradePanel>(), nullptr) << "the shop stays open";
    const auto calls = sent();
    EXPECT_TRUE(has(calls, "TestADShowVideo", "Coins"));
    EXPECT_TRUE(has(calls, "ADShowAlert", "Congratulations on successfully get 2000 coins!"));
    // Only live panels are refreshed: no other shop, HUD or menu is made hidden for it.
    EXPECT_EQ(live<ShopPanel>(), nullptr);
    EXPECT_EQ(live<GamePanel>(), nullptr);
    EXPECT_EQ(live<MainPanel>(), nullptr);
    ShopPanel* shop = open<ShopPanel>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->coins->text(), "2050") << "a shop opened later shows the coins";
}

// The failing answer is set once and serves all three dialogs. Each block empties the call log
// through sent, so its alert can't be one left by the block before.
TEST_F(RewardPanelsTest, AFailedVideoGrantsNothingAndKeepsTheDialog) {
    wallet().Coins(7);
    wallet().Brawns(3);
    answer(Answer::Fail);
    {
        GetCoinsPanel* p = open<GetCoinsPanel>();
        ASSERT_NE(p, nullptr);
        click(p->freeBtn);
        frame();
        EXPECT_NE(shown<GetCoinsPanel>(), nullptr);
        EXPECT_TRUE(has(sent(), "ADShowAlert", "Failed to collect coins!"));
    }
    {
        BrawnPanel* p = open<BrawnPanel>();
        ASSERT_NE(p, nullptr);
        click(p->freeBtn);
        frame();
        EXPECT_NE(shown<BrawnPanel>(), nullptr);
        EXPECT_TRUE(has(sent(), "ADShowAlert", "Failed to collect brawns!"));
    }
    {
        PackPanel* p = open<PackPanel>();
        ASSERT_NE(p, nullptr);
        click(p->getPackBtn);
        frame();
        EXPECT_NE(shown<PackPanel>(), nullptr);
        EXPECT_TRUE(p->getPackBtn->entity().activeSelf()) << "the pack is still offered";
        EXPECT_FALSE(wallet().IsGetPack());
        // live finds hidden panels too, so null here means the reward dialog was not even created.
        EXPECT_EQ(live<TipsPanel>(), nullptr);
        EXPECT_TRUE(has(sent(), "ADShowAlert", "Failed to obtain Package!"));
    }
    EXPECT_EQ(wallet().Coins(), 7);
    EXPECT_EQ(wallet().Brawns(), 3);
}

// No automatic answer is set, so the request stays open while its dialog is closed and removed.
// The first answer turns 100 into 2100; the second has to find nothing left to pay.
TEST_F(RewardPanelsTest, AnAnswerAfterTheDialogIsGoneStillGrantsOnce) {
    wallet().Coins(100);
    GetCoinsPanel* coins = open<GetCoinsPanel>();
    ASSERT_NE(coins, nullptr);
    click(coins->freeBtn); // the host takes its time
    click(coins->noBtn);   // and the player closes the dialog meanwhile
    run(1.0);
    ASSERT_EQ(live<GetCoinsPanel>(), nullptr);
    UpgradePanel* upgrades = open<UpgradePanel>();
    ASSERT_NE(upgrades, nullptr);
    // Empties the log so that the alert found below can only come from the late answer.
    sent();

    host.videoSuccess();
    frame();
    EXPECT_EQ(wallet().Coins(), 2100);
    EXPECT_EQ(upgrades->coins->text(), "2100") << "refreshed through the live panels";
    EXPECT_EQ(live<GetCoinsPanel>(), nullptr) << "the dialog's own hide is skipped";
    EXPECT_TRUE(has(sent(), "ADShowAlert", "Congratulations on successfully get 2000 coins!"));

    host.videoSuccess(); // a doubled answer
    frame();
    EXPECT_EQ(wallet().Coins(), 2100);

    // Across a scene change as well.
    wallet().Brawns(0);
    BrawnPanel* brawns = open<BrawnPanel>();
    ASSERT_NE(brawns, nullptr);
    click(brawns->freeBtn);
    world.loadScene("MainScene");
    world.step(0.0f);
    // The request was made in the scene before. Its 10 brawns must arrive once; 20 would mean that
    // the second answer paid as well.
    host.videoSuccess();
    frame();
    host.videoSuccess();
    frame();
    EXPECT_EQ(wallet().Brawns(), 10);
    EXPECT_EQ(stored("TestBrawns"), 10);
}

// Two clicks and two answers must still give a single pack: 5 + 2000 coins and 10 + 20 brawns, so
// 2005 and 30.
TEST_F(RewardPanelsTest, TheStarterPackGrantsOnceAndOpensTheRewardDialog) {
    wallet().Coins(5);
    wallet().Brawns(10);
    PackPanel* pack = open<PackPanel>();
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(pack->getPackBtn->entity().activeSelf());
    click(pack->getPackBtn);
    click(pack->getPackBtn); // two requests before the answer: the receiver keeps the last
    EXPECT_EQ(count(sent(), "TestADShowVideo"), 2);
    host.videoSuccess();
    frame();
    host.videoSuccess();
    frame();
    EXPECT_EQ(wallet().Coins(), 2005);
    EXPECT_EQ(wallet().Brawns(), 30);
    EXPECT_TRUE(wallet().IsGetPack());
    EXPECT_EQ(stored("TestPackGetState"), 1);
    EXPECT_NE(shown<PackPanel>(), nullptr) << "the pack panel stays open";
    EXPECT_FALSE(pack->getPackBtn->entity().activeSelf());

    TipsPanel* tips = shown<TipsPanel>();
    ASSERT_NE(tips, nullptr);
    // The reward dialog was opened by the answer, so it gets one more frame before its text and
    // image are read.
    frame();
    EXPECT_EQ(tips->countText->text(), "新手礼包");
    EXPECT_EQ(tips->image->sprite(), world.service<platform::UiSystem>().sprite(pack->itemSprite));
    ASSERT_TRUE(tips->GetAction);
    click(tips->getBtn);
    EXPECT_TRUE(tips->hiding());

    // A success that comes after the pack was taken grants nothing.
    PackPanel::OnVideoResult(true, pack->itemSprite);
    EXPECT_EQ(wallet().Coins(), 2005);
    EXPECT_EQ(wallet().Brawns(), 30);

    click(pack->closeBtn);
    run(1.0);
    pack = open<PackPanel>();
    ASSERT_NE(pack, nullptr);
    EXPECT_FALSE(pack->getPackBtn->entity().activeSelf()) << "reopened";
}

TEST_F(RewardPanelsTest, TheTakenPackStaysTakenAfterARestart) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tankgame-pack-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(dir);
    PrefsStore::setInstance(PrefsStore::open(dir.string()));
    // With a store that is not kept on disk, the restart below would prove nothing about saving.
    ASSERT_TRUE(PrefsStore::instance().persistent());

    PackPanel* pack = open<PackPanel>();
    ASSERT_NE(pack, nullptr);
    answer(Answer::Success);
    click(pack->getPackBtn);
    frame();
    ASSERT_TRUE(wallet().IsGetPack());
    // This test sets no starting balance, so the amount after the grant is remembered instead of a
    // fixed number.
    const int coins = wallet().Coins();

    // A new process: every static afresh and the store read back from its file.
    ResetGameStatics();
    // Takes the old store out of use first. In a single step, open would run on the folder while
    // the old store was still installed.
    PrefsStore::setInstance(nullptr);
    PrefsStore::setInstance(PrefsStore::open(dir.string()));
    EXPECT_TRUE(wallet().IsGetPack());
    EXPECT_EQ(wallet().Coins(), coins);
    pack = open<PackPanel>();
    ASSERT_NE(pack, nullptr);
    EXPECT_FALSE(pack->getPackBtn->entity().activeSelf());
    // The button is hidden by now, so the reward is asked for directly; the refusal has to come
    // from the saved state, not from the missing button.
    pack->GetPackReward();
    frame();
    EXPECT_EQ(wallet().Coins(), coins) << "once per installation";

    PrefsStore::setInstance(nullptr);
    std::filesystem::remove_all(dir);
}

} // namespace
