/*
 * Supplies the reward record that VideoRewardPanel works from: the grant adds the brawns, then
 * refreshes the main menu.
 */
#include "ui/panels/BrawnPanel.h"

#include "platform/core/ComponentRegistry.h"
#include "progress/BrawnManager.h"
#include "ui/ShopRefresh.h"

namespace {

void grantBrawns() {
    BrawnManager::Instance().AddBrawns(BrawnPanel::kReward);
    ShopRefresh::MenuBrawn();
}

} // namespace

// The 10 in the success texts is written out, so a change of `kReward` must be repeated here.
const VideoRewardPanel::Reward BrawnPanel::kVideoReward{
    BrawnPanel::kTypeName,
    kVideoTag,
    &grantBrawns,
    {"恭喜成功领取10体力!", "Congratulations on successfully get 10 brawns!"},
    {"领取体力失败!", "Failed to collect brawns!"},
};

TANK_REGISTER_COMPONENT(BrawnPanel)
