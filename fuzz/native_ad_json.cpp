// The host's native-ad JSON: mapped onto the records and shown in both shipped ad views.
#include "host/ADCanvasIconInfo.h"
#include "host/ADCanvasInfo.h"
#include "host/ClientIdeMessage.h"
#include "host/QELNaviteAdData.h"
#include "host/ScriptedHost.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/net/PictureDownloads.h"
#include "platform/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Harness {
    platform::World world;
    ScriptedHost& host = ScriptedHost::install(world);
    ClientIdeMessage& receiver = world.createEntity(std::string(ClientIdeMessage::kReceiverName))
                                     .addComponent<ClientIdeMessage>();
    Harness() {
        world.resources().setRoot(TANK_FUZZ_RESOURCES);
        // Addresses in fuzzed records must never reach a network or the file system.
        platform::PictureDownloads::Limits limits;
        limits.offline = true;
        world.service<platform::PictureDownloads>().setLimits(limits);
        world.instantiate("Prefabs/Ads/ADCanvas");
        world.instantiate("Prefabs/Ads/ADIconCanvas");
        world.step(0.0f);
    }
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
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto record = QELNaviteAdData::FromJson(text)) {
        // What a record writes maps back to the same record.
        const nlohmann::json written = record->ToJson();
        const auto again = QELNaviteAdData::FromJson(written.dump());
        if (!again || again->ToJson() != written) std::abort();
    }
    harness->host.hostCall("callNaviteData", text);
    harness->host.hostCall("callIconNaviteData", text);
    harness->world.step(0.016f);
    harness->world.step(0.016f); // the pictures' answers
    harness->host.hostCall("hideNavite");
    harness->host.hostCall("hideIconNavite");
    harness->world.step(0.016f);
    harness->host.clearCalls();
    platform::Log::drain();
    return 0;
}
