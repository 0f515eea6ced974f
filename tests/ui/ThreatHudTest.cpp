// The HUD's warnings of what comes from beyond the screen, over the shipped battle scene.

#include "ui/ThreatHud.h"
#include "battle/GameLevel.h"
#include "enemies/NPC.h"
#include "enemies/NPCManager.h"
#include "platform/render/Camera.h"
#include "progress/BrawnManager.h"
#include "ui/PanelWorldFixture.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/WinPanel.h"

#include <glm/glm.hpp>

#include <string_view>

namespace {

TEST(ThreatHudEdgeTest, AMarkerSitsWhereTheLineToTheUnitCrossesTheInsetBorder) {
    const glm::vec2 screen(1000.0f, 500.0f); // centre (500, 250); inset by 50: 50..950, 50..450
    struct Case {
        glm::vec2 p;
        bool behind;
        bool onScreen;
        glm::vec2 marker;
    };
    const Case cases[] = {
        {{500, 250}, false, true, {500, 250}},    // the centre
        {{990, 10}, false, true, {908.333f, 50}}, // on screen, in the margin: pulled in
        {{1500, 250}, false, false, {950, 250}},  // straight right
        {{500, 2250}, false, false, {500, 450}},  // straight up
        {{-500, -250}, false, false, {100, 50}},  // down-left: the bottom is crossed first
        {{1500, 1250}, false, false, {700, 450}}, // up-right: the top too
        {{700, 250}, true, false, {50, 250}},     // behind, right of centre: mirrored left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << (c.behind ? " behind" : ""));
        EXPECT_EQ(ThreatHud::OnScreen(c.p, screen, c.behind), c.onScreen);
        const glm::vec2 m = ThreatHud::EdgePoint(c.p, screen, 50.0f, c.behind);
        EXPECT_NEAR(m.x, c.marker.x, 0.01f);
        EXPECT_NEAR(m.y, c.marker.y, 0.01f);
    }
}

class ThreatHudTest : public PanelWorldTest {
protected:
    void SetUp() override {
        PanelWorldTest::SetUp();
        returningPlayer();
    }
    void battle(int n) {
        start("MainScene");
        enterBattle(n);
        hud = live<GamePanel>()->entity().getComponent<ThreatHud>();
        ASSERT_NE(hud, nullptr);
    }
    int named(std::string_view name) {
        int n = 0;
        const platform::Entity* parent = hud->bannerParent.get();
        if (!parent) parent = &live<GamePanel>()->entity();
        for (const platform::Entity* c : parent->children())
            n += c->name() == name && !c->isDestroying();
        return n;
    }
    ThreatHud* hud = nullptr;
};

TEST_F(ThreatHudTest, UnitsOffScreenGetEdgeMarkersAndEachWaveItsBanner) {
    battle(1);
    ASSERT_EQ(hud->markers().size(), 8u);
    frame();
    EXPECT_EQ(named("WarnBanner"), 1) << "the first wave is announced";
    const platform::Camera* cam = platform::Camera::main(world);
    ASSERT_NE(cam, nullptr);
    const glm::vec2 screen(cam->pixelWidth(), cam->pixelHeight());
    // Units come in from beyond the screen: each one off screen has a marker at the edge.
    bool sawMarker = false;
    for (int i = 0; i < 6 * 60; ++i) {
        frame();
        int off = 0, shown = 0;
        for (const auto& slot : NPCManager::SceneNpc)
            if (const NPC* u = slot.get(); u && u->entity().activeInHierarchy()) {
                const glm::vec3 s = cam->worldToScreenPoint(u->transform().position());
                off += !ThreatHud::OnScreen({s.x, s.y}, screen, s.z < 0.0f);
            }
        for (const auto& m : hud->markers()) {
            if (!m->activeSelf()) continue;
            ++shown;
            const glm::vec3 p = m->transform().position();
            const float edge = std::min({p.x, p.y, screen.x - p.x, screen.y - p.y});
            EXPECT_NEAR(edge, hud->edgeMargin, 0.5f) << "on the inset border";
        }
        ASSERT_EQ(shown, std::min(off, 8)) << "frame " << i;
        sawMarker = sawMarker || shown > 0;
    }
    EXPECT_TRUE(sawMarker);
    EXPECT_EQ(named("WarnBanner"), 0) << "the banner goes after its 2 s";
}

TEST_F(ThreatHudTest, ABossGetsABannerAndALifeBarThatFollowsIt) {
    battle(3); // sub-level 1-3: every wave brings a boss-type unit
    ASSERT_NE(hud->bossBar.get(), nullptr);
    EXPECT_FALSE(hud->bossBar->activeSelf());
    ASSERT_TRUE(runUntil([&] { return hud->boss() != nullptr; }, 10.0));
    frame();
    EXPECT_EQ(named("BossBanner"), 1);
    EXPECT_TRUE(hud->bossBar->activeSelf());
    NPC* boss = hud->boss();
    boss->entity().sendMessage("ApplyPlayDamage", static_cast<int>(boss->maxHealth / 2));
    frame();
    EXPECT_NEAR(hud->bossFill->fillAmount(), boss->currentHealth() / boss->maxHealth, 1e-4f);
    EXPECT_LT(hud->bossFill->fillAmount(), 0.6f);
    run(ThreatHud::kBossBannerSeconds);
    EXPECT_EQ(named("BossBanner"), 0) << "the banner leaves the field clear";
    EXPECT_TRUE(hud->bossBar->activeSelf()) << "the bar stays while the boss lives";
    boss->entity().sendMessage("ApplyPlayDamage", 1000000);
    frame();
    EXPECT_FALSE(hud->bossBar->activeSelf());
}

} // namespace
