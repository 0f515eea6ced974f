#pragma once

#include "ui/VideoRewardPanel.h"

#include <string_view>

// Free coins: 2000 for a rewarded video; the grant refreshes the coin labels of the menu, both
// shops and the HUD.
class GetCoinsPanel : public VideoRewardPanel {
    TANK_COMPONENT(GetCoinsPanel)
public:
    static constexpr std::string_view kVideoTag = "Coins";
    static constexpr int kReward = 2000;
    static const Reward kVideoReward;

    // Asks the host for the video.
    void GetCoins() { RequestVideo(); }

protected:
    const Reward& reward() const override { return kVideoReward; }
};
