#pragma once

#include "host/Channel.h"
#include "host/Platform.h"

#include <string>
#include <vector>

// The channel options handed to the callbacks of channel requests: which buttons and views the
// host's distribution channel allows.
class ChannelObj {
public:
    ChannelObj() = default;
    ChannelObj(Channel initChannel, Platform platform, std::string mail, bool moreGames,
               bool ysclBtn, bool showMail, bool showAdIcon, bool showLogout, bool showExit,
               bool showSideCard, int safeSize, std::vector<bool> entranceArr);

    Channel initChannel = Channel::Null;
    std::string mail;
    bool moreGames = false;
    bool ysclBtn = false;
    bool showMail = false;
    bool showAdIcon = false;
    bool showLogout = false;
    bool showExit = false;
    bool showSideCard = false;
    Platform platform = Platform::Null;
    std::vector<bool> entranceArr; // per-entrance switches
    int safeSize = 0;              // safe-area size in pixels, as the host reports it
};
