#pragma once

#include "platform/desktop/SessionRecorder.h"
#include "platform/desktop/UiFocus.h"
#include "platform/input/InputSource.h"
#include "platform/input/Joystick.h"
#include "platform/input/Key.h"

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace platform::desktop {

// The window's input for a world. The frame loop hands it every SDL event; at the start of
// the next frame it feeds them to the engine's Input, in order, in framebuffer pixels with
// the origin at the lower left:
// - the left mouse button is finger 0 (mouse events that SDL makes up from touches are
//   dropped); real touches are fingers 1, 2, ...;
// - keys are keys; the joystick keys (WASD and the arrows unless rebound) and a gamepad's
//   left stick also drive the on-screen joystick (the entity tagged "MoveBar");
// - a gamepad's D-pad moves a focus between the buttons on screen, A presses the focused
//   one (as finger kGamepadFinger), B and Back are the Escape key;
// - Tab and Shift+Tab step the focus through the buttons in reading order, and the arrow keys
//   move it like the D-pad wherever they drive no joystick (no joystick on screen, or the game
//   paused); while the focus shows, Return and Space press the focused button instead of
//   reaching the game. The mouse or a touch hides it again.
// A move that follows another for the same finger within one frame replaces it, since the
// engine takes one change per finger per frame.
//
// With a recorder it writes what it feeds in the session format; with an inner source
// (a session being replayed) that source is polled first.
class SdlInputSource : public InputSource {
public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kGamepadFinger = 20;
    static constexpr float kStickDeadZone = 0.2f;

    struct JoystickKeys {
        std::vector<SDL_Scancode> up{SDL_SCANCODE_W, SDL_SCANCODE_UP};
        std::vector<SDL_Scancode> down{SDL_SCANCODE_S, SDL_SCANCODE_DOWN};
        std::vector<SDL_Scancode> left{SDL_SCANCODE_A, SDL_SCANCODE_LEFT};
        std::vector<SDL_Scancode> right{SDL_SCANCODE_D, SDL_SCANCODE_RIGHT};
    };

    SdlInputSource();
    ~SdlInputSource() override;

    // Window units to framebuffer pixels: the drawable size over the window size.
    void setViewport(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    void setJoystickKeys(JoystickKeys keys) { keys_ = std::move(keys); }
    void setRecorder(std::unique_ptr<SessionRecorder> recorder) { recorder_ = std::move(recorder); }
    SessionRecorder* recorder() const { return recorder_.get(); }
    void setInner(std::unique_ptr<InputSource> inner) { inner_ = std::move(inner); }
    InputSource* inner() const { return inner_.get(); }

    // Queues what the event means for the game; false when it is none of its business.
    bool handle(const SDL_Event& event);
    // Lifts every finger, key and stick (the window lost focus).
    void releaseAll();
    void poll(World& world, Input& input) override;

    // SDL's game controller mappings from a file (gamecontrollerdb.txt format), if present.
    static int loadMappings(const std::filesystem::path& file);
    int gamepadCount() const { return static_cast<int>(pads_.size()); }

    glm::vec2 stickValue() const { return stick_; }
    std::optional<Rect> focusHighlight() const { return focus_.highlight(); }
    // Since the last keyboard or gamepad navigation, and until the mouse or a touch.
    bool focusVisible() const { return focusVisible_; }

private:
    enum class Kind { Down, Move, Up, Key, PadButton, FocusStep, FocusMove };
    struct Pending {
        Kind kind;
        int finger = 0;
        glm::vec2 position{0.0f};
        Key key = Key::None;
        bool down = false;
        int button = 0;
    };

    glm::vec2 toPixels(float windowX, float windowY) const;
    int fingerFor(SDL_FingerID id, bool create);
    void padButton(World& world, Input& input, int button, bool down);
    glm::vec2 keyboardStick() const;
    glm::vec2 padStick() const;
    // Whether the arrow keys drive an on-screen joystick now (else they move the focus).
    static bool keysDriveJoystick(World& world);

    JoystickKeys keys_;
    Ref<Joystick> joystick_; // found once, not by a search over every entity each frame
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<InputSource> inner_;
    std::vector<Pending> pending_;
    std::vector<Pending> feeding_;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;
    std::vector<std::pair<int, glm::vec2>> down_; // fingers held, as fed, and where
    std::vector<SDL_Scancode> held_;              // keys held
    std::vector<SDL_GameController*> pads_;
    glm::vec2 scale_{1.0f};
    float drawableWidth_ = 1.0f;
    float drawableHeight_ = 1.0f;
    bool mouseDown_ = false;
    bool stickActive_ = false;
    glm::vec2 stick_{0.0f};
    UiFocus focus_;
    std::optional<glm::vec2> padPress_;
    bool focusVisible_ = false;
    bool keyPress_ = false; // Return or Space is holding the focused button down
};

} // namespace platform::desktop
