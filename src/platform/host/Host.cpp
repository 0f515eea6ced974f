#include "platform/host/Host.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/PageHost.h"
#endif

namespace platform {
namespace {

// Stands in where no host application exists (plain headless runs).
class SilentHost : public HostTransport {
public:
    bool call(std::string_view method, std::string_view text) override {
        Log::debug("host (none): {} '{}'", method, text);
        return true;
    }
};

} // namespace

Host::Host(World& world) : world_(world), transport_(std::make_unique<SilentHost>()) {}

Host::~Host() = default;

void Host::setTransport(std::unique_ptr<HostTransport> transport) {
    transport_ = transport ? std::move(transport) : std::make_unique<SilentHost>();
}

bool Host::call(std::string_view method, std::string_view text) {
#ifdef __EMSCRIPTEN__
    web::gameSpoke();
#endif
    return transport_->call(method, text);
}

void Host::send(HostMessage message) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(message));
}

void Host::send(std::string receiver, std::string method, std::optional<std::string> text) {
    send(HostMessage{std::move(receiver), std::move(method), std::move(text)});
}

std::size_t Host::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void Host::deliver() {
    if (inDelivery_) return; // a handler that delivers would run answers out of order
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        delivering_.swap(queue_);
    }
    inDelivery_ = true;
    // Delivery may queue more (a handler sends a command, a scripted host answers at once);
    // that waits in queue_ for the next frame.
    for (const HostMessage& m : delivering_) {
        Entity* receiver = world_.findByName(m.receiver);
        if (!receiver) {
            Log::warn("host: no active receiver entity '{}' for '{}'", LogText::shorten(m.receiver),
                      LogText::shorten(m.method));
            continue;
        }
        const MessageArg arg = m.text ? MessageArg(*m.text) : MessageArg();
        if (!receiver->sendMessage(m.method, arg))
            Log::warn("host: receiver '{}' has no method '{}'", LogText::shorten(m.receiver),
                      LogText::shorten(m.method));
    }
    delivering_.clear();
    inDelivery_ = false;
}

void Host::onFrameStart(World&) {
#ifdef __EMSCRIPTEN__
    web::pumpPageCalls(); // what the page's host sent since the last frame, in its order
#endif
    deliver();
}

} // namespace platform
