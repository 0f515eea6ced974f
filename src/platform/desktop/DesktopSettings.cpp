/*
 * Turns the desktop settings into JSON and back, and keeps them in a file that is rewritten only
 * when its text would change. Loading starts from the defaults and lays over them each value that
 * has the right type, so a bad entry costs only itself. The text of the loaded state is
 * remembered, and each save compares against it. Key bindings stay as names in the settings and
 * are turned into SDL scancodes on request.
 */
#include "platform/desktop/DesktopSettings.h"
#include "platform/core/JsonText.h"

#include "platform/desktop/SdlKeys.h"
#include "platform/log/Log.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace platform::desktop {
namespace {

// Reads one value, with T choosing the check: bool, int, or otherwise a list of strings. `out` is
// written only on success, so a missing key silently keeps what was there and a wrong type keeps
// it with a logged error. `path` serves only the message, as in 'window.width'.
template <class T>
void field(const nlohmann::json& j, const char* key, T& out, const std::string& source,
           const std::string& path) {
    if (!j.contains(key)) return;
    const nlohmann::json& v = j[key];
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>)
        ok = v.is_boolean();
    else if constexpr (std::is_same_v<T, int>)
        ok = v.is_number_integer();
    else
        ok = v.is_array() &&
             std::all_of(v.begin(), v.end(), [](const auto& e) { return e.is_string(); });
    if (!ok) {
        Log::error("settings {}: '{}{}' has the wrong type; the default is kept", source, path,
                   key);
        return;
    }
    if constexpr (std::is_same_v<T, int>) {
        // Cut to its low bits, 4294968376 would read as 1080.
        const std::optional<int> whole = JsonText::whole<int>(v);
        if (!whole) {
            Log::error("settings {}: '{}{}' is out of range; the default is kept", source, path,
                       key);
            return;
        }
        out = *whole;
    } else {
        out = v.get<T>();
    }
}

} // namespace

// The names must match those in read, or a saved value would be lost at the next load.
nlohmann::json DesktopSettings::toJson() const {
    return {
        {"window", {{"width", windowWidth}, {"height", windowHeight}, {"fullscreen", fullscreen}}},
        {"mute", mute},
        {"vsync", vsync},
        {"maxFps", maxFps},
        {"keys",
         {{"up", keys.up},
          {"down", keys.down},
          {"left", keys.left},
          {"right", keys.right},
          {"fullscreen", keys.fullscreen},
          {"mute", keys.mute}}}};
}

void DesktopSettings::read(const nlohmann::json& j, const std::string& source) {
    if (j.contains("window") && j["window"].is_object()) {
        const auto& w = j["window"];
        field(w, "width", windowWidth, source, "window.");
        field(w, "height", windowHeight, source, "window.");
        field(w, "fullscreen", fullscreen, source, "window.");
    }
    field(j, "mute", mute, source, "");
    field(j, "vsync", vsync, source, "");
    field(j, "maxFps", maxFps, source, "");
    if (j.contains("keys") && j["keys"].is_object()) {
        const auto& k = j["keys"];
        const std::pair<const char*, std::vector<std::string>*> lists[] = {
            {"up", &keys.up},
            {"down", &keys.down},
            {"left", &keys.left},
            {"right", &keys.right},
            {"fullscreen", &keys.fullscreen},
            {"mute", &keys.mute}};
        // Not a structured binding: clang 14 cannot capture one in the lambda below.
        for (const auto& binding : lists) {
            const char* name = binding.first;
            std::vector<std::string>* list = binding.second;
            // Worked on as a copy, so the default survives until something usable is known. A list
            // with one known and one unknown name keeps the known one; a list of unknown names
            // only, or an empty one, changes nothing.
            std::vector<std::string> names = *list;
            field(k, name, names, source, "keys.");
            std::erase_if(names, [&](const std::string& n) {
                if (SdlKeys::fromName(n) != SDL_SCANCODE_UNKNOWN) return false;
                Log::error("settings {}: 'keys.{}' names no key '{}'; it is left out", source, name,
                           n);
                return true;
            });
            // A binding left with no key at all keeps its default.
            if (!names.empty()) *list = std::move(names);
        }
    }
    // Holds for whatever was read: a width of 50 becomes 160, and a maxFps of -5 becomes 0, which
    // means no cap.
    windowWidth = std::clamp(windowWidth, 160, 16384);
    windowHeight = std::clamp(windowHeight, 120, 16384);
    maxFps = std::clamp(maxFps, 0, 1000);
}

DesktopSettings DesktopSettings::load(const std::filesystem::path& file) {
    DesktopSettings s;
    std::ifstream in(file);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        std::string why = "not a JSON object";
        const auto j = JsonText::parse(text.str(), true, &why);
        if (j.is_object())
            s.read(j, file.string());
        else
            Log::error("settings {}: {}; the defaults are used", file.string(), why);
    }
    // What was read (or, with no file, the defaults) counts as stored until it changes.
    s.saved_ = s.toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return s;
}

// Writes a temporary file next to the target and renames it over, so a failed write leaves the old
// settings whole. False means either nothing to save or a failure; only the failure is logged.
bool DesktopSettings::saveIfChanged(const std::filesystem::path& file) {
    const std::string text =
        toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (text == saved_) return false;
    std::error_code ec;
    // Its error is not looked at, because without the directory opening the file below fails and
    // is reported there.
    std::filesystem::create_directories(file.parent_path(), ec);
    // The process id keeps two running copies of the program from writing the same temporary file.
    const std::filesystem::path temp = file.string() + ".tmp" + std::to_string(::getpid());
    {
        // The inner block closes the stream before the rename, and the flush brings out write
        // errors while they can still be tested.
        std::ofstream out(temp, std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            Log::error("settings: cannot write {}", temp.string());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::error("settings: cannot replace {}: {}", file.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    // Set only after the rename has worked, so a failed save is tried again on the next call.
    saved_ = text;
    return true;
}

// Names that stand for no key are skipped without a message, so the result may be shorter than the
// input or empty.
std::vector<SDL_Scancode> DesktopSettings::scancodes(const std::vector<std::string>& names) {
    std::vector<SDL_Scancode> out;
    for (const std::string& n : names)
        if (const SDL_Scancode s = SdlKeys::fromName(n); s != SDL_SCANCODE_UNKNOWN)
            out.push_back(s);
    return out;
}

SdlInputSource::JoystickKeys DesktopSettings::joystickKeys() const {
    // Filled by position, so the order up, down, left, right must match the struct's members.
    return {scancodes(keys.up), scancodes(keys.down), scancodes(keys.left), scancodes(keys.right)};
}

} // namespace platform::desktop
