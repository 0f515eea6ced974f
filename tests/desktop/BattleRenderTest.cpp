#include "desktop/GlTestContext.h"

#include "battle/GameLevel.h"
#include "battle/GameStaticsFixture.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/resources/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerManager.h"
#include "progress/BrawnManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

namespace {

using namespace desktoptest;
using platform::Entity;

// Landscape, the shape the frame time is measured at, at half its pixels.
constexpr glm::ivec2 kSize{640, 360};

// Hue in degrees (0 red, 120 green, 240 blue) and saturation (0 grey .. 1) of a colour.
struct Hue {
    float degrees = 0.0f;
    float saturation = 0.0f;
};

Hue hueOf(glm::vec3 c) {
    const float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z});
    const float span = hi - lo;
    if (hi <= 0.0f || span <= 0.0f) return {};
    float h = 0.0f;
    if (hi == c.x)
        h = std::fmod((c.y - c.z) / span + 6.0f, 6.0f);
    else if (hi == c.y)
        h = (c.z - c.x) / span + 2.0f;
    else
        h = (c.x - c.y) / span + 4.0f;
    return {h * 60.0f, span / hi};
}

float hueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

int dominantChannel(glm::vec3 c) { return c.x >= c.y && c.x >= c.z ? 0 : (c.y >= c.z ? 1 : 2); }

glm::vec3 toUnit(glm::u8vec4 p) { return glm::vec3(p.x, p.y, p.z) / 255.0f; }

// Lighting scales a lit colour's channels alike (plus a grey ambient), so its hue and strongest
// channel survive where its exact values do not.
::testing::AssertionResult showsColour(glm::u8vec4 pixel, glm::vec3 want) {
    const glm::vec3 got = toUnit(pixel);
    const Hue g = hueOf(got), w = hueOf(want);
    if (dominantChannel(got) == dominantChannel(want) && g.saturation > 0.25f &&
        hueDistance(g.degrees, w.degrees) < 25.0f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << int(pixel.x) << ", " << int(pixel.y) << ", " << int(pixel.z) << ") hue "
           << g.degrees << " saturation " << g.saturation << " is not the hue " << w.degrees
           << " of (" << want.x << ", " << want.y << ", " << want.z << ")";
}

float brightness(glm::u8vec4 p) { return float(p.x) + float(p.y) + float(p.z); }

// The shipped battle scene of level 1 set up the way the game enters it: the surviving
// managers first, the level chosen on their level holder, then "GameScene" with its managers
// spawning the tank; drawn with the window's renderer (scene, then UI) into a landscape target.
class BattleRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        resetGameStatics();
        platform::Random::seed(20240611);
        world = std::make_unique<platform::World>();
        world->resources().setRoot(TANK_RESOURCE_DIR);
        world->service<platform::RenderSettings>().setScreenSize(kSize.x, kSize.y);
        world->service<platform::UiSystem>().setTextMeasurer(renderer->makeTextMeasurer());

        ASSERT_NE(world->instantiate("Prefabs/Managers/GameManagers"), nullptr);
        world->step(0.0f);
        GameLevel* holder = world->findComponent<GameLevel>();
        ASSERT_NE(holder, nullptr);
        holder->EnterSubLevel(1, 1);
        BrawnManager::Instance().tempLevelId = 1;
        world->loadScene("GameScene");
        world->step(0.0f);
        ASSERT_EQ(world->sceneName(), "GameScene");
        // Half a second: the tank is in and the UI laid out; the first wave is not yet near.
        for (int i = 0; i < 30; ++i) world->step(1.0f / 60.0f);
        platform::Log::drain();
    }
    void TearDown() override {
        // The world's text measurer draws on the renderer's fonts.
        world.reset();
        resetGameStatics();
        platform::PrefsStore::setInstance(nullptr);
        GlTest::TearDown();
    }

    platform::desktop::Screenshot draw() {
        RenderTarget target(kSize);
        EXPECT_TRUE(target.complete());
        renderer->render(*world, kSize);
        return target.read();
    }

    // On failure the picture is kept for a look.
    void keepIfFailed(const platform::desktop::Screenshot& shot) {
        if (!HasFailure()) return;
        const auto file = std::filesystem::temp_directory_path() / "tank_battle_render_test.png";
        if (shot.writePng(file)) ADD_FAILURE() << "the picture is in " << file.string();
    }

    std::unique_ptr<platform::World> world;
};

TEST_F(BattleRenderTest, PictureIsNotBlank) {
    const auto shot = draw();
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x) {
            const glm::u8vec4 p = shot.at(x, y);
            ++counts[std::uint32_t(p.x) << 16 | std::uint32_t(p.y) << 8 | p.z];
        }
    int most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    // Ground, sky, the tank's lit faces and tracks, the joystick: far more than a clear colour.
    EXPECT_GE(counts.size(), 8u);
    EXPECT_LT(double(most) / double(kSize.x * kSize.y), 0.97) << "one colour fills the picture";
    keepIfFailed(shot);
}

TEST_F(BattleRenderTest, TankShowsItsHullColourWhereItsHullProjects) {
    const PlayerManager* players = world->findComponent<PlayerManager>();
    ASSERT_NE(players, nullptr);
    const Entity* tank = PlayerManager::playerTransform.get();
    ASSERT_NE(tank, nullptr) << "the tank is spawned";
    ASSERT_LT(std::size_t(PlayerManager::currentTank), players->playerTemplates.size());
    const Entity* prototype =
        players->playerTemplates[std::size_t(PlayerManager::currentTank)].get();
    ASSERT_NE(prototype, nullptr);
    const Entity* templateHull = prototype->find("Hull");
    ASSERT_NE(templateHull, nullptr);
    const auto* hullLook = templateHull->getComponent<platform::MeshRenderer>();
    ASSERT_NE(hullLook, nullptr);
    const glm::vec3 hullColour(hullLook->materialDesc.color);

    const Entity* hull = tank->find("Hull");
    ASSERT_NE(hull, nullptr);
    const platform::Camera* camera = platform::Camera::main(*world);
    ASSERT_NE(camera, nullptr);
    const glm::vec3 at = camera->worldToScreenPoint(hull->transform().position());
    ASSERT_GT(at.z, 0.0f) << "in front of the camera";
    const glm::ivec2 centre(int(at.x), int(at.y));
    ASSERT_TRUE(centre.x >= 1 && centre.y >= 1 && centre.x < kSize.x - 1 && centre.y < kSize.y - 1)
        << "on screen: " << centre.x << ", " << centre.y;

    const auto shot = draw();
    // Most of the 3 x 3 pixels around it: an edge or a turret seam may fall on one.
    int matching = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            matching += showsColour(shot.at(centre.x + dx, centre.y + dy), hullColour) ? 1 : 0;
    EXPECT_GE(matching, 5) << showsColour(shot.at(centre.x, centre.y), hullColour).message();
    keepIfFailed(shot);
}

TEST_F(BattleRenderTest, JoystickIsDrawnOverTheGround) {
    const Entity* bar = world->findWithTag("MoveBar");
    ASSERT_NE(bar, nullptr);
    const auto* rect = bar->getComponent<platform::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const glm::vec2 centre = rect->screenCenter();
    const float width = rect->screenRect().width();
    ASSERT_GT(width, 8.0f);

    const auto shot = draw();
    // At rest the handle sits in the middle of the bar, both lighter than what they cover.
    const glm::u8vec4 handle = shot.at(int(centre.x), int(centre.y));
    const glm::u8vec4 barOnly = shot.at(int(centre.x + width * 0.4f), int(centre.y));
    const glm::u8vec4 ground = shot.at(int(centre.x + width * 0.75f), int(centre.y));
    EXPECT_GT(brightness(handle), brightness(barOnly) + 30.0f);
    EXPECT_GT(brightness(barOnly), brightness(ground) + 30.0f);
    keepIfFailed(shot);
}

} // namespace
