// The host's calls of the message receiver: the first byte picks the method, the rest is the
// text. Requests of every kind are kept parked so each answer has something to serve.
#include "host/ClientIdeMessage.h"
#include "host/ClientIdeSystem.h"
#include "host/ScriptedHost.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 17> kMethods = {
    "callMsg",    "callFail",       "callChannel",       "callImgArr",     "callYSVal",
    "callAbPath", "abMask",         "callAcceptOperate", "callNaviteData", "callIconNaviteData",
    "hideNavite", "hideIconNavite", "IconSetActive",     "callSHowPP",     "AdjustCanvasScalers",
    "onReady",    "unknownMethod"};

struct Harness {
    platform::World world;
    ScriptedHost& host = ScriptedHost::install(world);
    ClientIdeMessage& receiver = world.createEntity(std::string(ClientIdeMessage::kReceiverName))
                                     .addComponent<ClientIdeMessage>();
    Harness() {
        receiver.customizeImgArr.push_back(
            platform::Sprite::fromPixels(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4}));
        receiver.customizeImgArr.push_back(nullptr); // a slot whose file was missing
        world.step(0.0f);
    }

    void parkRequests() {
        if (!receiver.Action) ClientIdeSystem::Control("ADShowVideo", "Coins", true, [](bool) {});
        if (receiver.ActionIMG.empty())
            ClientIdeSystem::Control("CustomizeImg", 1, [](platform::SpritePtr p) {
                if (p && !p->texture()) std::abort();
            });
        if (receiver.ActionCh.empty())
            ClientIdeSystem::Control("onChannelInfo", [](const ChannelObj& o) {
                if (static_cast<int>(o.initChannel) < 0 || static_cast<int>(o.initChannel) > 26)
                    std::abort();
            });
        if (!receiver.ActionString)
            ClientIdeSystem::Control("YinSiZhengCeVal", [](const std::string&) {});
        if (!receiver.ActionAb)
            ClientIdeSystem::Control("onAbPath", [](const std::vector<std::string>&) {});
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness* harness = new Harness; // one receiver for the whole run, as in the game
    if (size == 0) return 0;
    const std::string_view method = kMethods[data[0] % kMethods.size()];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    harness->parkRequests();
    // An odd selector byte sends the call without a text, as the host may.
    harness->host.hostCall(std::string(method),
                           (data[0] / kMethods.size()) % 2 ? std::nullopt : std::optional(text));
    harness->world.step(0.016f);
    ClientIdeMessage::StringToBoolList(text, '_');
    harness->host.clearCalls();
    platform::Log::drain();
    return 0;
}
