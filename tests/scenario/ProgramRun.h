#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Runs of the real game program, the way a player or QA script would start it.
struct ProgramRun {
    std::vector<std::string> lines; // stdout
    int status = -1;                // as pclose returns it: 0 for exit code 0
};

// Runs a shell command line and keeps its stdout lines (stderr is dropped).
inline ProgramRun runCommand(const std::string& cmd) {
    ProgramRun run;
    FILE* pipe = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!pipe) return run;
    std::string current;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) {
        current += buf.data();
        if (!current.empty() && current.back() == '\n') {
            current.pop_back();
            run.lines.push_back(current);
            current.clear();
        }
    }
    run.status = pclose(pipe);
    return run;
}

// A fresh temporary directory, removed with the object.
struct TempDir {
    TempDir() {
        char pattern[] = "/tmp/tankgame-scenario-XXXXXX";
        if (const char* made = mkdtemp(pattern)) path = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
};

// Runs the game headless with the shipped resources in a fresh data directory.
inline ProgramRun runGame(const std::string& args) {
    TempDir dir;
    if (dir.path.empty()) return {};
    return runCommand(std::string(TANK_GAME_BINARY) + " --headless --resources " +
                      TANK_RESOURCE_DIR + " --data-dir " + dir.path + " " + args);
}

inline nlohmann::json lastJson(const ProgramRun& run) {
    if (run.lines.empty()) return nullptr;
    return nlohmann::json::parse(run.lines.back(), nullptr, false);
}

// The snapshot lines of a run, in order; other lines (logs, the summary) are skipped.
inline std::vector<nlohmann::json> snapshots(const ProgramRun& run) {
    std::vector<nlohmann::json> snaps;
    for (const std::string& line : run.lines) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("snapshot")) snaps.push_back(std::move(j));
    }
    return snaps;
}
