#include "ui/panels/TurnPanel.h"

#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/tween/Tweens.h"
#include "progress/BrawnManager.h"
#include "ui/PanelButtons.h"
#include "ui/PanelSound.h"
#include "ui/UIManager.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/TipsPanel.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

using platform::Log;

namespace {

constexpr std::string_view kGetCoinsPanel = "GetCoinsPanel";

void refreshMainPanel() {
    if (auto* main = dynamic_cast<MainPanel*>(UIManager::Instance().FindPanel("MainPanel"))) {
        main->ChangeBrawn();
        main->ChangeCoins();
    }
}

// A panel that is still hiding counts as closed, so a late callback cannot start spins on a wheel
// that is going away.
TurnPanel* liveWheel() {
    auto* panel = dynamic_cast<TurnPanel*>(UIManager::Instance().FindPanel(TurnPanel::kTypeName));
    return panel && !panel->hiding() ? panel : nullptr;
}

} // namespace

const TurnPanel::Prize& TurnPanel::PrizeOf(int sector) {
    static const Prize kPrizes[kSectors] = {
        {100, 1, "奖励100金币"}, {1, 2, "奖励1体力"}, {200, 1, "奖励200金币"}, {2, 2, "奖励2体力"},
        {300, 1, "奖励300金币"}, {3, 2, "奖励3体力"}, {400, 1, "奖励400金币"}, {4, 2, "奖励4体力"}};
    // A sector outside 1..8 falls back to sector 1. Sector 6 reads index 5, which is 3 stamina.
    const int i = sector >= 1 && sector <= kSectors ? sector - 1 : 0;
    return kPrizes[i];
}

void TurnPanel::Init() {
    if (platform::TextLabel* label = price.get()) label->setText("X" + std::to_string(drawPrice));
    PanelButtons::Bind(*this, adDrawBtn, "adDrawBtn", [this] { AdPlayTurn(); });
    PanelButtons::Bind(*this, coinDrawBtn, "coinDrawBtn", [this] { PlayTurn(); });
    PanelButtons::Bind(*this, closeBtn, "closeBtn",
                       [] { UIManager::Instance().HidePanel<TurnPanel>(); });
}

void TurnPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}

void TurnPanel::HidePanel(std::function<void()> cellBack) {
    // The run is ended before the prize is granted, so no further spin can follow the one being
    // closed.
    runSpinsLeft_ = 0;
    awaitConfirm_ = false;
    if (run_) stopRoutine(std::exchange(run_, 0));
    if (sequence.isActive()) {
        // Its price is paid: the prize is the player's, but no dialog opens over the menu.
        sequence.kill();
        Log::info("TurnPanel: closed while turning; sector {} is granted", dwId);
        grant();
    }
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void TurnPanel::setButtons(bool on) {
    for (const auto* ref : {&adDrawBtn, &coinDrawBtn, &closeBtn})
        if (platform::Button* b = ref->get()) b->setInteractable(on);
}

void TurnPanel::PlayTurn() {
    BrawnManager& wallet = BrawnManager::Instance();
    // Exactly drawPrice coins are enough. The price is taken before the spin starts, which is why
    // a spin cut short by closing still pays out.
    if (wallet.Coins() < drawPrice) {
        UIManager::Instance().ShowPanel(kGetCoinsPanel);
        return;
    }
    wallet.DelCoins(drawPrice);
    // Only a live menu is refreshed: the wheel must not leave a hidden one behind.
    if (auto* main = dynamic_cast<MainPanel*>(UIManager::Instance().FindPanel("MainPanel")))
        main->ChangeCoins();
    PlayDraw();
}

void TurnPanel::AdPlayTurn() {
    ClientIdeSystem::Control("ADShowVideo", kVideoTag, true,
                             [](bool watched) { OnVideoResult(watched); });
}

void TurnPanel::OnVideoResult(bool watched) {
    if (!watched) {
        AdShow::AdAlert("抽奖失败!", "Lottery failed!");
        return;
    }
    TurnPanel* wheel = liveWheel();
    if (!wheel) {
        Log::info("TurnPanel: the video's five spins arrived after the wheel closed; lost");
        return;
    }
    if (wheel->RunActive()) {
        Log::warn("TurnPanel: a five-spin run is already turning; the new one is not started");
        return;
    }
    // Set before the routine is created, because its loop tests this count and RunActive() uses it
    // to refuse a second run.
    wheel->runSpinsLeft_ = kVideoSpins;
    wheel->run_ = wheel->startRoutine(wheel->fiveSpins());
}

platform::Routine TurnPanel::fiveSpins() {
    while (runSpinsLeft_ > 0) {
        Drawflag = false;
        // Raised before PlayDraw(), which can finish and be confirmed within the call when
        // turnTable or the dialog is missing. Raised afterwards, it would never be cleared and the
        // run would hang.
        awaitConfirm_ = true;
        PlayDraw();
        co_await platform::waitUntil([this] { return !awaitConfirm_; });
        // Counted down after the confirmation, so RunActive() stays true while the fifth dialog is
        // still open.
        --runSpinsLeft_;
    }
    run_ = 0;
    Log::info("结束抽奖");
}

void TurnPanel::PlayDraw() {
    setButtons(Drawflag);
    if (sequence.isActive()) sequence.kill();
    sequence = {};
    const int rounds = platform::Random::range(4, 6);
    dwId = platform::Random::range(1, kSectors); // 1..7: the last sector is never drawn
    platform::Entity* wheel = turnTable.get();
    if (!wheel) {
        Log::error("TurnPanel '{}': turnTable is not set; the spin ends at once", entity().path());
        OnTurnFinished();
        return;
    }
    const float z0 = WheelAngle();
    tickSector_ = -1;
    const float turn =
        360.0f * static_cast<float>(rounds + 1) - 45.0f * static_cast<float>(dwId - 1) + z0;
    sequence = platform::Tweens::rotateBy(*wheel, {0.0f, 0.0f, 1.0f}, -turn, kSpinSeconds)
                   .ease(platform::Ease::InOutCubic)
                   .onUpdate(*this, [this] { OnTurnUpdate(); })
                   .onComplete(*this, [this] { OnTurnFinished(); });
}

void TurnPanel::OnTurnUpdate() {
    Drawflag = false;
    // A click each time a peg passes the pointer: fast at first, slowing to the stop.
    const int sector = static_cast<int>(WheelAngle() / (360.0f / kSectors)) % kSectors;
    if (sector != tickSector_) {
        if (tickSector_ >= 0) PanelSound::Play(kTickSound);
        tickSector_ = sector;
    }
}

void TurnPanel::grant() const {
    const Prize& prize = PrizeOf(dwId);
    Log::info("奖牌ID:{}", dwId);
    Log::info("{}", prize.log);
    BrawnManager& wallet = BrawnManager::Instance();
    if (prize.type == 2)
        wallet.AddBrawns(prize.amount);
    else
        wallet.AddCoins(prize.amount);
}

void TurnPanel::OnTurnFinished() {
    sequence = {};
    grant();
    PanelSound::Play(kPrizeSound);
    const Prize& prize = PrizeOf(dwId);
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<TipsPanel>();
    if (TipsPanel* tips = ui.GetPanel<TipsPanel>())
        tips->UpdateContext(prize.type, prize.amount, [] { OnPrizeConfirmed(); });
    else
        OnPrizeConfirmed(); // nothing to confirm: the wheel must not stay locked
}

void TurnPanel::OnPrizeConfirmed() {
    if (TurnPanel* wheel = liveWheel()) {
        wheel->setButtons(true);
        wheel->awaitConfirm_ = false;
        wheel->Drawflag = false;
    }
    refreshMainPanel();
}

float TurnPanel::WheelAngle() const {
    const platform::Entity* wheel = turnTable.get();
    if (!wheel) return 0.0f;
    const glm::quat q = wheel->transform().localRotation();
    // Takes the z rotation out of the quaternion. atan2 gives -180 to 180 degrees, so a negative
    // result is moved up by a full turn: -90 becomes 270.
    const float z = glm::degrees(
        std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)));
    return z < 0.0f ? z + 360.0f : z;
}

TANK_REGISTER_COMPONENT(TurnPanel)
