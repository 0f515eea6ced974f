#pragma once

#include "platform/core/System.h"
#include "platform/host/HostTransport.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;

// One answer of the host: a call of `method` on the components of the entity named
// `receiver`, with one text or none.
struct HostMessage {
    std::string receiver;
    std::string method;
    std::optional<std::string> text;
};

// The engine's host transport, one per world (world.service<Host>()). The game sends
// commands with call(); the host's answers are queued with send() and delivered on the main
// thread at the start of the next frame, before anything else runs, as named messages to the
// receiver entity (Component::onMessage with the text as argument).
class Host : public System {
public:
    explicit Host(World& world);
    ~Host() override;

    // Takes ownership. Null restores the silent host, which accepts every command and
    // answers nothing.
    void setTransport(std::unique_ptr<HostTransport> transport);
    HostTransport& transport() const { return *transport_; }
    template <class T>
    T* transportAs() const {
        return dynamic_cast<T*>(transport_.get());
    }

    // Game to host. False when the host has no method of that name.
    bool call(std::string_view method, std::string_view text);

    // Host to game; safe from any thread. Answers queued while a frame delivers wait for the
    // next frame, so an answer never runs inside the command that caused it.
    void send(HostMessage message);
    void send(std::string receiver, std::string method,
              std::optional<std::string> text = std::nullopt);
    std::size_t pendingCount() const;

    // Delivers what was queued before this call; run by the frame loop.
    void deliver();

    void onFrameStart(World& world) override;
    int order() const override { return -1000; } // answers come before every other service

private:
    World& world_;
    std::unique_ptr<HostTransport> transport_;
    mutable std::mutex mutex_;
    std::vector<HostMessage> queue_;
    std::vector<HostMessage> delivering_;
    bool inDelivery_ = false;
};

} // namespace platform
