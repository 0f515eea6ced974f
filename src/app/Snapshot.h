#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace platform {
class World;
}

namespace app {

// One state snapshot line of a scripted session: the game's records as they stand, with the
// host calls and log lines since the previous snapshot. Battle parts are null outside the
// battle scene.
class Snapshot {
public:
    static nlohmann::json take(platform::World& world, const std::string& label);
};

} // namespace app
