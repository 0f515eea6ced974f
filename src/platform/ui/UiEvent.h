#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A list of listeners called in the order they were added (a button's click, a slider's
// value change). Listeners may add or clear listeners while it runs; changes apply from the
// next invoke.
//
// A listener is bound to an owner, normally the component whose state it captures: from the
// moment the owner is asked to be destroyed the listener is skipped and later dropped, so a
// listener of a destroyed panel never runs, even when its button outlives the panel or the
// panel dies inside the same invoke. Only a listener that captures no engine object may go
// without an owner.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void addListener(const Object& owner, Listener fn) {
        add(RefBase(owner.id()), true, std::move(fn));
    }
    // For listeners that capture no engine object (tools, tests).
    void addListener(Listener fn) { add(RefBase(), false, std::move(fn)); }

    void removeListeners(const Object& owner) {
        std::erase_if(listeners_,
                      [&](const Entry& e) { return e.owned && e.owner.id() == owner.id(); });
    }
    void removeAllListeners() { listeners_.clear(); }
    // Listeners whose owner is still alive.
    std::size_t listenerCount() const {
        return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                      [](const Entry& e) { return e.alive(); }));
    }

    void invoke(Args... args) const {
        if (listeners_.empty()) return;
        bool dead = false;
        const std::vector<Entry> calling = listeners_;
        for (const Entry& e : calling) {
            // Checked before each call: an earlier listener may have destroyed this owner.
            if (!e.alive()) {
                dead = true;
                continue;
            }
            e.fn(args...);
        }
        if (dead) std::erase_if(listeners_, [](const Entry& e) { return !e.alive(); });
    }

private:
    struct Entry {
        Listener fn;
        RefBase owner;
        bool owned = false;
        bool alive() const { return !owned || static_cast<bool>(owner); }
    };

    void add(RefBase owner, bool owned, Listener fn) {
        if (!fn) return;
        if (owned && !owner) return; // an owner already gone would never let it run
        std::erase_if(listeners_, [](const Entry& e) { return !e.alive(); });
        listeners_.push_back({std::move(fn), owner, owned});
    }

    // Mutable so that invoke, which callers reach through const handlers, can drop the dead.
    mutable std::vector<Entry> listeners_;
};

} // namespace platform
