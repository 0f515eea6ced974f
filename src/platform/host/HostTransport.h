#pragma once

#include <string_view>

namespace platform {

// The far side of the host bridge: the application that wraps the game (on a phone, the
// Android activity; here a scripted or simulated stand-in). Commands go out through call();
// answers come back through Host::send() as receiver calls by entity and method name.
class HostTransport {
public:
    virtual ~HostTransport() = default;
    // Called on the main thread; the host returns no value. False when the host has no
    // method of that name, so the caller can report it.
    virtual bool call(std::string_view method, std::string_view text) = 0;
};

} // namespace platform
