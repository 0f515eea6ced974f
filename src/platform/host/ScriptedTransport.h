#pragma once

#include "platform/host/HostTransport.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Host;

// A host for tests and headless runs: it records every command with its text, answers on
// cue (reply) and, through rules, answers commands as they arrive. Answers are queued on the
// Host and reach the receiver at the start of the next frame, as from a real host.
class ScriptedTransport : public HostTransport {
public:
    struct Call {
        std::string method;
        std::string text;
        friend bool operator==(const Call&, const Call&) = default;
    };
    // Runs after a command of its method was recorded; it may reply.
    using Rule = std::function<void(std::string_view text)>;

    ScriptedTransport(Host& host, std::string receiver);

    bool call(std::string_view method, std::string_view text) override;

    // Every command since the start (or the last clearCalls), oldest first.
    const std::vector<Call>& calls() const { return calls_; }
    // The commands since the previous drain (snapshots report these).
    std::vector<Call> drainCalls();
    void clearCalls();
    std::size_t count(std::string_view method) const;
    // The text of the latest command of that method, if any was sent.
    [[nodiscard]] std::optional<std::string> lastText(std::string_view method) const;

    // Host to game: a call of the receiver's method, delivered at the next frame start.
    void reply(std::string method, std::optional<std::string> text = std::nullopt);

    // The entity name the host addresses its answers to.
    const std::string& receiver() const { return receiver_; }
    void setReceiver(std::string receiver) { receiver_ = std::move(receiver); }

    // One rule per method; an empty rule removes it.
    void setRule(std::string method, Rule rule);
    void clearRules() { rules_.clear(); }

protected:
    Host& host() const { return host_; }

private:
    Host& host_;
    std::string receiver_;
    std::vector<Call> calls_;
    std::size_t drained_ = 0;
    std::map<std::string, Rule, std::less<>> rules_;
};

} // namespace platform
