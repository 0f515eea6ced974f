#pragma once

#include <string_view>

// The small random reward both tapping games grant after a watched video: one of six coin or
// stamina amounts, credited to the wallet and announced in the reward dialog. It depends on
// no panel, because the game's panel is gone by the time the host's answer arrives.
class LuckyReward {
public:
    struct Prize {
        int draw = 0;
        int type = 0; // the reward dialog's type: 1 coins, 2 stamina
        int amount = 0;
        std::string_view log;
    };
    // The prize of a draw from 0 to 5.
    static Prize Of(int draw);
    // Draws, logs and credits a prize, sets the time scale back to 1, hides the panel of type
    // `hidePanel` if one is live (none when empty) and shows the reward dialog, whose
    // confirmation refreshes the menu's counters and the HUD. Returns the prize.
    static Prize Grant(std::string_view hidePanel = {});
    // The requests' diagnostic line, naming both operate types.
    static void LogOperateTypes();
    // What both games do when their count is full: log the operate types and ask the host for
    // a rewarded video of `operateType`; a watched video logs the item line and runs `reward`.
    // Bound to no owner, because the game's panel is gone by the time the host answers.
    static void RequestVideo(std::string_view operateType, void (*reward)());
};
