#include "ui/UIManager.h"
#include "host/ChannelObj.h"
#include "host/ClientIdeMessage.h"
#include "host/ScriptedHost.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/AlphaGroup.h"
#include "ui/ButtonAnime.h"

#include <gtest/gtest.h>

using platform::Log;

class ProbePanel : public BasePanel {
    TANK_COMPONENT(ProbePanel)
public:
    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
    }
    void Init() override { ++inits; }
    int inits = 0;
};
TANK_REGISTER_COMPONENT(ProbePanel)

class NoTemplateType : public BasePanel {
    TANK_COMPONENT(NoTemplateType)
public:
    void Init() override {}
};
TANK_REGISTER_COMPONENT(NoTemplateType)

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIManager::ResetStatics();
        world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/panels");
        // Drained last, so lines from an earlier test or from this setup can't satisfy a later
        // check; the absent-panel test needs a completely empty log.
        Log::drain();
    }
    // Runs before the fixture's members are destroyed, so the statics are reset while the world
    // still exists.
    void TearDown() override { UIManager::ResetStatics(); }
    // Steps whole frames until the time is covered, so 0.5 gives about 30 steps. The frame length
    // stays the same at time scale zero; only the game clock stands still.
    void run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.step(kFrame);
    }
    UIManager& ui() { return UIManager::Instance(); }
    platform::World world;
};

TEST_F(UIManagerTest, ShowingAShownPanelReplaysItsFadeWithoutASecondInstance) {
    ProbePanel* first = ui().ShowPanel<ProbePanel>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ui().canvasTrans->survivesSceneLoads());
    EXPECT_EQ(&first->entity(), ui().canvasTrans->child(0));
    run(0.5f);
    EXPECT_FLOAT_EQ(first->panelCanvasGroup->alpha(), 1.0f);
    ui().canvasTrans.get(); // the canvas stays
    // A second child at index 1 leaves the panel at index 0, so the later index check passes only
    // if showing it again really moves it.
    platform::Entity& other = world.createEntity("Other", ui().canvasTrans.get());
    EXPECT_EQ(other.siblingIndex(), 1);

    Log::drain();
    ProbePanel* again = ui().ShowPanel<ProbePanel>();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(Log::contains("显示"));
    EXPECT_EQ(first->entity().siblingIndex(), 1) << "brought to the front";
    EXPECT_FLOAT_EQ(first->panelCanvasGroup->alpha(), 0.0f) << "the fade-in starts over";
    EXPECT_EQ(world.findComponents<ProbePanel>(true).size(), 1u);
}

TEST_F(UIManagerTest, PanelCreatedHiddenRunsInitOnceWhenFirstShown) {
    ProbePanel* hidden = ui().GetPanel<ProbePanel>();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->entity().activeSelf());
    // Checked before any frame is stepped, so creation itself must have filled the group, whereas
    // Init must wait until the panel is shown.
    EXPECT_TRUE(hidden->panelCanvasGroup) << "the creation step ran at once";
    run(0.2f);
    EXPECT_EQ(hidden->inits, 0);
    EXPECT_EQ(ui().GetPanel<ProbePanel>(), hidden);
    EXPECT_EQ(ui().ShowPanel<ProbePanel>(), hidden);
    run(0.1f);
    ui().ShowPanel<ProbePanel>();
    run(0.1f);
    EXPECT_EQ(hidden->inits, 1);
}

TEST_F(UIManagerTest, HideAtTimeScaleZeroCompletesOnTheUnscaledClockAndTakesNoTouches) {
    ProbePanel* panel = ui().ShowPanel<ProbePanel>();
    run(0.5f);
    platform::Ref<ProbePanel> ref(panel);
    world.time().timeScale = 0.0f;
    const double clock = world.time().time;
    EXPECT_TRUE(platform::AlphaGroup::blocksRaycastsAt(panel->entity()));
    ui().HidePanel<ProbePanel>();
    EXPECT_FALSE(platform::AlphaGroup::blocksRaycastsAt(panel->entity()))
        << "a panel on its way out lets touches through";
    run(0.3f);
    ASSERT_TRUE(ref);
    const platform::Entity& form = panel->formTransForm->entity();
    EXPECT_NEAR(form.transform().localScale().x, 0.0f, 1e-4f);
    Log::drain();
    run(0.3f);
    EXPECT_FALSE(ref) << "the fades ran on the unscaled clock";
    EXPECT_TRUE(Log::contains("删除面板"));
    EXPECT_EQ(ui().FindPanel("ProbePanel"), nullptr);
    EXPECT_EQ(world.time().time, clock) << "the game clock stood throughout";
}

TEST_F(UIManagerTest, ShowingAgainDuringTheFadeOutKeepsThePanelOnScreen) {
    ProbePanel* panel = ui().ShowPanel<ProbePanel>();
    run(0.5f);
    platform::Ref<ProbePanel> ref(panel);
    ui().HidePanel<ProbePanel>();
    run(0.2f);
    EXPECT_EQ(ui().ShowPanel<ProbePanel>(), panel);
    EXPECT_FALSE(panel->hiding());
    run(1.0f);
    ASSERT_TRUE(ref) << "the fade-out it interrupted destroys nothing";
    EXPECT_TRUE(panel->entity().activeSelf());
    EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(platform::AlphaGroup::blocksRaycastsAt(panel->entity()));
    const platform::Entity& form = panel->formTransForm->entity();
    EXPECT_NEAR(form.transform().localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(form.transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(ui().FindPanel("ProbePanel"), panel);
    ui().HidePanel<ProbePanel>();
    run(0.6f);
    EXPECT_FALSE(ref) << "a later hide still ends it";
}

TEST_F(UIManagerTest, HidingAnAbsentPanelDoesNothingAndMissingTemplatesAreLogged) {
    ui().HidePanel<ProbePanel>();
    EXPECT_TRUE(Log::drain().empty());
    EXPECT_EQ(ui().ShowPanel("NoSuchPanel"), nullptr);
    EXPECT_TRUE(Log::contains("has no template 'UI/NoSuchPanel'"));
    // Fails differently from the unknown name above: the log names a lacking component, not a
    // lacking template.
    EXPECT_EQ(ui().ShowPanel<NoTemplateType>(), nullptr);
    EXPECT_TRUE(Log::contains("has no 'NoTemplateType' component"));
}

TEST_F(UIManagerTest, ButtonPopInPlaysOnAStoppedGameClockThenAddsButtonAnime) {
    world.time().timeScale = 0.0f;
    ProbePanel* panel = ui().ShowPanel<ProbePanel>();
    run(0.1f);
    platform::Entity* play = panel->entity().find("Form/Play");
    ASSERT_NE(play, nullptr);
    EXPECT_LT(play->transform().localScale().x, 1.0f) << "it pops in";
    run(1.1f);
    EXPECT_NEAR(play->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NE(play->getComponent<ButtonAnime>(), nullptr);
}

TEST_F(UIManagerTest, SafeAreaMovesTheTopInPortraitAndInsetsTheSidesInLandscape) {
    ProbePanel* panel = ui().ShowPanel<ProbePanel>();
    platform::RectTransform& form = *panel->formTransForm;
    panel->ApplySafeArea(80);
    EXPECT_EQ(panel->hight, 80);
    EXPECT_EQ(form.offsetMax(), glm::vec2(0, 80));
    EXPECT_EQ(form.offsetMin(), glm::vec2(0, 0));
    panel->IsPortrait = false;
    // The landscape inset must also clear the portrait one: offsetMax goes from (0, 80) to (-40,
    // 0).
    panel->ApplySafeArea(40);
    EXPECT_EQ(panel->width, 40);
    EXPECT_EQ(form.offsetMax(), glm::vec2(-40, 0));
    EXPECT_EQ(form.offsetMin(), glm::vec2(40, 0));
}

TEST_F(UIManagerTest, TheHostsChannelAnswerAppliesTheSafeArea) {
    ScriptedHost& host = ScriptedHost::install(world);
    platform::Entity& receiver = world.createEntity(std::string(ClientIdeMessage::kReceiverName));
    receiver.addComponent<ClientIdeMessage>();
    ProbePanel* panel = ui().ShowPanel<ProbePanel>();
    // The answer arrives when the panel is already shown, so it has to reach an existing panel.
    host.channel(R"({"safeSize":64})");
    run(0.1f);
    EXPECT_EQ(panel->hight, 64);
    EXPECT_EQ(panel->formTransForm->offsetMax(), glm::vec2(0, 64));
}

} // namespace
