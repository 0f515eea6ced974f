#pragma once

#include "platform/core/Object.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

// One named operation per advertising moment of the game, each a fixed host command with a
// fixed code, and a few helpers that ask for the channel options and act on them.
class AdShow {
public:
    using Date = std::chrono::system_clock::time_point;

    static int adNum; // declared by the host vocabulary; unused

    static void AdCom();
    // AdCom, then the test interstitial.
    static void AdPause();
    static void AdLoad();
    static void AdLoadEnd();
    static void AdWin();
    static void AdLost();
    static void AdLevelChoose();
    static void AdHome();
    static void AdOther();
    static void AdInGame();
    static void AdInGamePause();
    static void AdStartToGame();
    static void AdQuit();
    static void AdLogout();
    static void AdYscl();
    static void AdMore();
    // Shows `ch` when the language is Chinese, else `en`.
    static void AdAlert(std::string_view ch, std::string_view en);
    static std::string AdFanYi(std::string_view ch, std::string_view en);
    static void AdSideBar();
    static void AdVibLong();
    static void AdVibShort();
    // Asks for the channel options; runs `action` when they allow an exit button, else
    // `exitAction` (either may be empty). With an owner, nothing runs once it is destroyed.
    static void AdQuitFrom(std::function<void()> action, std::function<void()> exitAction,
                           const platform::Object* owner = nullptr);
    // Asks for the channel options and runs `action` on the oppo channel.
    static void AdIsOppo(std::function<void()> action, const platform::Object* owner = nullptr);
    // Whole local calendar days from dateStart to dateEnd (negative when dateEnd is earlier);
    // the times of day do not count.
    static int AdDayDiff(Date dateStart, Date dateEnd);

    // Back to the state of a fresh process (test fixtures).
    static void ResetStatics();
};
