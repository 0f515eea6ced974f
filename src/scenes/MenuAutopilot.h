#pragma once

#include "platform/input/InputSource.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {
class Entity;
}
class BasePanel;
class UpgradePanel;

// Plays the screens around the battle for headless campaigns, as a player would: it only
// touches named controls of the panel on top (the way a session's `click` finds them), and
// reads what a player sees on screen (coins, stamina, unlocked levels, the upgrade rows). In
// the menu it buys upgrades while the coins reach (the cheapest level first), starts the
// highest unlocked level, and watches a stamina video when no stamina is left; after a
// battle's result it goes home. Battles themselves are the battle autopilot's.
//
// It waits kThinkSeconds of real time after each click and after the panel on top changes,
// so fades and dialogs settle first, as for a player's eyes. Deterministic.
class MenuAutopilot : public platform::InputSource {
public:
    static constexpr int kClickFinger = 8;
    static constexpr double kThinkSeconds = 0.5;

    // One row of the upgrade shop as shown.
    struct Offer {
        int id = 0;
        int price = 0;
        int level = 0;
    };
    // The row to buy next: the cheapest level below `maxLevel`, then the lower level, then the
    // lower id; none when every row is at the maximum.
    [[nodiscard]] static std::optional<Offer> CheapestUpgrade(std::span<const Offer> offers,
                                                              int maxLevel);

    void poll(platform::World& world, platform::Input& input) override;

    // Leaves the running battle through the pause menu (a battle past its time cap).
    void abandonBattle() { abandon_ = true; }

    // The last control clicked ("UpgradePanel/Upgrade3/buyBtn") and when (real seconds).
    const std::string& lastClick() const { return lastClick_; }
    double lastClickTime() const { return lastClickTime_; }
    // What it wants to click but cannot, empty when nothing ("LevelPanel/Level4").
    const std::string& waitingFor() const { return waitingFor_; }
    // The type of the panel on top, empty when none.
    const std::string& onScreen() const { return onScreen_; }
    // Clicks on an upgrade row's buy button (it clicks only what the coins pay for).
    int upgradesBought() const { return upgradesBought_; }

private:
    struct Want {
        BasePanel* panel = nullptr; // search under it; null: every canvas
        std::string control;
    };
    [[nodiscard]] std::optional<Want> decide(platform::World& world, BasePanel* top);
    [[nodiscard]] std::optional<Want> menu(BasePanel& panel);
    [[nodiscard]] std::optional<Want> upgrades(BasePanel& panel);
    [[nodiscard]] static std::optional<Offer> nextUpgrade(const UpgradePanel& shop);
    [[nodiscard]] std::optional<Want> levels(BasePanel& panel);
    [[nodiscard]] bool press(platform::World& world, platform::Input& input,
                             platform::Entity& element);

    std::optional<glm::vec2> releaseAt_;
    double now_ = 0.0;
    double lastClickTime_ = -1e9;
    std::string lastClick_;
    std::string waitingFor_;
    std::string onScreen_;
    std::uint64_t topId_ = 0; // the panel on top and since when
    double topSince_ = 0.0;
    bool abandon_ = false;
    bool shopped_ = false; // the upgrade shop was visited since the last battle
    int pageTurns_ = 0;    // on the level map since it opened
    int upgradesBought_ = 0;
};
