#pragma once

#include "ui/VideoRewardPanel.h"

#include <string_view>

// Free stamina: 10 for a rewarded video, above the maximum if need be. Opened wherever a
// battle cannot start for lack of stamina, also over the paused battle, so its buttons do not
// pop in (that runs on the game clock).
class BrawnPanel : public VideoRewardPanel {
    TANK_COMPONENT(BrawnPanel)
public:
    static constexpr std::string_view kVideoTag = "Brawns";
    static constexpr int kReward = 10;
    static const Reward kVideoReward;

    // Asks the host for the video.
    void GetBrawn() { RequestVideo(); }

protected:
    const Reward& reward() const override { return kVideoReward; }
};
