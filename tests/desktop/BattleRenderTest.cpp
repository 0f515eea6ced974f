#include "desktop/GlTestContext.h"

#include "battle/GameLevel.h"
#include "battle/GameStaticsFixture.h"
#include "enemies/NPCManager.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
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
#include <optional>
#include <string>
#include <vector>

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

// The shipped battle scene set up the way the game enters it: the surviving managers first,
// the level chosen on their level holder, then "GameScene" with its managers spawning the
// tank; drawn with the window's renderer (scene, then UI) into an offscreen target.
class BattleRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        // Level 1; half a second: the tank is in and the UI laid out, the first wave not near.
        start(1, 1, kSize);
        step(30);
    }
    void TearDown() override {
        // The world's text measurer draws on the renderer's fonts.
        world.reset();
        resetGameStatics();
        platform::PrefsStore::setInstance(nullptr);
        GlTest::TearDown();
    }

    void start(int level, int subLevel, glm::ivec2 screen) {
        world.reset();
        resetGameStatics();
        platform::Random::seed(20240611);
        size = screen;
        world = std::make_unique<platform::World>();
        world->resources().setRoot(TANK_RESOURCE_DIR);
        world->service<platform::RenderSettings>().setScreenSize(size.x, size.y);
        world->service<platform::UiSystem>().setTextMeasurer(renderer->makeTextMeasurer());

        ASSERT_NE(world->instantiate("Prefabs/Managers/GameManagers"), nullptr);
        world->step(0.0f);
        GameLevel* holder = world->findComponent<GameLevel>();
        ASSERT_NE(holder, nullptr);
        holder->EnterSubLevel(level, subLevel);
        BrawnManager::Instance().tempLevelId = level;
        world->loadScene("GameScene");
        world->step(0.0f);
        ASSERT_EQ(world->sceneName(), "GameScene");
    }
    void step(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) world->step(dt);
        platform::Log::drain();
    }

    platform::desktop::Screenshot draw() {
        RenderTarget target(size);
        EXPECT_TRUE(target.complete());
        renderer->render(*world, size);
        return target.read();
    }

    // On failure the picture is kept for a look.
    void keepIfFailed(const platform::desktop::Screenshot& shot, const char* name = "battle") {
        if (!HasFailure()) return;
        const auto file = std::filesystem::temp_directory_path() /
                          (std::string("tank_render_test_") + name + ".png");
        if (shot.writePng(file)) ADD_FAILURE() << "the picture is in " << file.string();
    }

    glm::ivec2 size = kSize;
    std::unique_ptr<platform::World> world;
};

TEST_F(BattleRenderTest, PictureIsNotBlank) {
    const auto shot = draw();
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const glm::u8vec4 p = shot.at(x, y);
            ++counts[std::uint32_t(p.x) << 16 | std::uint32_t(p.y) << 8 | p.z];
        }
    int most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    // Ground, sky, the tank's lit faces and tracks, the joystick: far more than a clear colour.
    EXPECT_GE(counts.size(), 8u);
    EXPECT_LT(double(most) / double(size.x * size.y), 0.97) << "one colour fills the picture";
    keepIfFailed(shot);
}

// The centre of an entity's projection, or nullopt when it is off screen or behind.
std::optional<glm::ivec2> projected(platform::World& world, const Entity& e, glm::ivec2 size) {
    const platform::Camera* camera = platform::Camera::main(world);
    if (!camera) return std::nullopt;
    const glm::vec3 at = camera->worldToScreenPoint(e.transform().position());
    const glm::ivec2 p(int(at.x), int(at.y));
    if (at.z <= 0.0f || p.x < 2 || p.y < 2 || p.x >= size.x - 2 || p.y >= size.y - 2)
        return std::nullopt;
    return p;
}

glm::vec3 meanAround(const platform::desktop::Screenshot& shot, glm::ivec2 c, int r) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx, ++n) sum += toUnit(shot.at(c.x + dx, c.y + dy));
    return sum / float(n);
}

// The player's paint: the one cool blue on the field, whatever the level's light.
const glm::vec3 kPlayerBlue{70.0f / 255.0f, 144.0f / 255.0f, 1.0f};

TEST_F(BattleRenderTest, TankShowsItsPaintWhereItsHullProjects) {
    const Entity* tank = PlayerManager::playerTransform.get();
    ASSERT_NE(tank, nullptr) << "the tank is spawned";
    const Entity* hull = tank->find("Hull");
    ASSERT_NE(hull, nullptr);
    const auto centre = projected(*world, *hull, size);
    ASSERT_TRUE(centre) << "the hull is on screen";

    const auto shot = draw();
    // Most of the 3 x 3 pixels around it: an edge or a turret seam may fall on one.
    int matching = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            matching += showsColour(shot.at(centre->x + dx, centre->y + dy), kPlayerBlue) ? 1 : 0;
    EXPECT_GE(matching, 5) << showsColour(shot.at(centre->x, centre->y), kPlayerBlue).message();
    keepIfFailed(shot);
}

TEST_F(BattleRenderTest, JoystickBaseAndKnobAreDrawnOverTheGround) {
    const Entity* bar = world->findWithTag("MoveBar");
    ASSERT_NE(bar, nullptr);
    const Entity* base = bar->find("Base");
    ASSERT_NE(base, nullptr);
    const auto* rect = base->getComponent<platform::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const glm::vec2 centre = rect->screenCenter();
    const float width = rect->screenRect().width();
    ASSERT_GT(width, 8.0f);

    const auto shot = draw();
    // At rest the knob sits in the middle of the round base: a light knob, then the base's see-
    // through dark disc (darker than the ground), then its light rim.
    const glm::u8vec4 knob = shot.at(int(centre.x), int(centre.y));
    // On a diagonal, clear of the knob, the direction marks and the inner ring.
    const glm::u8vec4 disc = shot.at(int(centre.x + width * 0.25f), int(centre.y + width * 0.25f));
    const glm::u8vec4 ground = shot.at(int(centre.x + width * 0.75f), int(centre.y));
    EXPECT_GT(brightness(knob), brightness(ground) + 150.0f);
    EXPECT_LT(brightness(disc), brightness(ground) - 20.0f);
    EXPECT_GT(brightness(disc), 40.0f) << "see-through: the ground shows under it";
    keepIfFailed(shot, "joystick");
}

// Late in a wave of level 20 (number 20 is level 7, sub-level 2) the wave director has driven
// the ambient light to its last, deep blue step. The ground must keep its hue (the ambient only
// tints the fill under the key light) and the tank must stay clearly apart from the ground.
TEST_F(BattleRenderTest, LateWaveAmbientKeepsTheGroundsColourAndTheTankApart) {
    start(7, 2, kSize);
    auto& settings = world->service<platform::RenderSettings>();
    const glm::vec4 sceneAmbient = settings.ambientLight();
    // Until the first wave has spawned in full (its last step set) and 3 s more have moved
    // the ambient towards it.
    double spawned = -1.0;
    for (int i = 0; i < 60 * 90 && (spawned < 0.0 || world->time().time < spawned + 3.0); ++i) {
        world->step(1.0f / 30.0f);
        if (spawned < 0.0 && NPCManager::enemyState != NPCManager::EnemyState::CNPC &&
            NPCManager::enemyState != NPCManager::EnemyState::NPCUnits)
            spawned = world->time().time;
    }
    platform::Log::drain();
    ASSERT_GE(spawned, 0.0) << "the first wave spawned";
    const glm::vec4 late = settings.ambientLight();
    ASSERT_GT(late.z, late.x + 0.25f) << "the ambient is on its blue step";

    // Hides the renderers under the roots that match; shows them again when it goes.
    struct Hidden {
        std::vector<platform::Renderer*> renderers;
        ~Hidden() {
            for (platform::Renderer* r : renderers) r->setEnabled(true);
        }
    };
    auto hideUnder = [&](auto matches) {
        auto out = std::make_unique<Hidden>();
        for (platform::Entity* root : world->roots()) {
            if (!matches(*root)) continue;
            std::vector<platform::Renderer*> all;
            root->getComponentsInChildren<platform::Renderer>(all, false);
            for (platform::Renderer* r : all)
                if (r->enabled()) {
                    r->setEnabled(false);
                    out->renderers.push_back(r);
                }
        }
        return out;
    };

    // The ground alone, lit by the scene's own ambient and by the late one.
    auto allButGround = hideUnder([](const Entity& e) { return e.name() != "Ground"; });
    auto meanOf = [&](const platform::desktop::Screenshot& shot) {
        glm::dvec3 sum(0.0);
        for (int y = 0; y < size.y; y += 2)
            for (int x = 0; x < size.x; x += 2) sum += glm::dvec3(toUnit(shot.at(x, y)));
        return glm::vec3(sum / double((size.x / 2) * (size.y / 2)));
    };
    settings.setAmbientLight(sceneAmbient);
    const glm::vec3 lit = meanOf(draw());
    settings.setAmbientLight(late);
    const auto groundShot = draw();
    const glm::vec3 tinted = meanOf(groundShot);
    EXPECT_LT(glm::distance(lit, tinted), 0.06f)
        << "ground (" << lit.x << ", " << lit.y << ", " << lit.z << ") became (" << tinted.x << ", "
        << tinted.y << ", " << tinted.z << ")";
    EXPECT_LT(hueDistance(hueOf(lit).degrees, hueOf(tinted).degrees), 12.0f);
    keepIfFailed(groundShot, "late_ground");
    allButGround.reset();

    // The whole battle under the late light: the tank's hull is its blue, far from the ground.
    const Entity* tank = PlayerManager::playerTransform.get();
    ASSERT_NE(tank, nullptr);
    const Entity* hull = tank->find("Hull");
    ASSERT_NE(hull, nullptr);
    const auto centre = projected(*world, *hull, size);
    ASSERT_TRUE(centre) << "the hull is on screen";
    // Bullets (layers 9 and 14) stream over the tank at this point of the wave; they are not
    // what is measured.
    const auto bullets =
        hideUnder([](const Entity& e) { return e.layer() == 9 || e.layer() == 14; });
    const auto shot = draw();
    const glm::vec3 tankColour = meanAround(shot, *centre, 1);
    EXPECT_GT(glm::distance(tankColour, tinted), 0.25f)
        << "tank (" << tankColour.x << ", " << tankColour.y << ", " << tankColour.z
        << ") on ground (" << tinted.x << ", " << tinted.y << ", " << tinted.z << ")";
    EXPECT_TRUE(showsColour(shot.at(centre->x, centre->y), kPlayerBlue));
    keepIfFailed(shot, "late_battle");
}

// Whatever the window's shape, from a phone held upright to an ultra-wide screen, and wherever
// the camera's follow can take it, the view is filled by the field: no clear colour (set to a
// colour nothing on the field has) shows at the far edge or in the corners.
TEST_F(BattleRenderTest, NoSkyShowsAtAnyAspectOrCameraStop) {
    const glm::ivec2 shapes[] = {{180, 320}, {320, 180}, {420, 180}};
    // The tank's start and the four corners at which the camera stops following.
    const glm::vec2 stops[] = {{0, 0}, {77, 38}, {-77, 38}, {77, -60}, {-77, -60}};
    const glm::vec4 marker{1.0f, 0.0f, 1.0f, 1.0f};
    for (const glm::ivec2 shape : shapes) {
        start(1, 1, shape);
        step(10);
        Entity* tank = PlayerManager::playerTransform.get();
        ASSERT_NE(tank, nullptr);
        for (const glm::vec2 at : stops) {
            tank->transform().setPosition({at.x, 0.5f, at.y});
            step(20);
            platform::Camera* camera = platform::Camera::main(*world);
            ASSERT_NE(camera, nullptr);
            camera->backgroundColor = marker;
            const auto shot = draw();
            int sky = 0;
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                    sky += near(shot.at(x, y), {255, 0, 255}, 24) ? 1 : 0;
            EXPECT_EQ(sky, 0) << shape.x << " x " << shape.y << " with the tank at " << at.x << ", "
                              << at.y;
            keepIfFailed(shot, "sky");
        }
    }
}

} // namespace
