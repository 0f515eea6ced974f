// The host's native-ad JSON: mapped onto the records and shown in both shipped ad views.
#include "host/ADCanvasIconInfo.h"
#include "host/ADCanvasInfo.h"
#include "host/ClientIdeMessage.h"
#include "host/QELNaviteAdData.h"
#include "host/ScriptedHost.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"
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

void run(const std::string& text);

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::setQuiet(true);
    harness = new Harness;
    // One icon ad first: the engine's registries that a show makes on first use (the tweens')
    // then exist before the exit handler, so they outlive the harness it deletes.
    run(R"({"code": 200, "adList": [{"adId": "w", "creativeType": 2, "imgUrlList": ["x"]}],
            "icon": {"type": 2}})");
    std::atexit([] { delete harness; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

namespace {

void run(const std::string& text) {
    if (const auto record = QELNaviteAdData::FromJson(text)) {
        // What a record writes maps back to the same record.
        const nlohmann::json written = record->ToJson();
        const auto again = QELNaviteAdData::FromJson(written.dump());
        if (!again || again->ToJson() != written) std::abort();
        // The log line stays cut however large the record.
        if (record->ToLogText().size() > platform::LogText::kShortBytes + 3) std::abort();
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
}

} // namespace
