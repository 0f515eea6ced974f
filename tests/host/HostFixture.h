#pragma once

#include "host/AdShow.h"
#include "host/ClientIdeMessage.h"
#include "host/ScriptedHost.h"
#include "language/LanguageManager.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace hosttest {

// Fresh process-wide records before and after each test.
struct StaticsReset {
    StaticsReset() { reset(); }
    ~StaticsReset() { reset(); }
    static void reset() {
        ClientIdeMessage::ResetStatics();
        LanguageManager::ResetStatics();
        AdShow::ResetStatics();
        platform::Log::drain();
    }
};

// A world with a scripted host and the receiver entity the host addresses.
class HostFixture : public ::testing::Test {
protected:
    using Calls = std::vector<platform::ScriptedTransport::Call>;

    // Runs one frame, which delivers the answers queued so far.
    void frame() { world.step(0.016f); }
    // The commands sent since the last call.
    Calls sent() { return host.drainCalls(); }

    StaticsReset statics; // first: resets before the receiver is made
    platform::World world;
    ScriptedHost& host = ScriptedHost::install(world);
    ClientIdeMessage& receiver = world.createEntity(std::string(ClientIdeMessage::kReceiverName))
                                     .addComponent<ClientIdeMessage>();
};

} // namespace hosttest
