#include "scenes/MenuAutopilot.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "progress/BrawnManager.h"
#include "ui/UIManager.h"
#include "ui/panels/UpgradePanel.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

constexpr int kLevelNumbers = 20;
// More page turns than any map has pages, twice over: the level is not there.
constexpr int kMaxPageTurns = 2 * kLevelNumbers;
// Controls that close a panel or dismiss a dialog (a reward dialog's confirm among them), in
// the order tried.
constexpr std::array<std::string_view, 4> kCloseControls = {"CloseBtn", "closeBtn", "noBtn",
                                                            "getBtn"};

// The first close control the panel shows; the first of the list when none, so that its
// absence is reported as waited for.
std::string closeControl(BasePanel& panel) {
    for (std::string_view control : kCloseControls)
        if (platform::ScriptedInputSource::findElementIn(panel.entity(), control))
            return std::string(control);
    return std::string(kCloseControls.front());
}

bool isWithin(const platform::Entity* e, const platform::Entity& root) {
    for (; e; e = e->parent())
        if (e == &root) return true;
    return false;
}

bool shown(const BasePanel& panel) {
    return panel.entity().activeInHierarchy() && !panel.entity().isDestroying() && !panel.hiding();
}

// The shown panel drawn last under the panel canvas: what a player looks at.
BasePanel* topPanel() {
    UIManager& ui = UIManager::Instance();
    const platform::Entity* canvas = ui.canvasTrans.get();
    if (!canvas) return nullptr;
    const auto& children = canvas->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto* panel = (*it)->getComponent<BasePanel>(); panel && shown(*panel)) return panel;
    }
    return nullptr;
}

std::string panelName(const BasePanel* panel) {
    return panel ? std::string(panel->typeName()) : std::string();
}

} // namespace

std::optional<MenuAutopilot::Offer> MenuAutopilot::CheapestUpgrade(std::span<const Offer> offers,
                                                                   int maxLevel) {
    std::optional<Offer> best;
    for (const Offer& o : offers) {
        if (o.level >= maxLevel) continue;
        if (!best ||
            std::tie(o.price, o.level, o.id) < std::tie(best->price, best->level, best->id))
            best = o;
    }
    return best;
}

void MenuAutopilot::poll(platform::World& world, platform::Input& input) {
    now_ = world.time().realTime;
    if (releaseAt_) {
        input.touchUp(kClickFinger, *releaseAt_);
        releaseAt_.reset();
    }
    // After each battle the menu is a new visit, with a look into the shop.
    if (world.sceneName() == "GameScene")
        shopped_ = false;
    else
        abandon_ = false;

    BasePanel* top = topPanel();
    const std::uint64_t id =
        top ? (static_cast<std::uint64_t>(top->id().index) << 32) | top->id().generation : 0;
    onScreen_ = panelName(top);
    if (id != topId_) {
        topId_ = id;
        topSince_ = now_;
        if (panelName(top) == "LevelPanel") pageTurns_ = 0;
    }
    if (now_ - topSince_ < kThinkSeconds || now_ - lastClickTime_ < kThinkSeconds) return;

    const std::optional<Want> want = decide(world, top);
    if (!want) {
        waitingFor_.clear();
        return;
    }
    const std::string what =
        want->panel ? panelName(want->panel) + "/" + want->control : want->control;
    platform::Entity* element =
        want->panel
            ? platform::ScriptedInputSource::findElementIn(want->panel->entity(), want->control)
            : platform::ScriptedInputSource::findElement(world, want->control);
    if (!element || !press(world, input, *element)) {
        waitingFor_ = what;
        return;
    }
    waitingFor_.clear();
    lastClick_ = what;
    lastClickTime_ = now_;
    if (want->control.ends_with("/buyBtn") && panelName(want->panel) == "UpgradePanel")
        ++upgradesBought_;
    if (want->control == "NextBtn") ++pageTurns_;
}

std::optional<MenuAutopilot::Want> MenuAutopilot::decide(platform::World& world, BasePanel* top) {
    if (!top) {
        // The privacy gate asks once, before the first start.
        if (platform::ScriptedInputSource::findElement(world, "enterBtn"))
            return Want{nullptr, "enterBtn"};
        return std::nullopt;
    }
    const std::string name = panelName(top);
    BrawnManager& wallet = BrawnManager::Instance();
    if (name == "WinPanel" || name == "LostPanel") return Want{top, "homeBtn"};
    if (name == "PausePanel") return Want{top, abandon_ ? "homeBtn" : "resumeBtn"};
    if (name == "GamePanel") {
        if (abandon_) return Want{top, "pauseBtn"};
        return std::nullopt;
    }
    if (name == "BrawnPanel")
        return Want{top, wallet.Brawns() <= 0 ? std::string("freeBtn") : closeControl(*top)};
    if (name == "MainPanel") return menu(*top);
    if (name == "UpgradePanel") return upgrades(*top);
    if (name == "LevelPanel") return levels(*top);
    // Any other dialog (free coins, the pack, settings, a reward dialog): dismissed.
    return Want{top, closeControl(*top)};
}

std::optional<MenuAutopilot::Offer> MenuAutopilot::nextUpgrade(const UpgradePanel& shop) {
    BrawnManager& wallet = BrawnManager::Instance();
    const platform::PrefsStore& store = platform::PrefsStore::instance();
    std::vector<Offer> offers;
    for (const auto& ref : shop.upgradeItems)
        if (const UpgradeItem* item = ref.get())
            offers.push_back({item->id, item->price,
                              store.getInt(wallet.SaveUpgradeNum + std::to_string(item->id))});
    return CheapestUpgrade(offers, wallet.UpgradeMax);
}

std::optional<MenuAutopilot::Want> MenuAutopilot::menu(BasePanel& panel) {
    BrawnManager& wallet = BrawnManager::Instance();
    if (wallet.Brawns() <= 0) return Want{&panel, "brawnBtn"};
    if (!shopped_) {
        // The shop's rows, once seen, tell whether a visit can buy anything.
        const auto* shop = dynamic_cast<const UpgradePanel*>(
            UIManager::Instance().FindPanel(UpgradePanel::kTypeName));
        const auto next = shop && !shop->upgradeItems.empty() ? nextUpgrade(*shop)
                                                              : std::optional<Offer>(Offer{});
        if (next && wallet.Coins() >= next->price) return Want{&panel, "upgradeBtn"};
        shopped_ = true;
    }
    return Want{&panel, "playBtn"};
}

std::optional<MenuAutopilot::Want> MenuAutopilot::upgrades(BasePanel& panel) {
    shopped_ = true;
    const auto* shop = dynamic_cast<const UpgradePanel*>(&panel);
    const auto next = shop ? nextUpgrade(*shop) : std::nullopt;
    if (next && BrawnManager::Instance().Coins() >= next->price)
        return Want{&panel, "Upgrade" + std::to_string(next->id) + "/buyBtn"};
    return Want{&panel, closeControl(panel)};
}

std::optional<MenuAutopilot::Want> MenuAutopilot::levels(BasePanel& panel) {
    const int level = std::clamp(BrawnManager::Instance().Levels(), 1, kLevelNumbers);
    const std::string button = "Level" + std::to_string(level);
    if (platform::ScriptedInputSource::findElementIn(panel.entity(), button))
        return Want{&panel, button};
    // On another page: page on (the map wraps around).
    if (pageTurns_ < kMaxPageTurns) return Want{&panel, "NextBtn"};
    return Want{&panel, button}; // not there at all: reported as waited for
}

bool MenuAutopilot::press(platform::World& world, platform::Input& input,
                          platform::Entity& element) {
    const auto* rect = element.getComponent<platform::RectTransform>();
    if (!rect) return false;
    platform::UiSystem& ui = world.service<platform::UiSystem>();
    ui.refreshLayout();
    const glm::vec2 at = rect->screenCenter();
    // A player's touch goes to whatever is drawn there; one that is covered waits.
    const platform::Entity* hit = ui.raycast(at);
    if (!hit || !isWithin(hit, element)) return false;
    if (input.findTouch(kClickFinger)) input.touchUp(kClickFinger, at);
    input.touchDown(kClickFinger, at);
    releaseAt_ = at;
    return true;
}
