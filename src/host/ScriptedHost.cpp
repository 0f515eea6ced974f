/*
 * Plays the host's side of the conversation from code. The answer methods build the text of one
 * host message each and send it through reply(), some of them with deliberately broken content to
 * exercise the receiving side. setAuto instead registers rules, so that video, channel and operate
 * requests are answered as they come in. install() must have run before find() can return this
 * transport.
 */
#include "host/ScriptedHost.h"

#include "host/ClientIde.h"
#include "platform/core/World.h"
#include "platform/host/Base64.h"
#include "platform/host/Host.h"
#include "platform/host/ImageCodec.h"
#include "platform/log/Log.h"

#include <array>
#include <cstdint>

using platform::Log;

namespace {

// Bitwise CRC-32 as PNG chunks use it. The term 0u - (crc & 1u) is all ones when the lowest bit is
// set and zero otherwise, so the polynomial is applied without a branch.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes the highest byte first, as PNG stores numbers: 5000 (0x1388) becomes 00 00 13 88. The
// caller must make sure that four bytes exist from `at` on.
void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

} // namespace

ScriptedHost::ScriptedHost(platform::Host& host, std::string receiver)
    : ScriptedTransport(host, std::move(receiver)) {}

ScriptedHost& ScriptedHost::install(platform::World& world) {
    platform::Host& host = world.service<platform::Host>();
    auto owned = std::make_unique<ScriptedHost>(host);
    // Taken before the move: the host then owns the object, which itself stays where it is.
    ScriptedHost& ref = *owned;
    host.setTransport(std::move(owned));
    return ref;
}

ScriptedHost* ScriptedHost::find(platform::World& world) {
    platform::Host* host = world.findService<platform::Host>();
    return host ? host->transportAs<ScriptedHost>() : nullptr;
}

void ScriptedHost::videoSuccess(std::string info) { reply("callMsg", std::move(info)); }
void ScriptedHost::videoFail(std::string error) { reply("callFail", std::move(error)); }
void ScriptedHost::channel(std::string optionsText) {
    reply("callChannel", std::move(optionsText));
}
void ScriptedHost::channelOptions(const nlohmann::json& options) {
    // The replace handler puts a substitute character where a string holds invalid UTF-8; the
    // default handler would throw.
    channel(options.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void ScriptedHost::picture(int slot, std::string_view base64) {
    // Slot and data travel in one text: slot 2 with "AAAA" is sent as "2_QEL_AAAA".
    reply("callImgArr", std::to_string(slot) + "_QEL_" + std::string(base64));
}

void ScriptedHost::policyText(std::string text) { reply("callYSVal", std::move(text)); }
void ScriptedHost::operate(std::string type) { reply("callAcceptOperate", std::move(type)); }

// The object breaks off after a comma, so it cannot be parsed as JSON.
void ScriptedHost::malformedChannel() { channel(std::string(R"({"channelName": "oppo", )")); }
void ScriptedHost::badBase64Picture(int slot) { picture(slot, "@@ not base64 @@"); }

// The base64 itself is valid here, so decoding it succeeds and the failure comes at the picture
// step.
void ScriptedHost::nonImagePicture(int slot) {
    picture(slot, platform::Base64::encode(std::string_view("this is no picture file")));
}

void ScriptedHost::oversizedPicture(int slot) {
    // A real 1 x 1 PNG whose header is rewritten to announce 5000 x 5000 (CRC kept valid).
    const std::uint8_t red[4] = {255, 0, 0, 255};
    std::vector<std::uint8_t> png = platform::ImageCodec::encodePng(1, 1, red);
    // An 8-byte signature and a 4-byte length put the header chunk's type at 12; its 13 data bytes
    // start at 16 with width and height, and the CRC follows at 29.
    constexpr std::size_t kWidthAt = 16, kHeightAt = 20, kCrcAt = 29, kTypeAt = 12;
    if (png.size() < kCrcAt + 4) return;
    putBigEndian(png, kWidthAt, 5000);
    putBigEndian(png, kHeightAt, 5000);
    // Computed after both sizes are written, over the 17 bytes of type and data; a stale CRC could
    // get the file refused before its size is looked at.
    putBigEndian(png, kCrcAt, crc32(png.data() + kTypeAt, kCrcAt - kTypeAt));
    picture(slot, platform::Base64::encode(png));
}

std::string ScriptedHost::pngBase64(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // The cast comes first so that the product is computed in size_t, not int. Alpha is 200 as
    // well, giving a slightly transparent grey.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 200);
    return platform::Base64::encode(platform::ImageCodec::encodePng(width, height, rgba));
}

void ScriptedHost::hostCall(std::string method, std::optional<std::string> arg) {
    reply(std::move(method), std::move(arg));
}

void ScriptedHost::setAuto(VideoAnswer video, std::optional<nlohmann::json> options,
                           std::string operateType) {
    // Both video requests share this rule. For None it stays empty but is still passed to setRule.
    Rule videoRule;
    if (video == VideoAnswer::Success)
        videoRule = [this](std::string_view) { videoSuccess(); };
    else if (video == VideoAnswer::Fail)
        videoRule = [this](std::string_view) { videoFail(); };
    setRule(std::string(ClientIde::Video), videoRule);
    setRule(std::string(ClientIde::TestVideo), videoRule);

    // The options are turned into text once, here, and each channel request gets that same text.
    Rule channelRule;
    if (options)
        channelRule =
            [this, text = options->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)](
                std::string_view) { channel(text); };
    setRule(std::string(ClientIde::ChannelInfo), channelRule);

    Rule operateRule;
    if (operateType != "none" && !operateType.empty())
        operateRule = [this, operateType](std::string_view) { operate(operateType); };
    setRule(std::string(ClientIde::ReqOperate), operateRule);
}

// Checks all three arguments before applying any, so a refused call leaves the current rules as
// they were.
bool ScriptedHost::setAuto(std::string_view video, const nlohmann::json& options,
                           std::string_view operateType) {
    VideoAnswer answer = VideoAnswer::None;
    if (video == "success")
        answer = VideoAnswer::Success;
    else if (video == "fail")
        answer = VideoAnswer::Fail;
    else if (video != "none") {
        Log::error("hostauto: video '{}' is not success, fail or none", video);
        return false;
    }
    if (!options.is_null() && !options.is_object()) {
        Log::error("hostauto: channel must be a JSON object or null, not '{}'",
                   options.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        return false;
    }
    if (operateType != "none" && operateType != "Random props" && operateType != "Lucky bag rain") {
        Log::error("hostauto: operate '{}' is not none, Random props or Lucky bag rain",
                   operateType);
        return false;
    }
    // JSON null must become an empty optional; wrapped as a value it would make the channel rule
    // answer with the text "null".
    setAuto(answer, options.is_null() ? std::nullopt : std::optional<nlohmann::json>(options),
            std::string(operateType));
    return true;
}
