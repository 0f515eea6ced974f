#include "host/AdShow.h"

#include "host/ClientIde.h"
#include "host/ClientIdeSystem.h"
#include "language/LanguageManager.h"
#include "platform/core/StaticState.h"
#include "platform/log/Log.h"

#include <ctime>

using platform::Log;

TANK_STATIC_STATE(AdShow, adNum, 0);

void AdShow::ResetStatics() { platform::StaticStates::reset("AdShow"); }

void AdShow::AdCom() { ClientIdeSystem::Control(ClientIde::Native, "101"); }

void AdShow::AdPause() {
    AdCom();
    ClientIdeSystem::Control(ClientIde::TestInterstitial, "");
}

void AdShow::AdLoad() { ClientIdeSystem::Control(ClientIde::Native, "102"); }
void AdShow::AdLoadEnd() { ClientIdeSystem::Control(ClientIde::Native, "144"); }
// AdWin and AdLost go out under TestNative, while the neighbouring numbered codes use Native, so
// the method name matters as well as the code.
void AdShow::AdWin() { ClientIdeSystem::Control(ClientIde::TestNative, "103"); }
void AdShow::AdLost() { ClientIdeSystem::Control(ClientIde::TestNative, "104"); }
void AdShow::AdLevelChoose() { ClientIdeSystem::Control(ClientIde::Native, "105"); }
void AdShow::AdHome() { ClientIdeSystem::Control(ClientIde::Native, "106"); }
void AdShow::AdOther() { ClientIdeSystem::Control(ClientIde::Native, "107"); }
void AdShow::AdInGame() { ClientIdeSystem::Control(ClientIde::Native, "108"); }
void AdShow::AdInGamePause() { ClientIdeSystem::Control(ClientIde::Native, "109"); }
void AdShow::AdStartToGame() { ClientIdeSystem::Control(ClientIde::Native, "110"); }
void AdShow::AdQuit() { ClientIdeSystem::Control(ClientIde::Quit, ""); }
void AdShow::AdLogout() { ClientIdeSystem::Control(ClientIde::Logout, ""); }
void AdShow::AdYscl() { ClientIdeSystem::Control(ClientIde::Yscl, ""); }
void AdShow::AdMore() { ClientIdeSystem::Control(ClientIde::MoreExciting, ""); }

void AdShow::AdAlert(std::string_view ch, std::string_view en) {
    ClientIdeSystem::Control(ClientIde::Alert, AdFanYi(ch, en));
}

// Every language other than Chinese gets `en`. The result is an owned copy, so it stays valid
// after the viewed texts are gone.
std::string AdShow::AdFanYi(std::string_view ch, std::string_view en) {
    return std::string(LanguageManager::mLanguage == Language::Chinese ? ch : en);
}

void AdShow::AdSideBar() { ClientIdeSystem::Control(ClientIde::onSideBar, ""); }
void AdShow::AdVibLong() { ClientIdeSystem::Control(ClientIde::vibLong, ""); }
void AdShow::AdVibShort() { ClientIdeSystem::Control(ClientIde::vibShort, ""); }

void AdShow::AdQuitFrom(std::function<void()> action, std::function<void()> exitAction,
                        const platform::Object* owner) {
    ClientIdeSystem::Control(
        ClientIde::ChannelInfo, "",
        ClientIdeSystem::ChannelCallback(
            [action = std::move(action), exitAction = std::move(exitAction)](const ChannelObj& o) {
                // Binding a reference avoids copying the chosen function. The test after it is
                // needed because calling an empty std::function throws.
                const auto& run = o.showExit ? action : exitAction;
                if (run) run();
            }),
        owner);
}

// Only the exact value `oppo` counts here; oppo_rpk and oppo_o_rpk, which AdShowTurn::HiddenOn
// groups with it, do not run the action.
void AdShow::AdIsOppo(std::function<void()> action, const platform::Object* owner) {
    ClientIdeSystem::Control(
        ClientIde::ChannelInfo, "",
        ClientIdeSystem::ChannelCallback([action = std::move(action)](const ChannelObj& o) {
            const auto names = enumNames(o.initChannel);
            // The enum value doubles as the index into the name table, and the bound check prints
            // "?" for a value beyond it.
            const auto i = static_cast<std::size_t>(o.initChannel);
            Log::info("AdIsOppo: channel {}", i < names.size() ? names[i] : "?");
            if (o.initChannel == Channel::oppo && action) action();
        }),
        owner);
}

// Compares dates, not elapsed time: 23:50 to 00:10 the next day gives 1, while 00:10 to 23:50 on
// one day gives 0.
int AdShow::AdDayDiff(Date dateStart, Date dateEnd) {
    using namespace std::chrono;
    auto localDay = [](Date d) {
        // Flooring to whole seconds first fixes the rounding direction, which to_time_t leaves
        // open.
        const std::time_t t = system_clock::to_time_t(floor<seconds>(d));
        std::tm local{};
        localtime_r(&t, &local);
        // std::tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
        return year_month_day{year{local.tm_year + 1900},
                              month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    };
    const year_month_day start = localDay(dateStart);
    const year_month_day end = localDay(dateEnd);
    // Subtracting day counts handles month lengths and leap years: 28 February to 1 March 2024
    // gives 2.
    const int diff = static_cast<int>((sys_days{end} - sys_days{start}).count());
    Log::info("AdDayDiff {:04}-{:02}-{:02} to {:04}-{:02}-{:02}: {}", int(start.year()),
              unsigned(start.month()), unsigned(start.day()), int(end.year()),
              unsigned(end.month()), unsigned(end.day()), diff);
    return diff;
}
