#pragma once

#include "host/ClientIdeMessage.h"
#include "platform/host/HostTransport.h"
#include "platform/ui/Rect.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Host;
}

// The host application of the desktop build, answering the game's commands the way the
// phone's host must:
// - a rewarded video ("ADShowVideo", "TestADShowVideo") is a short full-screen "video" with
//   a countdown; watched to the end it answers callMsg, closed early callFail;
// - channel options ("onChannelInfo") answer with the configured JSON, one per request;
// - a slot picture ("CustomizeImg" n) answers with the file "Slot<n>.png" (or .jpg) of the
//   host folder, or with no picture so the game shows its own;
// - the policy text ("YinSiZhengCeVal") comes from "Policy.txt" in the host folder, and
//   "YinSiZhengCe" shows it;
// - an operate request ("onReqOperate") is answered with an operate offer at the configured
//   chance;
// - native ads come from "NativeAds.json" in the host folder: a native-ad request
//   ("ADShowNative", "TestADShowNative") whose code the file lists is answered with its next
//   advertisement (callNaviteData), one whose code it lists under "hide" (going home, back
//   into the battle: the dialog the card came with is gone) with hideNavite, an icon request
//   ("showIconNavtive") with its icon advertisement (callIconNaviteData), "ADHideNative" with
//   hideNavite; picture addresses that are plain file names are pictures of the host folder; the
//   game's reports
//   ("reportAdShow", "icon_reportAdClick", ...) are the host's bookkeeping, which a real host
//   never shows: they are logged, and show as toasts only with `showReports`;
// - alerts and toasts show as toasts, logout shows one, quit asks the program to end;
// - every other command is logged.
// Answers go to the receiver entity and arrive at the start of the next frame. The overlay
// it describes (video, policy, toasts) is drawn by the desktop front end over the game;
// while the video or the policy is up it takes the pointer. Times are real seconds.
class SimulatedHost : public platform::HostTransport {
public:
    struct Config {
        std::filesystem::path folder; // pictures and the policy text
        std::string channelOptions;   // callChannel's text; empty for the game's defaults
        float videoSeconds = 5.0f;
        float operateChance = 0.3f; // of answering an operate request with an offer
        float toastSeconds = 2.5f;
        bool showReports = false; // the game's ad reports as toasts too (a developer switch)
        // No offer by chance before this many real seconds of the run (a first launch: the
        // player meets the menu first).
        float quietSeconds = 0.0f;
        std::optional<std::uint32_t> seed; // of its own generator (offers, offer kinds)
        // From NativeAds.json: the native-ad codes answered, the records (JSON texts, picture
        // file names already made file addresses) and the icon record (empty: none).
        std::vector<std::string> nativeCodes;
        std::vector<std::string> hideCodes; // native-ad codes that take the card down
        std::vector<std::string> nativeAds;
        std::string iconAd;

        // The host folder and a channel-options file (JSON object, the keys of the
        // callChannel answer). A file that is missing or no JSON object is logged and the
        // game's defaults are answered.
        static Config load(const std::filesystem::path& folder,
                           const std::filesystem::path& channelFile);
        // Reads <folder>/NativeAds.json into the native-ad fields; a missing file offers
        // none, a faulty one is logged and offers none.
        void loadNativeAds();
    };
    struct Video {
        std::string reason;
        float remaining = 0.0f;
        float total = 0.0f;
    };
    struct Toast {
        std::string text;
        float remaining = 0.0f;
    };
    // Where the overlay's parts go on a screen of the given size (pixels, origin lower left).
    struct Layout {
        platform::Rect screen;
        platform::Rect panel;       // the policy's panel
        platform::Rect closeButton; // of the video or the policy
        platform::Rect progress;    // the video's progress bar
    };

    SimulatedHost(platform::Host& host, Config config,
                  std::string receiver = std::string(ClientIdeMessage::kReceiverName));

    bool call(std::string_view method, std::string_view text) override;

    // Moves the countdown and the toasts on.
    void update(float realDelta);

    // The player's side of the overlay.
    bool blocksInput() const { return video_.has_value() || policy_.has_value(); }
    // A press at a screen point: true when the overlay took it.
    bool pointerDown(glm::vec2 point, glm::vec2 screen);
    // Escape: closes the video (a failure) or the policy; true when something closed.
    bool back();
    void closeVideo();
    void closePolicy();

    static Layout layout(glm::vec2 screen);
    const std::optional<Video>& video() const { return video_; }
    const std::optional<std::string>& policy() const { return policy_; }
    const std::vector<Toast>& toasts() const { return toasts_; }
    // Random offers wait until the run is this many real seconds old.
    void setQuietSeconds(float seconds) { config_.quietSeconds = seconds; }
    // A toast from the program itself (not from the game), such as a store that runs in memory.
    void notice(std::string text) { toast(std::move(text)); }
    bool quitRequested() const { return quit_; }

    // A session's `host` line: the host calls that receiver method.
    void hostCall(std::string method, std::optional<std::string> arg);
    // A session's `hostauto` line: "success"/"fail" answer videos at once ("none" shows the
    // overlay again), a channel object answers channel requests (null leaves them
    // unanswered), an operate kind is always offered ("none" never). False, logged, for
    // other words.
    bool setAuto(std::string_view video, const nlohmann::json& channel, std::string_view operate);

    const Config& config() const { return config_; }
    // The policy text, "-1" when there is none (the game then keeps what it shows).
    std::string policyText() const;
    // The picture answer for a slot: "<n>_QEL_" then base64 of the slot's file, if any.
    std::string pictureAnswer(std::string_view slot) const;

    static constexpr const char* kLuckyBagRain = "Lucky bag rain";
    static constexpr const char* kRandomProps = "Random props";

private:
    void answer(std::string method, std::optional<std::string> text);
    void toast(std::string text);

    platform::Host& host_;
    Config config_;
    std::string receiver_;
    std::mt19937 random_;
    std::optional<Video> video_;
    std::optional<std::string> policy_;
    std::vector<Toast> toasts_;
    double realTime_ = 0.0; // real seconds the host has been updated for
    bool quit_ = false;
    // Session overrides.
    std::string autoVideo_ = "none";
    std::optional<std::optional<std::string>> autoChannel_; // set: answer this (or nothing)
    std::string autoOperate_;                               // empty: by chance
    std::size_t nextNativeAd_ = 0;
};
