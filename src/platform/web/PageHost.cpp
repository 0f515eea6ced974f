#include "platform/web/PageHost.h"

#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

extern "C" {
int tankgame_page_host_present();
// Null when the call went well; otherwise a malloc'd line saying what went wrong. *missing is
// set when the host object has no such method.
char* tankgame_page_host_call(const char* method, const char* text, std::size_t length,
                              int* missing);
void tankgame_page_call_game(const char* entity, const char* method, const char* text, int hasText);
void tankgame_page_host_auto(const char* line, std::size_t length);
void tankgame_page_pump();
void tankgame_page_game_spoke();
void tankgame_page_notice(const char* text);
}

namespace platform::web {
namespace {

class PageHostTransport : public HostTransport {
public:
    bool call(std::string_view method, std::string_view text) override {
        const std::string name(method); // the page reads a terminated name
        int missing = 0;
        char* failure = tankgame_page_host_call(name.c_str(), text.data(), text.size(), &missing);
        if (failure) {
            Log::warn("host (page): {}", LogText::shorten(failure));
            std::free(failure);
        }
        return missing == 0;
    }
};

} // namespace

bool pageHostPresent() { return tankgame_page_host_present() != 0; }

std::unique_ptr<HostTransport> makePageHostTransport() {
    return std::make_unique<PageHostTransport>();
}

void callGameThroughPage(std::string_view entity, std::string_view method,
                         const std::optional<std::string>& text) {
    const std::string e(entity), m(method);
    tankgame_page_call_game(e.c_str(), m.c_str(), text ? text->c_str() : "", text ? 1 : 0);
}

void pageHostAuto(std::string_view lineJson) {
    tankgame_page_host_auto(lineJson.data(), lineJson.size());
}

void pageNotice(std::string_view text) {
    const std::string line(text);
    tankgame_page_notice(line.c_str());
}

void pumpPageCalls() { tankgame_page_pump(); }

void gameSpoke() {
    static bool spoke = false;
    if (spoke) return;
    spoke = true;
    tankgame_page_game_spoke();
}

} // namespace platform::web

// The page's calls into the game: one host call of a receiver method, queued on the current
// world's host for the next frame start, as a native host's calls are. 0 while no world runs
// (the page keeps the call and tries again).
extern "C" EMSCRIPTEN_KEEPALIVE int tankgame_host_deliver(const char* entity, const char* method,
                                                          const char* text, std::size_t length,
                                                          int hasText) {
    platform::World* world = platform::World::current();
    if (!world) return 0;
    platform::Host* host = world->findService<platform::Host>();
    if (!host) return 0;
    std::optional<std::string> arg;
    if (hasText) arg.emplace(text, length);
    host->send(entity, method, std::move(arg));
    return 1;
}

// A line of the page's bridge in the game's log (refused calls, faults of the host object).
extern "C" EMSCRIPTEN_KEEPALIVE void tankgame_host_log(const char* line) {
    platform::Log::warn("{}", platform::LogText::shorten(line));
}
