#pragma once

#include "host/ClientIdeMessage.h"
#include "platform/host/ScriptedTransport.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Host;
class World;
} // namespace platform

// The host application of tests and headless runs, speaking the game's host vocabulary. It
// records every command (calls(), drainCalls()), answers on cue, and, once set with setAuto,
// answers videos, channel requests and operate requests as they are sent. Every answer
// reaches the receiver at the start of the next frame.
//
// The faults of real hosts are cue sequences: videoSuccess twice (a second success),
// videoSuccess then videoFail (a failure after a success), any cue with nothing parked, any
// cue after a scene load; the data faults have their own cues below.
class ScriptedHost : public platform::ScriptedTransport {
public:
    enum class VideoAnswer { None, Success, Fail };

    explicit ScriptedHost(platform::Host& host,
                          std::string receiver = std::string(ClientIdeMessage::kReceiverName));

    // Makes a scripted host the world's host and returns it.
    static ScriptedHost& install(platform::World& world);
    // The world's host if it is a scripted one.
    static ScriptedHost* find(platform::World& world);

    // Answers on cue.
    void videoSuccess(std::string info = "success");    // callMsg
    void videoFail(std::string error = "fail");         // callFail
    void channel(std::string optionsText);              // callChannel; "" means the defaults
    void channelOptions(const nlohmann::json& options); // callChannel with that object
    // callImgArr: the slot, "_QEL_", then base64 of a picture file (empty: the built-in one).
    void picture(int slot, std::string_view base64 = {});
    void policyText(std::string text); // callYSVal
    void operate(std::string type);    // callAcceptOperate

    // Data faults.
    void malformedChannel();         // text that is no JSON
    void badBase64Picture(int slot); // picture text outside the base64 alphabet
    void nonImagePicture(int slot);  // valid base64 of bytes that are no picture
    void oversizedPicture(int slot); // a PNG header announcing 5000 x 5000 pixels

    // A session's `host` line: the host calls that receiver method.
    void hostCall(std::string method, std::optional<std::string> arg = std::nullopt);
    // A session's `hostauto` line: how commands are answered from now on. A channel of
    // nullopt leaves channel requests unanswered.
    void setAuto(VideoAnswer video, std::optional<nlohmann::json> options, std::string type);
    // The same from the session's words ("success"/"fail"/"none", a JSON object or null,
    // "none"/"Random props"/"Lucky bag rain"); false (logged, nothing changed) on others.
    bool setAuto(std::string_view video, const nlohmann::json& options, std::string_view type);

    // A PNG file of the given size in one colour, as base64 (tests' pictures).
    static std::string pngBase64(int width, int height);
};
