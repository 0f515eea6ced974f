#pragma once

#include "platform/host/HostTransport.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The host contract over JavaScript (the browser build only). Game to host: each command is a
// call of window[<host object>][method](text), the object the page names ("TankGameHost"
// unless its address says host=<name>). Host to game: window.tankgame.call(entity, method,
// text), which the page queues until the game runs and which lands in the current world's
// Host service (see web/page.js).
namespace platform::web {

// True when the page had a host object when the game asked.
bool pageHostPresent();

// Commands go to the page's host object. A missing method answers false (the caller logs
// it); a method that throws, rejects or runs long is logged here and the game goes on.
std::unique_ptr<HostTransport> makePageHostTransport();

// Hands a session's host line to the page's bridge, as the host's own script would call it.
void callGameThroughPage(std::string_view entity, std::string_view method,
                         const std::optional<std::string>& text);

// A session's hostauto line (its JSON) to the page's host object, when it takes them.
void pageHostAuto(std::string_view lineJson);

// A line for the player from the program itself (a store that runs in memory), shown by the
// page as a toast where no simulated host shows it.
void pageNotice(std::string_view text);

// Delivers what the page queued for the game; run at each frame start.
void pumpPageCalls();

// The game sent a command (its first is its receiver's "ready"): the page's queued calls may
// go in from now on.
void gameSpoke();

} // namespace platform::web
