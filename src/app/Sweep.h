#pragma once

#include "app/UpgradeSetting.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct SweepOptions {
    std::string levels = "1-20"; // level numbers: "1-20", "1,5,10", "1-3,7"
    int seeds = 1;               // seeds 1..seeds per level
    UpgradeSetting upgrades = UpgradeSetting::start();
    int jobs = 0;            // battles at a time; 0: one per core
    double maxSeconds = 600; // game seconds before a battle counts as a timeout
    std::string resources;   // resource root handed to every battle
    std::string command;     // the command line, shown in the table's header
    std::string program = "/proc/self/exe";
};

// Level numbers of a list like "1-20" or "1,5,10" (ranges and single numbers, 1..20),
// ascending, each once; none (logged) for malformed text.
std::optional<std::vector<int>> parseLevelList(std::string_view text);

// The command line as typed, quoted where a shell would need it.
std::string commandLine(int argc, char** argv);

// Plays one headless autopilot battle per level and seed, each in a child process of the
// program with a store directory of its own, `jobs` at a time, and prints a markdown table
// per level: wins, losses, timeouts, errors (a child that crashed or printed no result), win
// percentage of the battles with a result and their median game seconds. Returns 0 when every
// battle produced a result, 1 otherwise, 2 when the options are malformed.
int runSweep(const SweepOptions& options, std::ostream& out);

} // namespace app
