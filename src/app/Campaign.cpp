#include "app/Campaign.h"

#include "app/BattleRun.h"
#include "app/SessionRunner.h"
#include "host/ClientIde.h"
#include "host/ScriptedHost.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/random/Random.h"
#include "progress/BrawnManager.h"
#include "progress/LocalClock.h"
#include "progress/PlayerAttribute.h"
#include "scenes/BattleOutcome.h"
#include "scenes/MenuAutopilot.h"
#include "ui/UIManager.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>

namespace app {

namespace {

namespace fs = std::filesystem;
using platform::Log;

// An unlocked-level count of 20 means the last level can be played; a count above 20 means it has
// been won.
constexpr int kLastLevel = 20;

// A fixed default start, so that a run without a given clock does not depend on the day it is
// made.
LocalClock::TimePoint firstMorning() {
    using namespace std::chrono;
    constexpr sys_days kFirstDay = 2026y / January / 5d;
    return time_point_cast<system_clock::duration>(sys_seconds{kFirstDay + hours{9}});
}

std::string dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Read from the store under the wallet's key prefix plus the attribute id, in id order from 0.
nlohmann::json upgradeLevels() {
    const BrawnManager& wallet = BrawnManager::Instance();
    const platform::PrefsStore& store = platform::PrefsStore::instance();
    nlohmann::json levels = nlohmann::json::array();
    for (int id = 0; id < PlayerAttribute::kAttributeCount; ++id)
        levels.push_back(store.getInt(wallet.SaveUpgradeNum + std::to_string(id)));
    return levels;
}

// The data folder of a fresh installation, removed with the campaign; or the one named.
class DataFolder {
public:
    // A named folder is used as it is and never deleted. Otherwise a new one is made, and if that
    // fails the path stays empty, which ok() reports.
    explicit DataFolder(const std::string& named) {
        if (!named.empty()) {
            path_ = named;
            return;
        }
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        std::string pattern =
            ((ec ? fs::path("/tmp") : base) / "tankgame-campaign-XXXXXX").string();
        // Replaces the X's inside the string itself, so the pattern holds the real folder name
        // afterwards.
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
            owned_ = true;
        }
    }
    ~DataFolder() {
        if (!owned_) return;
        // The store lets go of its files first.
        platform::PrefsStore::setInstance(platform::PrefsStore::openInMemory());
        std::error_code ec;
        fs::remove_all(path_, ec);
        if (ec) Log::warn("campaign: cannot remove {}: {}", path_.string(), ec.message());
    }
    // A copy would remove the folder while the other object still uses it.
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    bool owned_ = false;
};

// One visit to the battle scene, from the frame the scene appears until the frame it is left.
struct Battle {
    int number = 0; // 1, 2, ... in the campaign
    int level = 0;
    int coinsBefore = 0;
    double startTime = 0.0; // game seconds
    double seconds = 0.0;   // game seconds until the result
    BattleOutcome::Result result = BattleOutcome::Result::none;
    // Set when the battle ran out of time. The result then stays none, which finishBattle counts
    // as a timeout.
    bool abandoned = false;
    // The previous battle's state lingers until this one has set its own up.
    bool underWay = false;
    // Levels as they were when the battle began, not when its line is written.
    nlohmann::json upgrades;
};

// Each finished battle raises the battle count and exactly one of wins, losses and timeouts, so
// those three add up to it.
struct Totals {
    int battles = 0;
    int wins = 0;
    int losses = 0;
    int timeouts = 0;
    long coinsEarned = 0;
    long coinsSpent = 0;
    int videos = 0;
    std::optional<int> battlesToReach; // battles played when level 20 was unlocked
    std::optional<int> battlesToWin;   // battles played when level 20 was won
};

} // namespace

int runCampaign(const CampaignOptions& options, std::ostream& out,
                const std::function<bool(platform::World&)>& start) {
    const auto wallStart = std::chrono::steady_clock::now();
    // Declared before the world so that it is destroyed after it: the folder goes only once
    // nothing in the world can write to it.
    DataFolder data(options.dataDir);
    if (!data.ok()) {
        Log::error("campaign: cannot make a data folder: {}", std::strerror(errno));
        return 2;
    }
    platform::PrefsStore::useDirectory(data.path().string());
    platform::Random::seed(options.seed);
    LocalClock::Start(options.clock.value_or(firstMorning()));

    platform::World world;
    ScriptedHost& host = ScriptedHost::install(world);
    host.setAuto(ScriptedHost::VideoAnswer::Success, nlohmann::json::object(), "none");
    installClickSkipTest();
    auto pilot = std::make_unique<MenuAutopilot>();
    // The input service takes ownership below, so this reference is the way to reach the pilot for
    // the rest of the run.
    MenuAutopilot& menu = *pilot;
    world.service<platform::Input>().setSource(std::move(pilot));
    autoplayEveryBattle(world);
    // Without a successful start there is no summary, only the return code 1.
    if (!start || !start(world)) return 1;
    world.step(0.0f); // performs the requested scene load

    BrawnManager& wallet = BrawnManager::Instance();
    Totals totals;
    std::optional<Battle> battle;
    std::string scene; // a start in a battle counts it as the first
    int coins = wallet.Coins();
    double lastProgress = 0.0;
    std::string stopped; // why the campaign ended before winning level 20
    bool stuck = false;

    auto finishBattle = [&] {
        Battle& b = *battle;
        const bool timedOut = b.result == BattleOutcome::Result::none;
        // Without a result the time runs until the scene is left, replacing what was noted when
        // the battle was abandoned.
        if (timedOut) b.seconds = world.time().time - b.startTime;
        ++totals.battles;
        if (b.result == BattleOutcome::Result::win)
            ++totals.wins;
        else if (b.result == BattleOutcome::Result::lose)
            ++totals.losses;
        else
            ++totals.timeouts;
        const int levels = wallet.Levels();
        // Recorded only the first time. If the count becomes 20 after battle 31, this stays 31
        // however many more battles level 20 takes.
        if (levels >= kLastLevel && !totals.battlesToReach) totals.battlesToReach = totals.battles;
        if (levels > kLastLevel && !totals.battlesToWin) totals.battlesToWin = totals.battles;
        const nlohmann::json line = {
            {"battle", b.number},
            {"level", b.level},
            {"result",
             timedOut ? std::string("timeout") : std::string(BattleOutcome::Name(b.result))},
            {"coins", wallet.Coins()},
            {"coins_earned", wallet.Coins() - b.coinsBefore},
            {"brawns", wallet.Brawns()},
            {"levels", levels},
            {"upgrade_levels", b.upgrades},
            {"sim_seconds", b.seconds},
            {"videos", totals.videos},
        };
        out << dump(line) << '\n' << std::flush;
        // An empty record means no battle is running; the battle limit in the loop depends on it.
        battle.reset();
    };

    for (;;) {
        world.step(options.frameSeconds);
        const double now = world.time().realTime;

        // Counted before the scene change below, so a battle's line includes videos requested in
        // the frame that left it.
        for (const auto& call : host.drainCalls())
            if (call.method == ClientIde::Video || call.method == ClientIde::TestVideo)
                ++totals.videos;
        const int coinsNow = wallet.Coins();
        // Only the net change of a frame is seen: 100 earned and 30 spent within one frame count
        // as 70 earned.
        if (coinsNow > coins) totals.coinsEarned += coinsNow - coins;
        if (coinsNow < coins) totals.coinsSpent += coins - coinsNow;
        coins = coinsNow;

        if (world.sceneName() != scene) {
            // The old battle must be closed before a new record is opened, because the new number
            // is taken from the finished count.
            if (scene == "GameScene" && battle) finishBattle();
            scene = world.sceneName();
            lastProgress = now;
            if (scene == "GameScene") {
                battle = Battle{};
                battle->number = totals.battles + 1;
                battle->level = wallet.tempLevelId;
                battle->coinsBefore = coinsNow;
                battle->startTime = world.time().time;
                battle->upgrades = upgradeLevels();
            }
        }
        if (battle && battle->result == BattleOutcome::Result::none && !battle->abandoned) {
            lastProgress = now; // a battle under way moves on by itself
            const auto result = BattleOutcome::Current();
            if (result == BattleOutcome::Result::none) battle->underWay = true;
            // A result counts only after none has been seen once in this battle. If the last
            // battle's win still shows in the first frame, it is passed over.
            if (result != BattleOutcome::Result::none && battle->underWay) {
                battle->result = result;
                battle->seconds = world.time().time - battle->startTime;
            } else if (world.time().time - battle->startTime >= options.battleSeconds) {
                // From the next frame on this block is skipped, so the battle no longer counts as
                // progress and the stall limit applies if the menus cannot get out of it.
                battle->abandoned = true;
                battle->seconds = world.time().time - battle->startTime;
                menu.abandonBattle();
            }
        }
        if (menu.lastClickTime() > lastProgress) lastProgress = menu.lastClickTime();

        // Checked before the limits, so winning on the last allowed battle is reported as
        // complete.
        if (totals.battlesToWin) break;
        // Waits until no battle is open, so the last one allowed is finished and has its line.
        if (totals.battles >= options.maxBattles && !battle) {
            stopped = fmt::format("reached --max-battles {} before winning level {}",
                                  options.maxBattles, kLastLevel);
            break;
        }
        // This limit does not wait: a battle still open gets no line and is missing from the
        // totals.
        if (now >= options.maxSeconds) {
            stopped = fmt::format("reached {:.0f} simulated seconds before winning level {}",
                                  options.maxSeconds, kLastLevel);
            break;
        }
        // Progress is a scene change, a click or a battle under way. The message names the control
        // the pilot waits for, or else what is on screen.
        if (now - lastProgress >= options.stallSeconds) {
            stopped = fmt::format(
                "stuck for {:.0f} s in scene '{}'{}", options.stallSeconds, world.sceneName(),
                menu.waitingFor().empty()
                    ? fmt::format(": nothing to click on {}",
                                  menu.onScreen().empty() ? "an empty screen" : menu.onScreen())
                    : fmt::format(": no active, uncovered '{}' to click", menu.waitingFor()));
            stuck = true;
            break;
        }
    }

    nlohmann::json summary = {
        {"campaign", totals.battlesToWin ? "complete"
                     : stuck             ? "stuck"
                                         : "stopped"},
        {"seed", options.seed},
        {"battles", totals.battles},
        {"battles_to_level_20",
         totals.battlesToReach ? nlohmann::json(*totals.battlesToReach) : nlohmann::json(nullptr)},
        {"battles_to_win_level_20",
         totals.battlesToWin ? nlohmann::json(*totals.battlesToWin) : nlohmann::json(nullptr)},
        {"wins", totals.wins},
        {"losses", totals.losses},
        {"timeouts", totals.timeouts},
        {"coins_earned", totals.coinsEarned},
        {"coins_spent", totals.coinsSpent},
        {"coins", wallet.Coins()},
        {"videos", totals.videos},
        {"upgrades_bought", menu.upgradesBought()},
        {"upgrade_levels", upgradeLevels()},
        {"levels", wallet.Levels()},
        {"sim_seconds", world.time().realTime},
    };
    if (!stopped.empty()) {
        // Present only when the campaign ended without winning the last level.
        summary["gave_up"] = stopped;
        Log::warn("campaign: gave up after {} battles: {}", totals.battles, stopped);
    }
    out << dump(summary) << '\n' << std::flush;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    Log::info("campaign: {} battles in {:.0f} simulated seconds, {:.1f} s wall", totals.battles,
              world.time().realTime, wall);
    // Reaching a limit still returns 0; only a stall is a failure here.
    return stuck ? 1 : 0;
}

} // namespace app
