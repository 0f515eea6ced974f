#pragma once

#include "platform/input/Key.h"

#include <SDL_scancode.h>

#include <string>
#include <string_view>

namespace platform::desktop {

// Physical keys (scancodes, so WASD stays put on any layout) to the engine's keys, and the
// names settings files use for them (SDL's own: "W", "Up", "Left Shift", "F11").
class SdlKeys {
public:
    static Key toKey(SDL_Scancode scancode);
    static SDL_Scancode fromName(std::string_view name);
    static std::string name(SDL_Scancode scancode);
};

} // namespace platform::desktop
