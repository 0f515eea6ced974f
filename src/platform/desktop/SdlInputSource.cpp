#include "platform/desktop/SdlInputSource.h"

#include "platform/core/World.h"
#include "platform/desktop/SdlKeys.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RectTransform.h"

#include <SDL.h>

#include <algorithm>

namespace platform::desktop {
namespace {

// True when at least one of keys is held, so several keys can stand for one direction; an empty
// list gives false.
bool anyHeld(const std::vector<SDL_Scancode>& held, const std::vector<SDL_Scancode>& keys) {
    for (SDL_Scancode k : keys)
        if (std::find(held.begin(), held.end(), k) != held.end()) return true;
    return false;
}

} // namespace

// Both event lists get the same room because poll swaps them, so each takes its turn at
// collecting.
SdlInputSource::SdlInputSource() {
    pending_.reserve(64);
    feeding_.reserve(64);
    down_.reserve(10);
    held_.reserve(16);
}

SdlInputSource::~SdlInputSource() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

// Returns how many mappings were added. A missing file quietly gives 0, while a file SDL rejects
// gives a warning and also 0.
int SdlInputSource::loadMappings(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return 0;
    const int n = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (n < 0)
        Log::warn("gamepad: mappings in {} do not load: {}", file.string(), SDL_GetError());
    else
        Log::info("gamepad: {} mappings from {}", n, file.string());
    return std::max(n, 0);
}

void SdlInputSource::setViewport(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // Mouse events count in window units but the engine in pixels, which differ on high-density
    // screens: a window 800 wide with a drawable 1600 wide gives a scale of 2. The lower bound of
    // 1 avoids dividing by zero for an empty window.
    scale_ = glm::vec2(drawableSize) / glm::vec2(glm::max(windowSize, glm::ivec2(1)));
    drawableWidth_ = float(drawableSize.x);
    drawableHeight_ = float(drawableSize.y);
}

glm::vec2 SdlInputSource::toPixels(float x, float y) const {
    // SDL counts from the top; the engine from the bottom.
    return {x * scale_.x, drawableHeight_ - y * scale_.y};
}

// Maps SDL's finger id to a small number, the lowest from 1 that is free: with 1 and 3 in use, the
// next finger becomes 2. Without create, an unknown id gives -1.
int SdlInputSource::fingerFor(SDL_FingerID id, bool create) {
    for (const auto& [sdl, mine] : fingers_)
        if (sdl == id) return mine;
    if (!create) return -1;
    int next = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& f) { return f.second == next; }))
        ++next;
    fingers_.emplace_back(id, next);
    return next;
}

// Returns true when the event was taken, even if it queued nothing, as with a key repeat. The
// focus flag changes here already, not just in poll, because the route of a later Return depends
// on it at the moment the event arrives.
bool SdlInputSource::handle(const SDL_Event& e) {
    auto push = [&](Pending p) {
        if (p.kind == Kind::Move) {
            // One change per finger per frame: a later move replaces an earlier one.
            for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
                // Entries of other fingers and those that are not touches do not stand in the way
                // of merging.
                if (it->kind == Kind::Key || it->kind == Kind::PadButton ||
                    it->kind == Kind::FocusStep || it->finger != p.finger)
                    continue;
                if (it->kind == Kind::Move) {
                    it->position = p.position;
                    return;
                }
                // The finger's latest entry is a press or a release, so the move must stay behind
                // it. In Move, Up, Down, Move the last one is appended; merging it into the first
                // would shift the earlier drag.
                break;
            }
        }
        // The keys after a press of the mouse or a finger reach the game again.
        if (p.kind == Kind::Down) focusVisible_ = false;
        pending_.push_back(p);
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches; those are left out here, as the finger
        // events already cover them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        // A second press without a release between is swallowed, so the mouse finger goes down
        // only once.
        if (mouseDown_) return true;
        mouseDown_ = true;
        push({Kind::Down, kMouseFinger, toPixels(float(e.button.x), float(e.button.y))});
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
        push({Kind::Move, kMouseFinger, toPixels(float(e.motion.x), float(e.motion.y))});
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
            !mouseDown_)
            return false;
        mouseDown_ = false;
        push({Kind::Up, kMouseFinger, toPixels(float(e.button.x), float(e.button.y))});
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Only a press may create a number. A motion or release of a finger that is not
        // registered, as after releaseAll, is ignored.
        const int finger = fingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (finger < 0) return false;
        // Touch coordinates are fractions of the window.
        const glm::vec2 p(e.tfinger.x * drawableWidth_, (1.0f - e.tfinger.y) * drawableHeight_);
        const Kind kind = e.type == SDL_FINGERDOWN ? Kind::Down
                          : e.type == SDL_FINGERUP ? Kind::Up
                                                   : Kind::Move;
        push({kind, finger, p});
        // The number is freed only after the release is queued with it; the next finger down may
        // then take it.
        if (kind == Kind::Up)
            std::erase_if(fingers_, [&](const auto& f) { return f.first == e.tfinger.fingerId; });
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return true;
        const SDL_Scancode s = e.key.keysym.scancode;
        const bool down = e.type == SDL_KEYDOWN;
        // Tab does not end here: it also runs through the held keys and the key mapping below.
        if (s == SDL_SCANCODE_TAB && down) {
            Pending p{Kind::FocusStep};
            p.button = (e.key.keysym.mod & KMOD_SHIFT) ? -1 : 1;
            pending_.push_back(p);
            // A Return later in the same frame already belongs to the focus.
            focusVisible_ = true;
        }
        if (down && (s == SDL_SCANCODE_UP || s == SDL_SCANCODE_DOWN || s == SDL_SCANCODE_LEFT ||
                     s == SDL_SCANCODE_RIGHT)) {
            Pending p{Kind::FocusMove};
            p.position = s == SDL_SCANCODE_UP     ? glm::vec2(0, 1)
                         : s == SDL_SCANCODE_DOWN ? glm::vec2(0, -1)
                         : s == SDL_SCANCODE_LEFT ? glm::vec2(-1, 0)
                                                  : glm::vec2(1, 0);
            pending_.push_back(p);
        }
        const bool pressKey =
            s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER || s == SDL_SCANCODE_SPACE;
        // A release goes to the focus only if its press did, even when the focus has been hidden
        // meanwhile. Otherwise the game would get a release without a press, or the focused button
        // would stay pressed.
        if (pressKey && ((down && focusVisible_) || (!down && keyPress_))) {
            keyPress_ = down;
            Pending p{Kind::PadButton};
            p.button = SDL_CONTROLLER_BUTTON_A;
            p.down = down;
            pending_.push_back(p);
            return true;
        }
        // Held keys are kept as scancodes, including those that map to no engine key, since
        // keyboardStick looks them up by scancode.
        if (down && std::find(held_.begin(), held_.end(), s) == held_.end()) held_.push_back(s);
        if (!down) std::erase(held_, s);
        const Key key = SdlKeys::toKey(s);
        if (key != Key::None) {
            Pending p{Kind::Key};
            p.key = key;
            p.down = down;
            pending_.push_back(p);
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Here SDL's which is a device index, whereas on removal it is an instance id; that is why
        // the removal compares ids from the open pads.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            pads_.push_back(pad);
            Log::info("gamepad: {} connected",
                      SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(pads_, [&](SDL_GameController* pad) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which)
                return false;
            SDL_GameControllerClose(pad);
            return true;
        });
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pending p{Kind::PadButton};
        p.button = e.cbutton.button;
        p.down = e.type == SDL_CONTROLLERBUTTONDOWN;
        pending_.push_back(p);
        return true;
    }
    default:
        return false;
    }
}

// Queues a release for each touch and key still down, for when their own release events may not
// arrive. Nothing reaches Input until the next poll, and touches are released at the last position
// that was fed.
void SdlInputSource::releaseAll() {
    for (const auto& [finger, at] : down_) pending_.push_back({Kind::Up, finger, at});
    mouseDown_ = false;
    fingers_.clear();
    for (SDL_Scancode s : held_) {
        Pending p{Kind::Key};
        p.key = SdlKeys::toKey(s);
        p.down = false;
        if (p.key != Key::None) pending_.push_back(p);
    }
    held_.clear();
    // Goes through padButton like a real release, which lifts the touch where it was set down.
    if (padPress_) {
        Pending p{Kind::PadButton};
        p.button = SDL_CONTROLLER_BUTTON_A;
        p.down = false;
        pending_.push_back(p);
    }
}

glm::vec2 SdlInputSource::keyboardStick() const {
    glm::vec2 v(0.0f);
    if (anyHeld(held_, keys_.right)) v.x += 1.0f;
    if (anyHeld(held_, keys_.left)) v.x -= 1.0f;
    if (anyHeld(held_, keys_.up)) v.y += 1.0f;
    if (anyHeld(held_, keys_.down)) v.y -= 1.0f;
    const float len = glm::length(v);
    // Opposite keys cancel out. Two directions together give (1, 1) of length 1.41, scaled to
    // about (0.71, 0.71) so that diagonals are no faster.
    return len > 1.0f ? v / len : v;
}

// The first pad pushed beyond the dead zone wins; the others are not mixed in. SDL's vertical axis
// grows downwards, hence the minus sign.
glm::vec2 SdlInputSource::padStick() const {
    for (SDL_GameController* pad : pads_) {
        const glm::vec2 raw(
            float(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f,
            -float(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)) / 32767.0f);
        const float len = glm::length(raw);
        if (len <= kStickDeadZone) continue;
        // Rescaled so the value starts at 0 just past the dead zone.
        const float shaped = std::min(1.0f, (len - kStickDeadZone) / (1.0f - kStickDeadZone));
        return raw / len * shaped;
    }
    return glm::vec2(0.0f);
}

// Arrows belong to the joystick while it is active and time runs; with time stopped, or no active
// joystick, they move the focus.
bool SdlInputSource::keysDriveJoystick(World& world) {
    const Joystick* joystick = Joystick::find(world);
    return joystick && joystick->isActiveAndEnabled() && world.time().timeScale > 0.0f;
}

void SdlInputSource::padButton(World& world, Input& input, int button, bool down) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
        if (!down) return;
        focusVisible_ = true;
        const glm::vec2 d = button == SDL_CONTROLLER_BUTTON_DPAD_UP     ? glm::vec2(0, 1)
                            : button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ? glm::vec2(0, -1)
                            : button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? glm::vec2(-1, 0)
                                                                        : glm::vec2(1, 0);
        focus_.move(world, d);
        return;
    }
    case SDL_CONTROLLER_BUTTON_A:
        // While a press is held, another A, from a second pad or the keyboard, is ignored, so the
        // gamepad finger never goes down twice.
        if (down && !padPress_) {
            Button* b = focus_.current(world);
            if (!b) return;
            // The position is kept for the release, so both ends of the tap match even if the
            // focus or the button moves meanwhile. Without a focused button nothing is stored, and
            // the later release does nothing.
            padPress_ = b->getComponent<RectTransform>()->screenCenter();
            input.touchDown(kGamepadFinger, *padPress_);
            if (recorder_) recorder_->touch("down", kGamepadFinger, *padPress_);
        } else if (!down && padPress_) {
            input.touchUp(kGamepadFinger, *padPress_);
            if (recorder_) recorder_->touch("up", kGamepadFinger, *padPress_);
            padPress_.reset();
        }
        return;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START: {
        // Start, B and Back all mean Escape to the game: Start toggles the pause dialog.
        const Key key = Key::Escape;
        input.setKey(key, down);
        if (recorder_) recorder_->key(key, down);
        return;
    }
    default:
        return;
    }
}

void SdlInputSource::poll(World& world, Input& input) {
    const Time& time = world.time();
    if (recorder_) {
        if (!recorder_->begun()) {
            const RenderSettings& rs = world.service<RenderSettings>();
            recorder_->begin(time.realTime - time.realFrameDelta,
                             {rs.screenWidth(), rs.screenHeight()});
        }
        recorder_->setFrameTime(time.realTime);
    }
    if (inner_) inner_->poll(world, input);

    feeding_.swap(pending_);
    for (const Pending& p : feeding_) {
        switch (p.kind) {
        case Kind::Down:
            if (p.finger != kGamepadFinger) {
                focusVisible_ = false;
                focus_.clear();
            }
            input.touchDown(p.finger, p.position);
            std::erase_if(down_, [&](const auto& d) { return d.first == p.finger; });
            down_.emplace_back(p.finger, p.position);
            if (recorder_) recorder_->touch("down", p.finger, p.position);
            break;
        case Kind::Move:
            input.touchMove(p.finger, p.position);
            for (auto& d : down_)
                if (d.first == p.finger) d.second = p.position;
            if (recorder_) recorder_->touch("move", p.finger, p.position);
            break;
        case Kind::Up:
            input.touchUp(p.finger, p.position);
            std::erase_if(down_, [&](const auto& d) { return d.first == p.finger; });
            if (recorder_) recorder_->touch("up", p.finger, p.position);
            break;
        case Kind::Key:
            input.setKey(p.key, p.down);
            if (recorder_) recorder_->key(p.key, p.down);
            break;
        case Kind::PadButton:
            padButton(world, input, p.button, p.down);
            break;
        case Kind::FocusStep:
            focus_.step(world, p.button);
            focusVisible_ = true;
            break;
        case Kind::FocusMove:
            if (keysDriveJoystick(world)) break;
            // The first arrow only shows the focus where it is (or on the first button).
            if (focusVisible_)
                focus_.move(world, p.position);
            else
                focus_.current(world);
            focusVisible_ = true;
            break;
        }
    }
    feeding_.clear();

    // Keys and the gamepad's stick hold the joystick the way a drag would.
    const glm::vec2 keys = keyboardStick();
    const glm::vec2 pad = padStick();
    stick_ = glm::length(pad) > glm::length(keys) ? pad : keys;
    Joystick* joystick = Joystick::find(world, joystick_);
    if (stick_ != glm::vec2(0.0f)) {
        if (joystick) joystick->setExternalValue(stick_);
        stickActive_ = true;
        if (recorder_) recorder_->stick(stick_);
    } else if (stickActive_) {
        if (joystick) joystick->clearExternalValue();
        stickActive_ = false;
        if (recorder_) recorder_->stick(stick_);
    }
}

} // namespace platform::desktop
