#include "host/ClientIdeSystem.h"

#include "host/ClientIde.h"
#include "host/ClientIdeMessage.h"
#include "host/HostContract.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/log/Log.h"

using platform::Log;

namespace {

// The receiver that parks callbacks; logged when the scenes lack one.
ClientIdeMessage* receiver(std::string_view name) {
    // A null result skips only the parking. The callers still send their command, so the host may
    // act on it although its answer finds no callback.
    ClientIdeMessage* r = ClientIdeMessage::Instance.get();
    if (!r)
        Log::error("no ClientIdeMessage receiver exists; the answer to '{}' will be lost", name);
    return r;
}

} // namespace

// The prefixed name is a different host method: withTest("ADShowVideo", true) gives
// "TestADShowVideo", which IS_HOST_CLIENT has to recognise beside the plain name.
std::string ClientIdeSystem::withTest(std::string_view name, bool test) {
    return test ? "Test" + std::string(name) : std::string(name);
}

void ClientIdeSystem::ClientCell(std::string_view name, std::string_view parameter) {
    platform::World* world = platform::World::current();
    if (!world) {
        Log::error("host command '{}' not sent: no world is running", name);
        return;
    }
    // Sent all the same: the host may know it, but host developers were never told of it.
    if (!HostContract::command(name))
        Log::error("host command '{}' is not in the host contract (docs/host-contract.md)", name);
    if (!world->service<platform::Host>().call(name, parameter))
        Log::error("the host has no method '{}' (parameter '{}')", name, parameter);
}

void ClientIdeSystem::IS_HOST_CLIENT(std::string_view name, std::string_view parameter,
                                     BoolCallback callback, const platform::Object* owner) {
    Log::info("IS_HOST_CLIENT {} '{}'", name, parameter);
    // Only the two video names touch the slot, so other commands sent through this function leave
    // a waiting video callback alone. A video command without a callback also replaces the slot,
    // and its answer then runs nothing.
    if (name == ClientIde::Video || name == ClientIde::TestVideo) {
        if (ClientIdeMessage* r = receiver(name)) {
            if (r->Action) Log::debug("{}: the parked video callback is replaced", name);
            r->Action = HostCallback<bool>(std::move(callback), owner);
        }
    }
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_HOST_CLIENT_IMG(std::string_view name, std::string_view parameter,
                                         PictureCallback callback, const platform::Object* owner) {
    Log::info("IS_HOST_CLIENT_IMG {} '{}'", name, parameter);
    // An entry is added even for an empty callback, so the queue gains one entry per command and
    // keeps the order in which they were sent.
    if (ClientIdeMessage* r = receiver(name)) r->ActionIMG.emplace_back(std::move(callback), owner);
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_HOST_CLIENT_CHANNEL(std::string_view name, std::string_view parameter,
                                             ChannelCallback callback,
                                             const platform::Object* owner) {
    Log::info("IS_HOST_CLIENT_CHANNEL {} '{}'", name, parameter);
    // Channel requests have a queue of their own, so picture requests in between do not shift
    // their order.
    if (ClientIdeMessage* r = receiver(name)) r->ActionCh.emplace_back(std::move(callback), owner);
    ClientCell(name, parameter);
}

void ClientIdeSystem::Is_HOST_RPK_YSVAL(std::string_view name, TextCallback callback,
                                        const platform::Object* owner) {
    Log::info("Is_HOST_RPK_YSVAL {}", name);
    // One slot: a second request before the first answer replaces the waiting callback, without
    // the debug line the video slot writes.
    if (ClientIdeMessage* r = receiver(name))
        r->ActionString = HostCallback<const std::string&>(std::move(callback), owner);
    ClientCell(name, "");
}

void ClientIdeSystem::IS_HOST_AB_PATH(std::string_view name, std::string_view parameter,
                                      TextListCallback callback, const platform::Object* owner) {
    Log::info("IS_HOST_AB_PATH {} '{}'", name, parameter);
    if (ClientIdeMessage* r = receiver(name))
        r->ActionAb = HostCallback<const std::vector<std::string>&>(std::move(callback), owner);
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_AUDIO_CLIENT(int name, std::string_view str, bool open, float openTime,
                                      float duration) {
    // The check for a negative number must come before the cast to size_t below, which would turn
    // -1 into a huge index.
    if (name < 0 || name >= static_cast<int>(ClientIde::AudioNames.size())) {
        Log::error("audio command {} is not supported (0 to 8)", name);
        return;
    }
    // For example "bgm", true, 0.5 and 1.5 give "bgm_true_0.5_1.5".
    const std::string parameter =
        fmt::format("{}_{}_{}_{}", str, open ? "true" : "false", openTime, duration);
    const std::string_view method = ClientIde::AudioNames[static_cast<std::size_t>(name)];
    Log::info("IS_AUDIO_CLIENT {} '{}'", method, parameter);
    ClientCell(method, parameter);
}

void ClientIdeSystem::Control(std::string_view name) { IS_HOST_CLIENT(name, "", {}); }

void ClientIdeSystem::Control(std::string_view name, std::string_view parameter) {
    IS_HOST_CLIENT(name, parameter, {});
}

void ClientIdeSystem::Control(std::string_view name, int index) {
    IS_HOST_CLIENT(name, std::to_string(index), {});
}

void ClientIdeSystem::Control(std::string_view name, std::string_view parameter,
                              BoolCallback callback, const platform::Object* owner) {
    IS_HOST_CLIENT(name, parameter, std::move(callback), owner);
}

// The callback's parameter type picks the route: a lambda converts to a std::function only if it
// can be called with that type. A generic lambda would fit several of these overloads and be
// ambiguous.
void ClientIdeSystem::Control(std::string_view name, TextCallback callback,
                              const platform::Object* owner) {
    Is_HOST_RPK_YSVAL(name, std::move(callback), owner);
}

void ClientIdeSystem::Control(std::string_view name, TextListCallback callback,
                              const platform::Object* owner) {
    IS_HOST_AB_PATH(name, "", std::move(callback), owner);
}

void ClientIdeSystem::Control(std::string_view name, std::string_view parameter,
                              PictureCallback callback, const platform::Object* owner) {
    IS_HOST_CLIENT_IMG(name, parameter, std::move(callback), owner);
}

void ClientIdeSystem::Control(std::string_view name, int parameter, PictureCallback callback,
                              const platform::Object* owner) {
    IS_HOST_CLIENT_IMG(name, std::to_string(parameter), std::move(callback), owner);
}

void ClientIdeSystem::Control(std::string_view name, ChannelCallback callback,
                              const platform::Object* owner) {
    IS_HOST_CLIENT_CHANNEL(name, "", std::move(callback), owner);
}

void ClientIdeSystem::Control(std::string_view name, std::string_view parameter,
                              ChannelCallback callback, const platform::Object* owner) {
    IS_HOST_CLIENT_CHANNEL(name, parameter, std::move(callback), owner);
}

void ClientIdeSystem::Control(int name, std::string_view res) {
    IS_AUDIO_CLIENT(name, res, true, 0.0f, 0.0f);
}

// The empty first field still gets its separator, so the parameter starts with "_true_".
void ClientIdeSystem::Control(int name) { IS_AUDIO_CLIENT(name, "", true, 0.0f, 0.0f); }
