#pragma once

#include <glm/glm.hpp>

namespace platform {
struct SessionLine;
}

namespace platform::desktop {

class UiRenderer;

// The program's part around the game in the window: what it paints over the game (the
// simulated host's screens), whether that takes the pointer, what answers the session lines
// that are not input, and whether it asks the program to end. Every hook has a do-nothing
// default.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // After each world step, with the real seconds of the frame.
    virtual void update(float /*realDelta*/) {}
    // While true, presses go to pointerDown instead of the game, and drags are dropped.
    virtual bool blocksPointer() const { return false; }
    // Framebuffer pixels, origin lower left.
    virtual void pointerDown(glm::vec2 /*point*/, glm::vec2 /*screen*/) {}
    // Escape: true when the shell used it (then the game does not get it).
    virtual bool back() { return false; }
    // Inside the renderer's begin/end, in framebuffer pixels, after the game's UI.
    virtual void draw(UiRenderer& /*painter*/, glm::vec2 /*screen*/, double /*realTime*/) {}
    // Host, hostauto and snapshot lines of a session replayed in the window.
    virtual void sessionLine(const SessionLine& /*line*/) {}
    virtual bool quitRequested() const { return false; }
    // The window gained or lost the keyboard focus.
    virtual void focusChanged(bool /*focused*/) {}
};

} // namespace platform::desktop
