#pragma once

#include "platform/desktop/SdlInputSource.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace platform::desktop {

// The program's own settings (not the game's): window size and fullscreen, mute, vsync and
// the frame cap, and key bindings by SDL key name, in a JSON file such as
//   { "window": { "width": 540, "height": 960, "fullscreen": false }, "mute": false,
//     "vsync": true, "maxFps": 60,
//     "keys": { "up": ["W", "Up"], "down": ["S", "Down"], "left": ["A", "Left"],
//               "right": ["D", "Right"], "fullscreen": ["F11"], "mute": ["M"] } }
// A missing file gives the defaults; a field of the wrong type or an unknown key name is
// logged (file and field) and keeps its default. The file is written only when something
// differs from what was read or last written, through a temporary file and a rename, so it
// is never half written.
class DesktopSettings {
public:
    struct Keys {
        std::vector<std::string> up{"W", "Up"};
        std::vector<std::string> down{"S", "Down"};
        std::vector<std::string> left{"A", "Left"};
        std::vector<std::string> right{"D", "Right"};
        std::vector<std::string> fullscreen{"F11"};
        std::vector<std::string> mute{"M"};
    };

    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    bool mute = false;
    bool vsync = true;
    int maxFps = 60; // when vsync is off or unavailable; 0 for no cap
    Keys keys;

    static DesktopSettings load(const std::filesystem::path& file);
    // True when the file was written; false when nothing changed or writing failed (logged).
    bool saveIfChanged(const std::filesystem::path& file);

    nlohmann::json toJson() const;
    SdlInputSource::JoystickKeys joystickKeys() const;
    static std::vector<SDL_Scancode> scancodes(const std::vector<std::string>& names);

private:
    void read(const nlohmann::json& j, const std::string& source);
    std::string saved_; // the file's contents as last read or written
};

} // namespace platform::desktop
