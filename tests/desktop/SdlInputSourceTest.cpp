/*
 * Feeds hand-made SDL events to the window's input source and checks what the game then sees:
 * touches, keys, joystick deflection and UI focus. The fixture installs the source as the world's
 * input; a test passes events to handle() and then steps the world, so events between two steps
 * belong to one frame. Positions go in as window units from the top left and come out as
 * framebuffer pixels from the bottom left. The last test records such a run to a file and plays it
 * back in a second world, comparing both frame by frame.
 */
#include "platform/desktop/SdlInputSource.h"

#include "desktop/TempDir.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/SessionScript.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestKit.h"

#include <gtest/gtest.h>

namespace {

using platform::Key;
using platform::TouchPhase;
using platform::desktop::SdlInputSource;

// SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
// for SDL_MOUSEMOTION, button for any other type passed here. The default id 0 stands for an
// ordinary mouse; SDL_TOUCH_MOUSEID marks the mouse events SDL makes out of touches.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Just the scancode is filled in; the repeat count stays zero, so a key-down reads as a fresh
// press and not as auto-repeat.
SDL_Event key(Uint32 type, SDL_Scancode s) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = s;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y downwards, unlike the
// window units of mouse events.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A world whose input comes from the window source; the window is 100 x 50 units drawn at
// 200 x 100 pixels, as on a high-DPI screen.
class SdlInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<SdlInputSource>();
        // Borrowed before the move below hands ownership to the Input service; it is valid for as
        // long as that service keeps this source.
        source = owned.get();
        source->setViewport({100, 50}, {200, 100});
        world.service<platform::Input>().setSource(std::move(owned));
    }
    platform::Input& input() { return world.service<platform::Input>(); }
    // Null when no finger has that id, which the tests also use to show that a touch is gone.
    const platform::Touch* touch(int id) { return input().findTouch(id); }
    void frame() { world.step(1.0f / 60.0f); }
    // Created on demand and not in SetUp, because a joystick on screen changes what the arrow keys
    // do.
    platform::Joystick& joystick() {
        platform::Entity& e = world.createEntity("MoveBar");
        e.setTag(std::string(platform::Joystick::kTag));
        e.addComponent<platform::RectTransform>().setSizeDelta({100, 100});
        return e.addComponent<platform::Joystick>();
    }

    platform::World world;
    SdlInputSource* source = nullptr;
};

TEST_F(SdlInputSourceTest, LeftMouseButtonIsFingerZeroInFramebufferPixels) {
    source->handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    frame();
    ASSERT_NE(touch(0), nullptr);
    EXPECT_EQ(touch(0)->phase, TouchPhase::Began);
    // Window point (10, 10) doubles to (20, 20) from the top, which is 100 - 20 = 80 from the
    // bottom.
    EXPECT_EQ(touch(0)->position, glm::vec2(20, 80)) << "scaled, and counted from the bottom";

    // Many motions in one frame arrive as one move to the last place, without lagging behind.
    for (int x = 11; x <= 30; ++x) source->handle(mouse(SDL_MOUSEMOTION, x, 10));
    frame();
    EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(touch(0)->position, glm::vec2(60, 80));

    source->handle(mouse(SDL_MOUSEBUTTONUP, 30, 20));
    frame();
    // A touch stays listed for the frame in which it ends, so the game can see the Ended phase,
    // and is gone one step later.
    EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(touch(0), nullptr);
}

TEST_F(SdlInputSourceTest, RealTouchesAreTheirOwnFingersAndTheirMouseCopiesAreDropped) {
    // A tap must not count twice, once as a finger and once as its mouse copy; handle() returns
    // false for an event it does not use.
    EXPECT_FALSE(source->handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(source->handle(mouse(SDL_MOUSEMOTION, 10, 10))) << "no button held";
    // SDL's finger ids are arbitrary numbers. They are mapped to small ids in order of arrival,
    // 555 to 1 and 777 to 2, while 0 stays with the mouse.
    source->handle(finger(SDL_FINGERDOWN, 555, 0.5f, 0.25f));
    source->handle(finger(SDL_FINGERDOWN, 777, 0.1f, 0.9f));
    frame();
    EXPECT_EQ(input().touchCount(), 2);
    EXPECT_EQ(touch(0), nullptr);
    ASSERT_NE(touch(1), nullptr);
    // 0.5 of 200 pixels is 100, and 0.25 from the top is 0.75 * 100 = 75 from the bottom.
    EXPECT_NEAR(touch(1)->position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(touch(1)->position.y, 75.0f, 1e-3f);
    ASSERT_NE(touch(2), nullptr);
    EXPECT_NEAR(touch(2)->position.x, 20.0f, 1e-3f);
    EXPECT_NEAR(touch(2)->position.y, 10.0f, 1e-3f);
}

TEST_F(SdlInputSourceTest, JoystickKeysHoldTheOnScreenJoystick) {
    platform::Joystick& stick = joystick();
    // W with D gives about (0.71, 0.71), so a diagonal is no longer than a straight push. S with
    // Up cancels out, which shows that letters and arrows add up on the same axes.
    const struct {
        std::vector<SDL_Scancode> held;
        glm::vec2 expected;
    } cases[] = {
        {{SDL_SCANCODE_W}, {0, 1}},
        {{SDL_SCANCODE_W, SDL_SCANCODE_D}, glm::normalize(glm::vec2(1, 1))},
        {{SDL_SCANCODE_LEFT}, {-1, 0}},
        {{SDL_SCANCODE_S, SDL_SCANCODE_UP}, {0, 0}},
        {{}, {0, 0}},
    };
    for (const auto& c : cases) {
        // The keys of a case all go down before the one step, so they act together.
        for (SDL_Scancode s : c.held) source->handle(key(SDL_KEYDOWN, s));
        frame();
        EXPECT_NEAR(stick.value().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(stick.value().y, c.expected.y, 1e-4f);
        for (SDL_Scancode s : c.held) source->handle(key(SDL_KEYUP, s));
        frame();
        EXPECT_EQ(stick.value(), glm::vec2(0.0f)) << "released";
    }
}

TEST_F(SdlInputSourceTest, KeysReachTheGameAndLosingFocusLiftsEverything) {
    source->handle(key(SDL_KEYDOWN, SDL_SCANCODE_R));
    source->handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    frame();
    EXPECT_TRUE(input().getKeyDown(Key::R));
    EXPECT_TRUE(input().getKey(Key::R));
    // Neither the key nor the mouse button gets an up event here; releaseAll() has to supply both
    // ends, and they show in the next step.
    source->releaseAll();
    frame();
    EXPECT_TRUE(input().getKeyUp(Key::R));
    EXPECT_FALSE(input().getKey(Key::R));
    ASSERT_NE(touch(0), nullptr);
    EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
}

TEST_F(SdlInputSourceTest, ATabFocusesForAReturnInTheSameFrameAndAClickHidesItAgain) {
    platform::Entity& canvas = uitest::canvas(world);
    int clicks = 0;
    uitest::button(world, canvas, "Ok", {200, 100}, clicks);
    frame();
    source->handle(key(SDL_KEYDOWN, SDL_SCANCODE_TAB));
    // Tab has to take effect before Return is handled, although no step lies between them;
    // otherwise Return would reach the game as a key.
    source->handle(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
    frame();
    EXPECT_FALSE(input().getKey(Key::Return)) << "the focused button took it";
    source->handle(key(SDL_KEYUP, SDL_SCANCODE_RETURN));
    frame();
    EXPECT_EQ(clicks, 1);

    // The pointer press takes the focus away at once, so the Return behind it in the same frame
    // already goes to the game and presses no button.
    source->handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    source->handle(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
    frame();
    EXPECT_TRUE(input().getKeyDown(Key::Return)) << "after a click the game has the keys";
    EXPECT_FALSE(source->focusVisible());
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlInputSourceTest, ArrowsMoveTheFocusWhereTheyDriveNoJoystick) {
    platform::Entity& canvas = uitest::canvas(world, {200, 100});
    int left = 0, right = 0;
    platform::Button& a = uitest::button(world, canvas, "A", {40, 40}, left, {-50, 0});
    platform::Button& b = uitest::button(world, canvas, "B", {40, 40}, right, {50, 0});
    frame();
    // Down and up get a step each, so the key is held for one whole frame and its effect is
    // complete when press() returns.
    auto press = [&](SDL_Scancode s) {
        source->handle(key(SDL_KEYDOWN, s));
        frame();
        source->handle(key(SDL_KEYUP, s));
        frame();
    };
    press(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(a.focused()) << "the first arrow shows the focus where it starts";
    EXPECT_TRUE(source->focusVisible());
    press(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(b.focused());
    press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(right, 1);
    press(SDL_SCANCODE_LEFT);
    EXPECT_TRUE(a.focused());

    // With a joystick on screen the arrows drive it, unless the game stands still.
    joystick();
    press(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(a.focused());
    // A time scale of zero is what counts as standing still: the same arrow that left the focus on
    // A now moves it to B, with the joystick still on screen.
    world.time().timeScale = 0.0f;
    press(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(b.focused());
    EXPECT_EQ(left, 0);
}

// Touch phases and positions of every frame, for comparing runs.
std::vector<std::string> trace(platform::World& world, int frames,
                               const std::function<void(int)>& feed = {}) {
    std::vector<std::string> out;
    for (int f = 0; f < frames; ++f) {
        // Fed before the step, so an event given for frame f shows up in the entries of frame f.
        // The replay passes no feed.
        if (feed) feed(f);
        world.step(1.0f / 60.0f);
        const auto& input = world.service<platform::Input>();
        // Finger 0 at (20, 80) in frame 2 is written as "2:0:", the phase number and "@20,80";
        // fractions of a pixel are cut off.
        for (const auto& t : input.touches())
            out.push_back(std::to_string(f) + ":" + std::to_string(t.fingerId) + ":" +
                          std::to_string(int(t.phase)) + "@" + std::to_string(int(t.position.x)) +
                          "," + std::to_string(int(t.position.y)));
        if (input.getKeyDown(Key::Space)) out.push_back(std::to_string(f) + ":space");
    }
    return out;
}

TEST_F(SdlInputSourceTest, RecordedSessionReplaysTheSameInput) {
    desktoptest::TempDir dir;
    const auto file = dir / "recorded.jsonl";
    // Set before the first step, so the recording covers the whole run.
    source->setRecorder(
        platform::desktop::SessionRecorder::create(file, {{"version", "9.9"}, {"seed", 7}}));
    // The touch begins at (20, 80), moves to (80, 50) and ends at (82, 50), with Space held across
    // its end, so touches and keys overlap. The frames after the last event show that nothing
    // lingers.
    const auto recorded = trace(world, 12, [&](int f) {
        if (f == 2) source->handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
        if (f == 4) source->handle(mouse(SDL_MOUSEMOTION, 40, 25));
        if (f == 5) source->handle(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
        if (f == 7) source->handle(mouse(SDL_MOUSEBUTTONUP, 41, 25));
        if (f == 8) source->handle(key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    });
    source->recorder()->quit();
    // Two empty traces would also compare equal, so the recorded one must hold something.
    ASSERT_FALSE(recorded.empty());

    const auto script = platform::SessionScript::load(file);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->errors(), 0);
    // Fatal on failure, because the first two lines are read by index below.
    ASSERT_GE(script->lines().size(), 2u);
    // The first line says how the recording began, with the screen it was played on.
    const platform::SessionLine& start = script->lines()[0];
    EXPECT_EQ(start.kind, platform::SessionKind::Start);
    EXPECT_EQ(start.version, "9.9");
    EXPECT_EQ(start.seed, std::optional<std::uint64_t>(7));
    const auto& settings = world.service<platform::RenderSettings>();
    EXPECT_EQ(start.width, settings.screenWidth());
    EXPECT_EQ(start.height, settings.screenHeight());
    EXPECT_EQ(script->lines()[1].kind, platform::SessionKind::Screen);
    EXPECT_EQ(script->lines().back().kind, platform::SessionKind::Quit);

    // A fresh world with no window source: its input can come from the recorded script alone.
    platform::World replay;
    replay.service<platform::Input>().setSource(
        std::make_unique<platform::ScriptedInputSource>(*script, [](const auto&) {}));
    EXPECT_EQ(trace(replay, 12), recorded);
}

} // namespace
