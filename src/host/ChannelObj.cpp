/*
 * Fills a complete set of channel options, moving the mail text and entrance list in.
 */
#include "host/ChannelObj.h"

// Seven bools stand side by side, so a swapped pair would still compile; callers must keep this
// order.
ChannelObj::ChannelObj(Channel initChannel, Platform platform, std::string mail, bool moreGames,
                       bool ysclBtn, bool showMail, bool showAdIcon, bool showLogout, bool showExit,
                       bool showSideCard, int safeSize, std::vector<bool> entranceArr)
    : initChannel(initChannel), mail(std::move(mail)), moreGames(moreGames), ysclBtn(ysclBtn),
      showMail(showMail), showAdIcon(showAdIcon), showLogout(showLogout), showExit(showExit),
      showSideCard(showSideCard), platform(platform), entranceArr(std::move(entranceArr)),
      safeSize(safeSize) {}
