#include "app/SessionRunner.h"

#include "app/Snapshot.h"
#include "host/ScriptedHost.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/SessionScript.h"
#include "platform/log/Log.h"
#include "platform/net/PictureDownloads.h"
#include "progress/LocalClock.h"
#include "ui/BasePanel.h"

#include <chrono>
#include <ostream>

#ifdef __EMSCRIPTEN__
#include "host/ClientIdeMessage.h"
#include "platform/host/Host.h"
#include "platform/web/PageHost.h"
#endif

namespace app {
namespace {

#ifdef __EMSCRIPTEN__
// In a page with a host object, the session's host is the page's: commands are recorded for
// the snapshots, as the scripted host records them, and then go to the page's object.
class PageSessionHost : public ScriptedHost {
public:
    explicit PageSessionHost(platform::Host& host)
        : ScriptedHost(host), page_(platform::web::makePageHostTransport()) {}
    bool call(std::string_view method, std::string_view text) override {
        ScriptedHost::call(method, text); // records; it has no rules of its own
        return page_->call(method, text);
    }

private:
    std::unique_ptr<platform::HostTransport> page_;
};
#endif

// The session's host: the scripted one, or the page's where the browser page brought one.
ScriptedHost& installSessionHost(platform::World& world) {
#ifdef __EMSCRIPTEN__
    if (platform::web::pageHostPresent()) {
        platform::Log::info("host: the page's host object answers the session");
        platform::Host& host = world.service<platform::Host>();
        auto owned = std::make_unique<PageSessionHost>(host);
        ScriptedHost& ref = *owned;
        host.setTransport(std::move(owned));
        return ref;
    }
#endif
    return ScriptedHost::install(world);
}

} // namespace

void installClickSkipTest() {
    platform::ScriptedInputSource::setSkipTest([](const platform::Entity& e) {
        const auto* panel = e.getComponent<BasePanel>();
        return panel && panel->hiding();
    });
}

int runSession(platform::World& world, const SessionRunOptions& options, std::ostream& out,
               const std::function<bool(platform::World&)>& start) {
    auto script = platform::SessionScript::load(options.file);
    if (!script) return 2;
    const double lastLine = script->lastTime();
    ScriptedHost& host = installSessionHost(world);
    // Frames run on simulated time: pictures arrive the frame after they are asked for.
    world.service<platform::PictureDownloads>().setWaitEachFrame(true);

    // hostauto lines may name only some of their fields; the rest keep their last setting.
    std::string video = "none";
    nlohmann::json channel = nullptr;
    std::string operate = "none";
    auto handler = [&](const platform::SessionLine& line) {
        switch (line.kind) {
        case platform::SessionKind::Host:
#ifdef __EMSCRIPTEN__
            if (dynamic_cast<PageSessionHost*>(&host)) {
                platform::web::callGameThroughPage(ClientIdeMessage::kReceiverName, line.method,
                                                   line.arg);
                break;
            }
#endif
            host.hostCall(line.method, line.arg);
            break;
        case platform::SessionKind::HostAuto:
            if (line.video) video = *line.video;
            if (line.channel) channel = *line.channel;
            if (line.operate) operate = *line.operate;
#ifdef __EMSCRIPTEN__
            if (dynamic_cast<PageSessionHost*>(&host)) {
                // The whole setting, as the fields left out keep their last value here.
                nlohmann::json merged = line.raw;
                merged["video"] = video;
                merged["channel"] = channel;
                merged["operate"] = operate;
                platform::web::pageHostAuto(
                    merged.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
                break;
            }
#endif
            host.setAuto(video, channel, operate);
            break;
        case platform::SessionKind::Clock:
            LocalClock::Advance(std::chrono::duration<double>(line.advance));
            break;
        case platform::SessionKind::Snapshot:
            out << Snapshot::take(world, line.label)
                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                << '\n'
                << std::flush;
            break;
        default:
            break;
        }
    };
    // The host's rules hold from the first command on; the lines run again on the first frame,
    // which changes nothing.
    for (const platform::SessionLine& line : script->lines())
        if (line.t <= 0.0 && line.kind == platform::SessionKind::HostAuto) handler(line);
    installClickSkipTest();
    auto source = std::make_unique<platform::ScriptedInputSource>(std::move(*script), handler);
    const platform::ScriptedInputSource& feed = *source;
    world.service<platform::Input>().setSource(std::move(source));

    if (start && !start(world)) return 1;
    world.step(0.0f); // performs the requested scene load
    for (;;) {
        world.step(options.frameSeconds);
        world.growAhead();
        if (feed.quitRequested()) break;
        if (options.maxSeconds > 0.0) {
            if (world.time().realTime < options.maxSeconds) continue;
            if (!feed.finished())
                platform::Log::warn("session: --max-seconds {} reached before every line ran",
                                    options.maxSeconds);
            break;
        }
        if (feed.finished() && world.time().realTime >= lastLine + options.maxSecondsAfterLast)
            break;
    }
    return 0;
}

} // namespace app
