#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A list of listeners called in the order they were added (a button's click, a slider's
// value change). Listeners may add or clear listeners while it runs; changes apply from the
// next invoke.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void addListener(Listener fn) {
        if (fn) listeners_.push_back(std::move(fn));
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) const {
        if (listeners_.empty()) return;
        const std::vector<Listener> calling = listeners_;
        for (const Listener& fn : calling) fn(args...);
    }

private:
    std::vector<Listener> listeners_;
};

} // namespace platform
