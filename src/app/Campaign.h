#pragma once

#include "progress/LocalClock.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace platform {
class World;
}

namespace app {

struct CampaignOptions {
    std::uint64_t seed = 1;
    int maxBattles = 400;
    // Game seconds of one battle before the menu autopilot leaves it through the pause menu
    // (it counts as a timeout).
    double battleSeconds = 600.0;
    // Simulated (real, unscaled) seconds of the whole campaign.
    double maxSeconds = 48.0 * 3600.0;
    // Real seconds outside a running battle without a click or a scene change: stuck.
    double stallSeconds = 120.0;
    // Where the saved game lives; empty: a fresh folder of its own, removed at the end.
    std::string dataDir;
    // Where the game's local clock starts; none: the same Monday morning for every campaign,
    // so the stamina refill replays alike for a seed.
    std::optional<LocalClock::TimePoint> clock;
    float frameSeconds = 1.0f / 60.0f;
};

// Plays a fresh installation headless from the launch on: `start` asks for the first scene, the
// battle autopilot drives every battle and the menu autopilot every screen around them, the
// scripted host answering every video with success. Prints one JSON line per battle (level
// number, result, coins, stamina, upgrade levels, ...) and a summary line: battles to reach
// and to win level 20, coins earned and spent, videos watched, and why it stopped when it did
// not finish. Deterministic for a seed. Returns 0 when the campaign won level 20 or stopped at
// a cap, 1 when it got stuck or could not start, 2 when its data folder cannot be made.
int runCampaign(const CampaignOptions& options, std::ostream& out,
                const std::function<bool(platform::World&)>& start);

} // namespace app
