#pragma once

#include "platform/core/System.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

class World;

// News of one type raised by lower code (a unit died, the battle is won) and heard by higher
// code, which the lower code must not call. Pushes are kept in order and handed to the handlers
// once a frame, after the late step and before tweens and layout, so whatever a handler starts
// (a panel, its tweens) is animated and laid out in the frame the news happened.
//
// Handlers are plain functions registered at start-up (see TANK_ON_EVENT), so a handler holds
// nothing that could outlive its world. Each event goes to every handler in registration order;
// an event pushed by a handler is delivered in the same drain, after the ones already queued.
//
// The queue is a world service: world.service<EventQueue<E>>().push(e). Its storage is reserved
// and reused, so a battle frame that raises news allocates nothing.
template <class E>
class EventQueue final : public System {
public:
    using Handler = void (*)(World&, const E&);
    static constexpr std::size_t kReserved = 64;
    static constexpr int kOrder = -50; // after the late step, before tweens (0) and layout (100)

    explicit EventQueue(World& world) : world_(world) { queued_.reserve(kReserved); }

    void push(E event) { queued_.push_back(std::move(event)); }
    std::size_t pending() const { return queued_.size() - next_; }

    // Registers a handler for every world; meant for start-up, not for the middle of a frame.
    static void addHandler(Handler handler) {
        assert(handler);
        std::vector<Handler>& all = handlers();
        if (std::find(all.begin(), all.end(), handler) == all.end()) all.push_back(handler);
    }

    // Hands every queued event to the handlers, then empties the queue keeping its storage.
    void drain() {
        if (draining_) return; // a handler that steps the world must not re-enter the drain
        draining_ = true;
        const std::vector<Handler>& all = handlers();
        // By index: a handler may push, which can move the storage.
        for (; next_ < queued_.size(); ++next_) {
            const E event = queued_[next_];
            for (Handler h : all) h(world_, event);
        }
        queued_.clear();
        next_ = 0;
        draining_ = false;
    }

    void onLateFrame(World&) override { drain(); }
    int order() const override { return kOrder; }

private:
    static std::vector<Handler>& handlers() {
        static std::vector<Handler> all; // built once at start-up, before any world runs
        return all;
    }

    World& world_;
    std::vector<E> queued_;
    std::size_t next_ = 0;
    bool draining_ = false;
};

namespace detail {
template <class E>
struct EventHandlerRegistrar {
    explicit EventHandlerRegistrar(typename EventQueue<E>::Handler h) {
        EventQueue<E>::addHandler(h);
    }
};
} // namespace detail

} // namespace platform

#define TANK_EVENT_CONCAT_(a, b) a##b
#define TANK_EVENT_CONCAT(a, b) TANK_EVENT_CONCAT_(a, b)
// Registers `fn`, a void(World&, const E&), as a handler of E at start-up (namespace scope).
#define TANK_ON_EVENT(E, fn)                                                                       \
    static const ::platform::detail::EventHandlerRegistrar<E> TANK_EVENT_CONCAT(tankEventHandler_, \
                                                                                __LINE__)(fn)
