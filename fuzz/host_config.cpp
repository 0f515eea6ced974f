// The simulated host's channel-options file, and the receiver reading what the host serves.
#include "host/ClientIdeMessage.h"
#include "host/ScriptedHost.h"
#include "host/SimulatedHost.h"
#include "platform/core/JsonText.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "scratch_dir.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct Harness {
    ScratchDir dir;
    platform::World world;
    ScriptedHost& host = ScriptedHost::install(world);
    ClientIdeMessage& receiver = world.createEntity(std::string(ClientIdeMessage::kReceiverName))
                                     .addComponent<ClientIdeMessage>();
    Harness() { world.step(0.0f); }
};
Harness* harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::setQuiet(true);
    harness = new Harness;
    std::atexit([] { delete harness; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = harness->dir.write("channel.json", data, size);
    const SimulatedHost::Config config = SimulatedHost::Config::load(harness->dir.path(), file);
    if (!config.channelOptions.empty()) {
        // What the host serves is JSON that reads back, whatever bytes the file held.
        if (!platform::JsonText::parse(config.channelOptions).is_object()) std::abort();
        harness->host.hostCall("callChannel", config.channelOptions);
        harness->world.step(0.016f);
    }
    harness->host.clearCalls();
    platform::Log::drain();
    return 0;
}
