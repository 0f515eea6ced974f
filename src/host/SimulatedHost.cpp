#include "host/SimulatedHost.h"

#include "host/ClientIde.h"
#include "platform/core/JsonText.h"
#include "platform/host/Base64.h"
#include "platform/host/Host.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

using platform::Log;

namespace {

// Binary mode keeps picture bytes unchanged on platforms that translate line ends. An empty file
// gives an empty string, so nullopt means that the file could not be opened.
std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The native-ad views' reports, with or without the icon view's prefix.
bool isAdReport(std::string_view method) {
    // The view is a by-value copy, so dropping the prefix leaves the caller's name whole:
    // "icon_reportAdClick" is compared as "reportAdClick", yet the toast still shows the full
    // name.
    if (method.starts_with("icon_")) method.remove_prefix(5);
    return method == "reportAdShow" || method == "reportAdClick" || method == "startDownload" ||
           method == "reportAdclose";
}

} // namespace

SimulatedHost::Config SimulatedHost::Config::load(const std::filesystem::path& folder,
                                                  const std::filesystem::path& channelFile) {
    Config c;
    c.folder = folder;
    // Runs after folder is set, which it reads, and before the channel file is looked at, so the
    // early returns below still carry the native ads.
    c.loadNativeAds();
    if (channelFile.empty()) return c;
    const auto text = readFile(channelFile);
    if (!text) {
        Log::error("host config {}: cannot be read; channel requests get the game's defaults",
                   channelFile.string());
        return c;
    }
    // This preset reason is there for text that parses but holds something else, such as an array.
    std::string why = "not a JSON object";
    const auto j = platform::JsonText::parse(*text, true, &why);
    if (!j.is_object()) {
        Log::error("host config {}: {}; channel requests get the game's defaults",
                   channelFile.string(), why);
        return c;
    }
    // Indent -1 writes the object on one line. The replace handler puts U+FFFD in place of invalid
    // UTF-8, where the default handler would throw.
    c.channelOptions = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return c;
}

void SimulatedHost::Config::loadNativeAds() {
    const std::filesystem::path file = folder / "NativeAds.json";
    const auto text = readFile(file);
    if (!text) return;
    std::string why = "not a JSON object";
    const auto j = platform::JsonText::parse(*text, true, &why);
    if (!j.is_object()) {
        Log::error("host native ads {}: {}; no native ads are offered", file.string(), why);
        return;
    }
    // A bare file name is a picture of the host folder; addresses pass as they are.
    auto localise = [&](nlohmann::json& value) {
        if (!value.is_string()) return;
        const std::string name = value.get<std::string>();
        if (name.empty() || name.find("://") != std::string::npos) return;
        const std::filesystem::path local = std::filesystem::absolute(folder / name);
        value = "file://" + local.lexically_normal().string();
    };
    auto record = [&](nlohmann::json ad) {
        if (ad.contains("adList") && ad["adList"].is_array())
            for (auto& item : ad["adList"]) {
                if (!item.is_object()) continue;
                if (item.contains("icon")) localise(item["icon"]);
                if (item.contains("imgUrlList") && item["imgUrlList"].is_array())
                    for (auto& url : item["imgUrlList"]) localise(url);
            }
        return ad.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    auto codes = [&](const char* key, std::vector<std::string>& out) {
        if (const auto it = j.find(key); it != j.end() && it->is_array())
            for (const auto& code : *it)
                if (code.is_string()) out.push_back(code.get<std::string>());
    };
    codes("codes", nativeCodes);
    codes("hide", hideCodes);
    if (const auto it = j.find("ads"); it != j.end() && it->is_array())
        for (const auto& ad : *it)
            if (ad.is_object()) nativeAds.push_back(record(ad));
    if (const auto it = j.find("icon"); it != j.end() && it->is_object()) iconAd = record(*it);
}

// The generator is seeded from config_, not from the parameter, which has been moved from by then.
// This relies on config_ being declared before random_. A fixed seed makes the operate offers
// repeatable.
SimulatedHost::SimulatedHost(platform::Host& host, Config config, std::string receiver)
    : host_(host), config_(std::move(config)), receiver_(std::move(receiver)),
      random_(config_.seed ? *config_.seed : std::random_device{}()) {
    toasts_.reserve(8);
}

// Shared by the automatic replies, the overlay's results and hostCall(), so they all go to the
// same receiver. A text of nullopt is a call without an argument, as for hideNavite.
void SimulatedHost::answer(std::string method, std::optional<std::string> text) {
    host_.send(receiver_, std::move(method), std::move(text));
}

void SimulatedHost::toast(std::string text) {
    Log::info("host toast: {}", text);
    // At most four toasts are kept: a fifth pushes out the oldest, which sits at the front, even
    // if its time is not up.
    if (toasts_.size() >= 4) toasts_.erase(toasts_.begin());
    toasts_.push_back({std::move(text), config_.toastSeconds});
}

std::string SimulatedHost::policyText() const {
    const auto text = readFile(config_.folder / "Policy.txt");
    if (!text) {
        Log::warn("host: no policy text at {}", (config_.folder / "Policy.txt").string());
        return "-1";
    }
    return *text;
}

std::string SimulatedHost::pictureAnswer(std::string_view slot) const {
    std::string out = std::string(slot) + "_QEL_";
    // The order decides when a slot has several files. For slot "3" with Slot3.jpg and Slot3.jpeg,
    // the .png attempt fails, the .jpg is sent and the .jpeg is never opened.
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        const auto file = config_.folder / ("Slot" + std::string(slot) + ext);
        if (const auto bytes = readFile(file)) {
            Log::info("host: picture for slot {} from {}", slot, file.string());
            return out + platform::Base64::encode(std::string_view(*bytes));
        }
    }
    return out; // no picture: the game shows its built-in one
}

bool SimulatedHost::call(std::string_view method, std::string_view text) {
    Log::debug("host: {} '{}'", method, text);
    if (method == ClientIde::Video || method == ClientIde::TestVideo) {
        if (autoVideo_ == "success") {
            answer("callMsg", "success");
        } else if (autoVideo_ == "fail") {
            answer("callFail", "fail");
        } else {
            // A second request takes over the screen, as the game's callback slot does.
            video_ = Video{std::string(text), config_.videoSeconds, config_.videoSeconds};
            if (config_.videoSeconds <= 0.0f) update(0.0f);
        }
    } else if (method == ClientIde::ChannelInfo) {
        if (!autoChannel_)
            answer("callChannel", config_.channelOptions);
        else if (*autoChannel_)
            answer("callChannel", **autoChannel_);
    } else if (method == ClientIde::Img) {
        answer("callImgArr", pictureAnswer(text));
    } else if (method == ClientIde::YsclVal) {
        answer("callYSVal", policyText());
    } else if (method == ClientIde::Yscl) {
        const std::string p = policyText();
        policy_ = p == "-1" ? std::string("(no policy text)") : p;
    } else if (method == ClientIde::ReqOperate) {
        std::string offer;
        if (!autoOperate_.empty()) {
            if (autoOperate_ != "none") offer = autoOperate_;
        } else if (realTime_ < config_.quietSeconds) {
            Log::info("host: operate request {} left unanswered ({:.0f} s into a first launch)",
                      text, realTime_);
        } else if (std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) <
                   config_.operateChance) {
            offer =
                std::uniform_int_distribution<int>(0, 1)(random_) ? kLuckyBagRain : kRandomProps;
        }
        if (!offer.empty()) {
            Log::info("host: operate request {} answered with '{}'", text, offer);
            answer("callAcceptOperate", offer);
        }
    } else if (method == ClientIde::Native || method == ClientIde::TestNative) {
        const auto listed = [&](const std::vector<std::string>& codes) {
            return std::find(codes.begin(), codes.end(), text) != codes.end();
        };
        if (!config_.nativeAds.empty() && listed(config_.nativeCodes)) {
            answer("callNaviteData", config_.nativeAds[nextNativeAd_ % config_.nativeAds.size()]);
            ++nextNativeAd_;
        } else if (listed(config_.hideCodes)) {
            answer("hideNavite", std::nullopt);
        }
    } else if (method == ClientIde::iconNative) {
        if (!config_.iconAd.empty()) answer("callIconNaviteData", config_.iconAd);
    } else if (method == ClientIde::HideNative) {
        answer("hideNavite", std::nullopt);
    } else if (isAdReport(method)) {
        if (config_.showReports)
            toast("广告 / Ad: " + std::string(method) + " " + std::string(text));
        else
            Log::info("host: ad report {} '{}'", method, text);
    } else if (method == ClientIde::Alert || method == ClientIde::Toast) {
        toast(std::string(text));
    } else if (method == ClientIde::Quit) {
        Log::info("host: the game asks to quit");
        quit_ = true;
    } else if (method == ClientIde::Logout) {
        toast("已退出登录 / Logged out");
    } else {
        Log::info("host: {} '{}'", method, text);
    }
    return true;
}

void SimulatedHost::update(float realDelta) {
    realTime_ += realDelta;
    if (video_) {
        video_->remaining -= realDelta;
        if (video_->remaining <= 0.0f) {
            Log::info("host: video '{}' watched to the end", video_->reason);
            video_.reset();
            answer("callMsg", "success");
        }
    }
    for (Toast& t : toasts_) t.remaining -= realDelta;
    std::erase_if(toasts_, [](const Toast& t) { return t.remaining <= 0.0f; });
}

void SimulatedHost::closeVideo() {
    // Without this test, a call with no video up would send the game a callFail it had not earned.
    if (!video_) return;
    Log::info("host: video '{}' closed after {:.1f} s", video_->reason,
              video_->total - video_->remaining);
    // The time watched is total minus remaining: a 5 s video with 3.2 s left was closed after 1.8
    // s.
    video_.reset();
    answer("callFail", "closed");
}

void SimulatedHost::closePolicy() { policy_.reset(); }

bool SimulatedHost::back() {
    // Both overlays can be up together. The video goes first, so a second press is needed to close
    // the policy.
    if (video_) {
        closeVideo();
        return true;
    }
    if (policy_) {
        closePolicy();
        return true;
    }
    return false;
}

SimulatedHost::Layout SimulatedHost::layout(glm::vec2 screen) {
    Layout l;
    l.screen = platform::Rect{{0, 0}, screen};
    // Sizes scale with the shorter side: 1280 x 720 gives a unit of 36. The floor of 8 keeps the
    // button and bar from shrinking further on screens under 160 pixels.
    const float unit = std::max(8.0f, std::min(screen.x, screen.y) / 20.0f);
    const glm::vec2 margin(screen.x * 0.1f, screen.y * 0.1f);
    l.panel = platform::Rect{margin, screen - margin};
    // At 1280 x 720 this spans x 1082 to 1262 and y 655.2 to 702, the top right corner, just above
    // the panel, which ends at y 648.
    l.closeButton = platform::Rect{{screen.x - unit * 5.5f, screen.y - unit * 1.8f},
                                   {screen.x - unit * 0.5f, screen.y - unit * 0.5f}};
    l.progress = platform::Rect{{screen.x * 0.2f, screen.y * 0.3f},
                                {screen.x * 0.8f, screen.y * 0.3f + unit * 0.4f}};
    return l;
}

bool SimulatedHost::pointerDown(glm::vec2 point, glm::vec2 screen) {
    if (!blocksInput()) return false;
    const Layout l = layout(screen);
    // A video closes only by its button, since closing it counts as a failure, while the policy
    // also closes on a press beside its panel. Other presses are still swallowed.
    if (video_) {
        if (l.closeButton.contains(point)) closeVideo();
    } else if (policy_) {
        if (l.closeButton.contains(point) || !l.panel.contains(point)) closePolicy();
    }
    return true;
}

void SimulatedHost::hostCall(std::string method, std::optional<std::string> arg) {
    answer(std::move(method), std::move(arg));
}

bool SimulatedHost::setAuto(std::string_view video, const nlohmann::json& channel,
                            std::string_view operate) {
    // All three words are checked before anything is stored, so a rejected line leaves the earlier
    // settings whole.
    if (video != "success" && video != "fail" && video != "none") {
        Log::error("hostauto: video '{}' is not success, fail or none", video);
        return false;
    }
    if (!channel.is_null() && !channel.is_object()) {
        Log::error("hostauto: channel must be a JSON object or null, not '{}'",
                   channel.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        return false;
    }
    if (operate != "none" && operate != kRandomProps && operate != kLuckyBagRain) {
        Log::error("hostauto: operate '{}' is not none, Random props or Lucky bag rain", operate);
        return false;
    }
    autoVideo_ = std::string(video);
    // Null stores an empty inner optional in a set outer one, which call() reads as "do not
    // answer". The outer optional is never emptied again, so the configured options stay out of
    // use from here on.
    autoChannel_ = channel.is_null()
                       ? std::optional<std::string>()
                       : channel.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    autoOperate_ = std::string(operate);
    return true;
}
