/*
 * Records each command in arrival order, then runs the rule registered for its method, if there is
 * one. Replies go through the host's queue, so a rule that answers does not call the receiver from
 * inside the command.
 */
#include "platform/host/ScriptedTransport.h"

#include "platform/host/Host.h"

#include <algorithm>

namespace platform {

ScriptedTransport::ScriptedTransport(Host& host, std::string receiver)
    : host_(host), receiver_(std::move(receiver)) {}

bool ScriptedTransport::call(std::string_view method, std::string_view text) {
    // Recorded before the rule runs, so a rule that looks at the calls finds its own command
    // there.
    calls_.push_back({std::string(method), std::string(text)});
    if (auto it = rules_.find(method); it != rules_.end()) {
        const Rule rule = it->second; // a rule may replace itself
        rule(text);
    }
    return true;
}

std::vector<ScriptedTransport::Call> ScriptedTransport::drainCalls() {
    // With five calls recorded and drained_ at 3, this returns the last two and moves drained_ to
    // 5.
    std::vector<Call> out(calls_.begin() + static_cast<std::ptrdiff_t>(drained_), calls_.end());
    drained_ = calls_.size();
    return out;
}

void ScriptedTransport::clearCalls() {
    calls_.clear();
    // A stale index would point past the end of the emptied list at the next drain.
    drained_ = 0;
}

std::size_t ScriptedTransport::count(std::string_view method) const {
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

std::optional<std::string> ScriptedTransport::lastText(std::string_view method) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->method == method) return it->text;
    return std::nullopt;
}

void ScriptedTransport::reply(std::string method, std::optional<std::string> text) {
    host_.send(receiver_, std::move(method), std::move(text));
}

void ScriptedTransport::setRule(std::string method, Rule rule) {
    if (rule)
        rules_[std::move(method)] = std::move(rule);
    else
        rules_.erase(method);
}

} // namespace platform
