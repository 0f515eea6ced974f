/*
 * Fills in the reward record that the base video panel reads through reward(): tag, grant callback
 * and messages.
 */
#include "ui/panels/GetCoinsPanel.h"

#include "platform/core/ComponentRegistry.h"
#include "progress/BrawnManager.h"
#include "ui/ShopRefresh.h"

namespace {

void grantCoins() {
    BrawnManager::Instance().AddCoins(GetCoinsPanel::kReward);
    ShopRefresh::MenuCoins();
    ShopRefresh::ShopCoins();
    ShopRefresh::HudState();
}

} // namespace

// The success texts spell out 2000 themselves, so they must change together with kReward.
const VideoRewardPanel::Reward GetCoinsPanel::kVideoReward{
    GetCoinsPanel::kTypeName,
    kVideoTag,
    &grantCoins,
    {"恭喜成功领取2000金币!", "Congratulations on successfully get 2000 coins!"},
    {"领取金币失败!", "Failed to collect coins!"},
};

TANK_REGISTER_COMPONENT(GetCoinsPanel)
