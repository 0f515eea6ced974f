/*
 * Translates SDL scancodes into the engine's Key values, and to and from the names SDL gives them.
 * The functions keep no state of their own: letters, digits and function keys go through range
 * arithmetic, other keys through a switch. A scancode with no counterpart becomes Key::None, which
 * callers must be ready for.
 */
#include "platform/desktop/SdlKeys.h"

#include <SDL_keyboard.h>

#include <string>

namespace platform::desktop {

// The three ranges need Key to list its letters, digits 1 to 9 and F1 to F12 in SDL's order
// without gaps: D is 3 past A in SDL, so it becomes Key::A + 3.
Key SdlKeys::toKey(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
    // SDL numbers 0 after 9, so it falls outside the digit range above.
    case SDL_SCANCODE_0:
        return Key::Alpha0;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_KP_ENTER:
        return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_INSERT:
        return Key::Insert;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    default:
        return Key::None;
    }
}

SDL_Scancode SdlKeys::fromName(std::string_view name) {
    // The view need not end in a null character, hence the copy. SDL answers an unknown name with
    // SDL_SCANCODE_UNKNOWN.
    return SDL_GetScancodeFromName(std::string(name).c_str());
}

std::string SdlKeys::name(SDL_Scancode scancode) {
    const char* n = SDL_GetScancodeName(scancode);
    // Building a std::string from a null pointer is undefined, so null becomes an empty name.
    return n ? n : "";
}

} // namespace platform::desktop
