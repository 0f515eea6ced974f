/*
 * Plays a grid of levels and seeds, one child process per battle, and condenses the results into a
 * markdown table. runSweep checks the options and builds the whole battle list; playAll then keeps
 * up to the wanted number of children running and reaps them one by one. Each child writes its
 * output and log into a temporary directory, which finish and readResult read after the child has
 * ended and before the directory is removed. The parent works on one thread, so the battle list
 * needs no locking, and printTable reads the outcomes back from it.
 */
#include "app/Sweep.h"

#include "platform/core/JsonText.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <thread>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so the children
// inherit the environment.
extern char** environ;

namespace app {

namespace {

namespace fs = std::filesystem;
using platform::Log;

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 20;
constexpr std::size_t kLogLinesShown = 3; // last lines of a failed child's log

enum class Outcome { win, loss, timeout, error };

// A battle starts out as an error and gets another outcome only from readResult, so one that never
// started or ended badly is counted correctly without further work.
struct Battle {
    int level = 0;
    int seed = 0;
    Outcome outcome = Outcome::error;
    double simSeconds = 0.0;
    double cpuSeconds = 0.0; // the battle loop's, 0 when not reported
    int coins = 0;           // coins the battle earned
    std::string error;       // why there is no result
};

// Bookkeeping for one live child, kept in playAll under its process id.
struct Running {
    std::size_t battle = 0; // index into the battle list
    fs::path dir;           // removed once the child is reaped
};

// Battles that ended in an error add to errors and to nothing else. speeds can be shorter than
// simSeconds, because a battle without a reported CPU time has no speed.
struct Row {
    int level = 0;
    int wins = 0;
    int losses = 0;
    int timeouts = 0;
    int errors = 0;
    std::vector<double> simSeconds; // of the battles with a result
    std::vector<double> speeds;     // game seconds per CPU second
    long coins = 0;                 // earned by the battles with a result
};

// Strips spaces only; a tab stays and makes levelNumber refuse the text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The number must use up the whole trimmed text: " 7 " gives 7, while "12x" stops at the x and
// gives none, as do an empty text and 21, which is above kLastLevel.
std::optional<int> levelNumber(std::string_view text) {
    text = trim(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < kFirstLevel || value > kLastLevel) return std::nullopt;
    return value;
}

// Arguments for the rerun hint in the log. They repeat the battle settings spawnBattle passes, so
// the two lists have to change together; the data directory is left out because it is deleted
// after the battle.
std::string oneBattleArguments(const SweepOptions& options, const Battle& battle) {
    return fmt::format("--headless --level {} --autoplay --seed {} --max-seconds {} --upgrades {}",
                       battle.level, battle.seed, options.maxSeconds,
                       upgradeSettingName(options.upgrades));
}

// Nothing ever reads the child's standard input; its output and log go to files in its
// directory, read once it has ended.
pid_t spawnBattle(const SweepOptions& options, const Battle& battle, const fs::path& dir,
                  std::string& error) {
    // The first entry is only the name the child sees as argv[0]; the file that is run comes from
    // options.program.
    std::vector<std::string> args = {"tankgame",
                                     "--headless",
                                     "--level",
                                     std::to_string(battle.level),
                                     "--autoplay",
                                     "--seed",
                                     std::to_string(battle.seed),
                                     "--max-seconds",
                                     fmt::format("{}", options.maxSeconds),
                                     "--upgrades",
                                     std::string(upgradeSettingName(options.upgrades)),
                                     "--data-dir",
                                     (dir / "data").string()};
    if (!options.resources.empty()) {
        args.emplace_back("--resources");
        args.push_back(options.resources);
    }
    // argv points into the strings' own buffers, so args must be complete before this loop: a
    // later push_back could move the strings and leave the pointers dangling. The closing null
    // marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const std::string out = (dir / "out.jsonl").string();
    const std::string log = (dir / "log.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawn returns the error number instead of setting errno, which is why the message
    // below is made from rc.
    const int rc =
        posix_spawn(&pid, options.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = fmt::format("cannot start {}: {}", options.program, std::strerror(rc));
        return -1;
    }
    return pid;
}

// The last JSON object line with a "result" wins; the children print exactly one.
void readResult(const fs::path& dir, Battle& battle) {
    std::ifstream in(dir / "out.jsonl");
    nlohmann::json last;
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = platform::JsonText::parse(line);
        if (j.is_object() && j.contains("result")) last = std::move(j);
    }
    if (last.is_null()) {
        battle.error = "printed no result line";
        return;
    }
    // From here on, each early return sets battle.error; finish takes an empty error as the sign
    // that a result was read.
    const nlohmann::json& result = last["result"];
    const nlohmann::json& sim = last.contains("sim_seconds") ? last["sim_seconds"] : nullptr;
    if (!sim.is_number()) {
        battle.error = "result line without a number in sim_seconds";
        return;
    }
    // A result that is not a string is turned into its JSON text so the message can quote it: the
    // number 3 ends as unknown result '3'. The replace handler keeps dump from throwing on invalid
    // UTF-8.
    const std::string text =
        result.is_string() ? result.get<std::string>()
                           : result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text == "win")
        battle.outcome = Outcome::win;
    else if (text == "lose" || text == "lost")
        battle.outcome = Outcome::loss;
    else if (text == "timeout")
        battle.outcome = Outcome::timeout;
    else {
        battle.error = fmt::format("unknown result '{}'", text);
        return;
    }
    battle.simSeconds = sim.get<double>();
    // The CPU time and the coins are optional. When one is missing or of the wrong type, its field
    // stays 0 and the battle still counts.
    if (last.contains("cpu_seconds") && last["cpu_seconds"].is_number())
        battle.cpuSeconds = last["cpu_seconds"].get<double>();
    if (last.contains("coins_earned") && last["coins_earned"].is_number_integer())
        battle.coins = last["coins_earned"].get<int>();
}

// A sliding window over the file: once a fourth non-empty line is added, the oldest is dropped. A
// log that cannot be opened gives an empty list.
std::deque<std::string> lastLogLines(const fs::path& dir) {
    std::ifstream in(dir / "log.txt");
    std::deque<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        lines.push_back(std::move(line));
        if (lines.size() > kLogLinesShown) lines.pop_front();
    }
    return lines;
}

// Turns a wait status into an outcome. The signal test comes first because an exit code exists
// only for a child that exited by itself. Output is read only after exit code 0, so a result line
// printed before a crash is not used.
void finish(const SweepOptions& options, Battle& battle, int status, const fs::path& dir) {
    if (WIFSIGNALED(status))
        battle.error =
            fmt::format("crashed (signal {}, {})", WTERMSIG(status), strsignal(WTERMSIG(status)));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        battle.error = fmt::format("exited with code {}", WEXITSTATUS(status));
    else
        readResult(dir, battle);
    if (battle.error.empty()) return;
    battle.outcome = Outcome::error;
    Log::error("sweep: level {} seed {}: the battle {}; rerun: tankgame {}", battle.level,
               battle.seed, battle.error, oneBattleArguments(options, battle));
    for (const std::string& line : lastLogLines(dir))
        Log::error("sweep: level {} seed {} log: {}", battle.level, battle.seed, line);
}

// mkdtemp creates the directory and writes its unique name over the X characters in place, so
// pattern holds the real path afterwards.
std::optional<fs::path> makeBattleDir() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    std::string pattern = ((ec ? fs::path("/tmp") : base) / "tankgame-sweep-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::nullopt;
    return fs::path(pattern);
}

// Fills the free places, then blocks until one child ends, and repeats. With jobs 2 and three
// battles, the first two start at once and the third starts when either of them has ended.
void playAll(const SweepOptions& options, std::vector<Battle>& battles, std::size_t jobs) {
    std::map<pid_t, Running> running;
    std::size_t next = 0;
    while (next < battles.size() || !running.empty()) {
        while (running.size() < jobs && next < battles.size()) {
            Battle& battle = battles[next];
            // The index moves on before anything can fail, so a battle that cannot be started is
            // reported once and skipped, not tried again forever.
            const std::size_t index = next++;
            const auto dir = makeBattleDir();
            if (!dir) {
                battle.error = fmt::format("got no temporary directory: {}", std::strerror(errno));
                Log::error("sweep: level {} seed {}: {}", battle.level, battle.seed, battle.error);
                continue;
            }
            const pid_t pid = spawnBattle(options, battle, *dir, battle.error);
            if (pid < 0) {
                Log::error("sweep: level {} seed {}: {}", battle.level, battle.seed, battle.error);
                std::error_code ec;
                fs::remove_all(*dir, ec);
                continue;
            }
            running.emplace(pid, Running{index, *dir});
        }
        // jobs is at least 1, so nothing running here means no battle is left to start, and the
        // outer condition ends the loop.
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            // A signal interrupted the wait; the children are still there, so wait again.
            if (errno == EINTR) continue;
            // No child left to wait for: whatever is still listed ended unseen.
            for (auto& [id, child] : running) {
                Battle& battle = battles[child.battle];
                battle.error = "ended without an exit status";
                Log::error("sweep: level {} seed {}: {}", battle.level, battle.seed, battle.error);
                std::error_code ec;
                fs::remove_all(child.dir, ec);
            }
            // Without this the outer loop would go on, since waitpid would keep failing for
            // children that no longer exist.
            running.clear();
            continue;
        }
        const auto it = running.find(pid);
        if (it == running.end()) continue;
        // finish reads the child's files, so it has to come before the directory is removed; the
        // map entry goes last because it holds the path.
        finish(options, battles[it->second.battle], status, it->second.dir);
        std::error_code ec;
        fs::remove_all(it->second.dir, ec);
        if (ec) Log::warn("sweep: cannot remove {}: {}", it->second.dir.string(), ec.message());
        running.erase(it);
    }
}

// Takes a copy because it sorts. The list must not be empty, which printTable checks before
// calling. An even count averages the middle two: 10, 20, 30 and 40 give 25.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void printTable(const SweepOptions& options, const std::vector<int>& levels,
                const std::vector<Battle>& battles, std::ostream& out) {
    std::map<int, Row> rows;
    for (int level : levels) rows[level].level = level;
    for (const Battle& b : battles) {
        Row& row = rows[b.level];
        switch (b.outcome) {
        case Outcome::win:
            ++row.wins;
            break;
        case Outcome::loss:
            ++row.losses;
            break;
        case Outcome::timeout:
            ++row.timeouts;
            break;
        case Outcome::error:
            ++row.errors;
            // This continues the battle loop, not the switch, so a failed battle skips the sums
            // below.
            continue;
        }
        row.simSeconds.push_back(b.simSeconds);
        row.coins += b.coins;
        // A CPU time of 0 means not reported and would divide by zero. 300 game seconds in 2 CPU
        // seconds make a speed of 150.
        if (b.cpuSeconds > 0.0) row.speeds.push_back(b.simSeconds / b.cpuSeconds);
    }

    out << "- Command: `" << options.command << "`\n";
    out << "- Upgrades: " << upgradeSettingName(options.upgrades) << " (every attribute at level "
        << upgradeSettingLevel(options.upgrades) << ")\n";
    out << fmt::format(
        "- Battles: {} level(s) x seeds 1..{}, autopilot, timeout after {} game "
        "seconds; win % and median of the battles with a result; x real time: "
        "median game seconds per CPU second of the battle; mean coins: coins a battle "
        "earned, averaged over those with a result\n\n",
        levels.size(), options.seeds, options.maxSeconds);
    out << "| Level | Wins | Losses | Timeouts | Errors | Win % | Median s | x real time | Mean "
           "coins |\n";
    out << "|------:|-----:|-------:|---------:|-------:|------:|---------:|------------:|------"
           "-----:|\n";
    for (const auto& [level, row] : rows) {
        // Errors are left out of the base: 3 wins, 1 loss, 1 timeout and 2 errors give 3 of 5,
        // printed as 60.0. With no results the averages are printed as a dash.
        const int results = row.wins + row.losses + row.timeouts;
        const std::string winRate =
            results ? fmt::format("{:.1f}", 100.0 * row.wins / results) : std::string("-");
        const std::string mid =
            results ? fmt::format("{:.1f}", median(row.simSeconds)) : std::string("-");
        const std::string speed =
            row.speeds.empty() ? std::string("-") : fmt::format("{:.0f}", median(row.speeds));
        const std::string coins =
            results ? fmt::format("{:.0f}", static_cast<double>(row.coins) / results)
                    : std::string("-");
        out << fmt::format(
            "| {:>5} | {:>4} | {:>6} | {:>8} | {:>6} | {:>5} | {:>8} | {:>11} | {:>10} |\n", level,
            row.wins, row.losses, row.timeouts, row.errors, winRate, mid, speed, coins);
    }
    out.flush();
}

} // namespace

// For "1-3,7" the first item adds 1, 2 and 3; the second has no dash, so its last equals its first
// and it adds 7. An empty item, as after a trailing comma, and a falling range such as 5-3 make
// the whole list malformed.
std::optional<std::vector<int>> parseLevelList(std::string_view text) {
    std::set<int> levels;
    std::string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        const std::size_t dash = item.find('-');
        const auto first = levelNumber(item.substr(0, dash));
        const auto last =
            dash == std::string_view::npos ? first : levelNumber(item.substr(dash + 1));
        if (!first || !last || *first > *last) {
            Log::error("sweep: level list '{}': '{}' is neither a level number {}..{} nor a "
                       "range A-B of them",
                       text, item, kFirstLevel, kLastLevel);
            return std::nullopt;
        }
        for (int n = *first; n <= *last; ++n) levels.insert(n);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return std::vector<int>(levels.begin(), levels.end());
}

std::string commandLine(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An empty argument is not plain, so it comes out as a pair of quotes instead of vanishing
        // from the line.
        const bool plain = !arg.empty() && std::all_of(arg.begin(), arg.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) ||
                   std::strchr("-_./=:,+@%", c) != nullptr;
        });
        if (i) line += ' ';
        if (plain) {
            line += arg;
            continue;
        }
        line += '\'';
        // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped
        // quote is added and the quoting reopens: it's becomes 'it'\''s'.
        for (char c : arg) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += '\'';
    }
    return line;
}

int runSweep(const SweepOptions& options, std::ostream& out) {
    const auto levels = parseLevelList(options.levels);
    if (!levels) return 2;
    if (options.seeds < 1) {
        Log::error("sweep: --seeds {} asks for no battle; give 1 or more", options.seeds);
        return 2;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the lower bound of 1 keeps
    // playAll able to start something.
    const std::size_t jobs =
        options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : std::max(1u, cores);

    // The list is finished before playAll starts, which then refers to battles by index. Two
    // levels with three seeds give six battles, level by level.
    std::vector<Battle> battles;
    for (int level : *levels)
        for (int seed = 1; seed <= options.seeds; ++seed) {
            Battle& battle = battles.emplace_back();
            battle.level = level;
            battle.seed = seed;
        }
    const auto wallStart = std::chrono::steady_clock::now();
    playAll(options, battles, jobs);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    printTable(options, *levels, battles, out);
    const auto errors = std::count_if(battles.begin(), battles.end(),
                                      [](const Battle& b) { return b.outcome == Outcome::error; });
    Log::info("sweep: {} battles, {} at a time, in {:.1f} s wall; {} without a result",
              battles.size(), jobs, wall, errors);
    return errors ? 1 : 0;
}

} // namespace app
