#include "minigames/LuckyReward.h"

#include "host/ClientIdeSystem.h"
#include "host/HostOperate.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "progress/BrawnManager.h"
#include "ui/ClockStop.h"
#include "ui/UIManager.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/TipsPanel.h"

#include <algorithm>
#include <array>

namespace {
constexpr int kCoins = 1, kStamina = 2;
// Of looks prizes up by position, so an entry's first number must equal its place in the table.
constexpr std::array<LuckyReward::Prize, 6> kPrizes{{
    {0, kCoins, 100, "奖励100金币"},
    {1, kStamina, 1, "奖励1体力"},
    {2, kCoins, 200, "奖励200金币"},
    {3, kStamina, 2, "奖励2体力"},
    {4, kCoins, 300, "奖励300金币"},
    {5, kStamina, 3, "奖励3体力"},
}};
} // namespace

LuckyReward::Prize LuckyReward::Of(int draw) {
    // A draw outside the table takes the nearest end: -1 gives entry 0 and 9 gives entry 5.
    return kPrizes[static_cast<std::size_t>(std::clamp(draw, 0, 5))];
}

LuckyReward::Prize LuckyReward::Grant(std::string_view hidePanel) {
    const Prize prize = Of(platform::Random::range(0, 6));
    platform::Log::info("{}", prize.log);
    if (prize.type == kCoins)
        BrawnManager::Instance().AddCoins(prize.amount);
    else
        BrawnManager::Instance().AddBrawns(prize.amount);
    if (!hidePanel.empty()) UIManager::Instance().HidePanel(hidePanel);
    if (platform::World* world = platform::World::current()) ClockStop::Apply(*world);
    if (auto* tips = UIManager::Instance().ShowPanel<TipsPanel>()) {
        tips->UpdateContext(prize.type, prize.amount, [] {
            // Only live panels are refreshed: asking for a missing one would create it.
            UIManager& ui = UIManager::Instance();
            if (auto* menu = dynamic_cast<MainPanel*>(ui.FindPanel(MainPanel::kTypeName))) {
                menu->ChangeBrawn();
                menu->ChangeCoins();
            }
            if (auto* hud = dynamic_cast<GamePanel*>(ui.FindPanel(GamePanel::kTypeName)))
                hud->RefState();
        });
    }
    return prize;
}

void LuckyReward::LogOperateTypes() {
    platform::Log::info("运营类型: {} / {}", HostOperate::LBR, HostOperate::RP);
}

void LuckyReward::RequestVideo(std::string_view operateType, void (*reward)()) {
    LogOperateTypes();
    ClientIdeSystem::Control("ADShowVideo", operateType, [reward](bool watched) {
        if (!watched) return;
        platform::Log::info("获得道具");
        reward();
    });
}
