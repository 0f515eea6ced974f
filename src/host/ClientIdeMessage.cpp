#include "host/ClientIdeMessage.h"

#include "host/ClientIde.h"
#include "host/ClientIdeSystem.h"
#include "host/HostContract.h"
#include "host/QELNaviteAdData.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/JsonText.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/host/Base64.h"
#include "platform/host/ImageCodec.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

TANK_REGISTER_COMPONENT(ClientIdeMessage)

using platform::Log;
using platform::MessageArg;
using platform::SpritePtr;

TANK_STATIC_STATE(ClientIdeMessage, Instance);
TANK_STATIC_STATE(ClientIdeMessage, OldorthographicSize, 0.0f);

namespace {

// Host texts may be long (base64 pictures); log lines show their start.
std::string shorten(std::string_view text) { return platform::LogText::shorten(text); }

// Matches the exact spelling, case included, and casts the position to the enum, so the name table
// must follow the enum values from 0 without gaps. For Channel, "oppo" is at position 7.
template <class E>
std::optional<E> enumFromName(std::string_view name) {
    const auto names = enumNames(E{});
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

// Accepts a text only if all of it is one int: "12" gives 12, while "12a", " 12", "+12", an empty
// text and an overflowing number give nullopt.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::string_view trim(std::string_view s) {
    // The cast matters because std::isspace is undefined for negative char values, which non-ASCII
    // bytes can have.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from `b` as `a`
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// --------------------------------------------------------------------------- lifecycle

void ClientIdeMessage::ResetStatics() { platform::StaticStates::reset("ClientIdeMessage"); }

void ClientIdeMessage::awake() {
    // A second instance removes its own entity and returns before touching Instance or sending
    // Ready, so the first keeps its parked requests and options.
    if (ClientIdeMessage* other = Instance.get(); other && other != this) {
        Log::info("销毁自身");
        world().destroy(entity());
        return;
    }
    Log::info("赋值自身instance");
    Instance = ::platform::Ref<ClientIdeMessage>(this);
    entity().setSurvivesSceneLoads(true);
    initChannel = Channel::Null;
    showSideCard = showMail = moreGames = ysclBtn = showAdIcon = showLogout = false;
    platform = Platform::Null;
    safeSize = 0;
    mail.clear();
    if (!customizeImgPaths.empty()) {
        customizeImgArr.clear();
        // A missing file leaves its slot empty (logged by the loader).
        for (const std::string& path : customizeImgPaths)
            customizeImgArr.push_back(::platform::Sprite::load(world().resources(), path));
    }
    // Sent last, so that whatever the host answers meets an Instance that is set and options that
    // are already at their defaults.
    ClientIdeSystem::Control(ClientIde::Ready);
}

void ClientIdeMessage::start() {
    world().onSceneLoaded(::platform::Ref<ClientIdeMessage>(this),
                          [this](const std::string& scene) { OnSceneLoaded(scene); });
}

// ---------------------------------------------------------------------- video answers

void ClientIdeMessage::callMsg(const std::string& info) {
    Log::info("接收成功");
    // An empty text returns before the slot is emptied, so the video request keeps waiting.
    if (info.empty()) return;
    // Emptied before running: the callback may park the next video request.
    const HostCallback<bool> parked = std::exchange(Action, {});
    parked.run("callMsg", true);
}

// Unlike callMsg, this ends the waiting request even when the text is empty; the text is used only
// for the log.
void ClientIdeMessage::callFail(const std::string& info) {
    Log::info("err：{}", shorten(info));
    const HostCallback<bool> parked = std::exchange(Action, {});
    parked.run("callFail", false);
}

// -------------------------------------------------------------------- channel options

bool ClientIdeMessage::readChannelOptions(const std::string& info) {
    const nlohmann::json j = platform::JsonText::parse(info);
    if (j.is_discarded() || !j.is_object()) {
        Log::error("callChannel: the channel options are not a JSON object: '{}'", shorten(info));
        return false;
    }
    // Always returns false, so a reader can log and fail in one statement, which also ends the &&
    // chain below.
    auto fault = [&](std::string_view key, std::string_view what) {
        Log::error("callChannel: key '{}' {}; the options are partly updated", key, what);
        return false;
    };
    // A missing key resets the option instead of keeping its old value, so an answer describes the
    // whole state and is not a patch. A value of the wrong type leaves `out` untouched.
    auto readBool = [&](std::string_view key, bool& out) {
        const auto it = j.find(key);
        if (it == j.end()) {
            out = false;
            return true;
        }
        if (!it->is_boolean()) return fault(key, "is not true or false");
        out = it->get<bool>();
        return true;
    };
    auto readText = [&](std::string_view key, std::string& out) {
        const auto it = j.find(key);
        if (it == j.end()) {
            out.clear();
            return true;
        }
        if (!it->is_string()) return fault(key, "is not a text");
        out = it->get<std::string>();
        return true;
    };
    // The fallback supplies both the value for a missing key and the enum type to search. A name
    // that is not in the table is a fault and does not become the fallback.
    auto readEnum = [&](std::string_view key, auto& out, auto fallback) {
        const auto it = j.find(key);
        if (it == j.end()) {
            out = fallback;
            return true;
        }
        if (!it->is_string()) return fault(key, "is not a text");
        const auto value = enumFromName<decltype(fallback)>(it->get<std::string>());
        if (!value) return fault(key, "names no member: '" + shorten(it->get<std::string>()) + "'");
        out = *value;
        return true;
    };
    auto readInt = [&](std::string_view key, int& out) {
        const auto it = j.find(key);
        if (it == j.end()) {
            out = 0;
            return true;
        }
        // Unsigned is tested first because is_number_integer is also true for unsigned values, and
        // one above the int64 range would turn negative in the branch below. 3000000000 is refused
        // as out of range, and 1.5 falls through to the last branch.
        if (it->is_number_unsigned()) {
            if (it->get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return fault(key, "is out of range");
        } else if (it->is_number_integer()) {
            const std::int64_t v = it->get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return fault(key, "is out of range");
        } else {
            return fault(key, "is not a whole number");
        }
        out = it->get<int>();
        return true;
    };
    // The list travels as one text: "true_false" becomes {true, false}, and a missing key becomes
    // an empty list.
    auto readBoolList = [&](std::string_view key, std::vector<bool>& out) {
        std::string text;
        if (!readText(key, text)) return false;
        out = StringToBoolList(text, '_');
        return true;
    };
    // The host's key order; a fault stops there, keeping the keys already read.
    return readEnum("channelName", initChannel, Channel::Null) && readText("mail", mail) &&
           readBool("moreGames", moreGames) && readBool("ysclBtn", ysclBtn) &&
           readBool("showMail", showMail) && readBool("showAdIcon", showAdIcon) &&
           readBool("showExit", showExit) && readBool("showLogout", showLogout) &&
           readEnum("platform", platform, Platform::Null) &&
           readBool("showSideCard", showSideCard) && readInt("safeSize", safeSize) &&
           readBoolList("entrance", entranceArr);
}

// Builds a separate copy, so a later answer that changes the members does not alter what a
// callback was given.
ChannelObj ClientIdeMessage::channelObj() const {
    return ChannelObj(initChannel, platform, mail, moreGames, ysclBtn, showMail, showAdIcon,
                      showLogout, showExit, showSideCard, safeSize, entranceArr);
}

// An empty text is a valid answer that reuses the stored options, which are the defaults of awake
// until an answer has been read. A faulty one returns before the queue is touched, so the request
// at the front waits for the next answer.
void ClientIdeMessage::callChannel(const std::string& info) {
    if (info.empty())
        Log::info("使用默认参数");
    else if (!readChannelOptions(info))
        return; // a faulty answer serves no request
    if (ActionCh.empty()) {
        Log::debug("callChannel: no channel request is waiting; the options are stored");
        return;
    }
    // Taken off the queue before it runs, so a callback that makes a new channel request does not
    // disturb the entry being served.
    const HostCallback<const ChannelObj&> parked = std::move(ActionCh.front());
    ActionCh.pop_front();
    parked.run("callChannel", channelObj());
}

// --------------------------------------------------------------------------- pictures

SpritePtr ClientIdeMessage::ConvertFromBase64(std::string_view base64String) {
    const auto bytes = ::platform::Base64::decode(base64String);
    if (!bytes) {
        Log::error("ConvertFromBase64: the text is not standard base64: '{}'",
                   shorten(base64String));
        return nullptr;
    }
    return ::platform::ImageCodec::decode(*bytes, "host picture");
}

void ClientIdeMessage::callImgArr(const std::string& imgStr) {
    constexpr std::string_view kDelimiter = "_QEL_";
    if (ActionIMG.empty()) {
        Log::error("callImgArr: no picture request is waiting; answer '{}' dropped",
                   shorten(imgStr));
        return;
    }
    // Every answer serves one request, even one that cannot give a picture, so later answers
    // still reach the requests they belong to.
    const HostCallback<SpritePtr> parked = std::move(ActionIMG.front());
    ActionIMG.pop_front();
    SpritePtr picture;
    const std::size_t at = imgStr.find(kDelimiter);
    if (at == std::string::npos) {
        Log::error("callImgArr: answer '{}' has no '_QEL_'; the request gets no picture",
                   shorten(imgStr));
    } else {
        const std::string_view slotText = std::string_view(imgStr).substr(0, at);
        // A host may append pieces of its own after the picture; they are not ours to read.
        std::string_view pictureText = std::string_view(imgStr).substr(at + kDelimiter.size());
        pictureText = pictureText.substr(0, pictureText.find(kDelimiter));
        const std::optional<int> slot = parseInt(slotText);
        if (!pictureText.empty()) {
            if (!slot) Log::warn("callImgArr: slot '{}' is not a number", shorten(slotText));
            picture = ConvertFromBase64(pictureText);
        } else if (!slot || *slot < 1 || *slot > static_cast<int>(customizeImgArr.size())) {
            Log::error("callImgArr: slot '{}' has no built-in picture ({} configured); the "
                       "request gets no picture",
                       shorten(slotText), customizeImgArr.size());
        } else {
            picture = customizeImgArr[static_cast<std::size_t>(*slot - 1)];
            Log::info("没有自定义图片使用默认参数");
        }
    }
    parked.run("callImgArr", picture);
}

// --------------------------------------------------------------------- text answers

void ClientIdeMessage::callYSVal(const std::string& text) {
    if (text.empty()) Log::info("没有接收到参数");
    // An empty text does not stop the answer; the waiting request receives it as it is.
    const HostCallback<const std::string&> parked = std::exchange(ActionString, {});
    if (!parked) Log::debug("callYSVal: no privacy-text request is waiting");
    parked.run("callYSVal", text);
}

void ClientIdeMessage::callAbPath(const std::vector<std::string>& paths) {
    const HostCallback<const std::vector<std::string>&> parked = std::exchange(ActionAb, {});
    if (!parked) Log::debug("callAbPath: no asset-path request is waiting");
    parked.run("callAbPath", paths);
}

// ------------------------------------------------------------------------ forwarding

::platform::Component* ClientIdeMessage::findInScene(std::string_view typeName) const {
    // Depth first, a parent before its children, and the first match wins. The lambda receives
    // itself as `self` because it cannot name itself.
    auto search = [&](auto& self, const ::platform::Entity& e) -> ::platform::Component* {
        // Leaves out the whole subtree, so a component under an inactive entity is not found and
        // its message counts as undelivered.
        if (e.isDestroying() || !e.activeInHierarchy()) return nullptr;
        if (::platform::Component* c = e.getComponent(typeName)) return c;
        for (const ::platform::Entity* child : e.children())
            if (::platform::Component* c = self(self, *child)) return c;
        return nullptr;
    };
    for (const ::platform::Entity* root : world().roots())
        if (::platform::Component* c = search(search, *root)) return c;
    return nullptr;
}

// False covers two cases, no active target or a target that does not know the method. Only the
// second is logged here, so callers log their own text after either.
bool ClientIdeMessage::forward(std::string_view typeName, std::string_view method,
                               const MessageArg& arg) const {
    ::platform::Component* target = findInScene(typeName);
    if (!target) return false;
    if (!target->onMessage(method, arg)) {
        Log::error("{} on '{}' does not answer '{}'", typeName, target->entity().path(), method);
        return false;
    }
    return true;
}

void ClientIdeMessage::abMask(const std::string& val) {
    if (!forward("AdMask", "Show", val)) Log::info("abMask: no advertising mask in the scene");
}

void ClientIdeMessage::callAcceptOperate(const std::string& type) {
    if (!forward("HostOperateHandler", "AcceptOperate", type))
        Log::info("callAcceptOperate: no operate handler in the scene; '{}' ignored",
                  shorten(type));
}

void ClientIdeMessage::callNaviteData(const std::string& ad) {
    Log::info("接受到调用命令================>");
    // Mapped here so that a faulty record is told apart from a missing view; the view maps
    // the text it is handed again.
    if (!QELNaviteAdData::FromJson(ad, "callNaviteData")) {
        Log::info("原生加载失败");
        return;
    }
    if (!forward("ADCanvasInfo", "showNativeAD", ad)) Log::info("请添加广告预制体");
}

void ClientIdeMessage::callIconNaviteData(const std::string& ad) {
    if (!QELNaviteAdData::FromJson(ad, "callIconNaviteData")) {
        Log::info("原生ICON加载失败");
        return;
    }
    if (!forward("ADCanvasIconInfo", "showNativeAD", ad)) Log::info("请添加广告预制体");
}

void ClientIdeMessage::hideNavite() {
    if (!forward("ADCanvasInfo", "onCallNativeClose", {})) Log::info("请添加广告预制体");
}

void ClientIdeMessage::hideIconNavite() {
    if (!forward("ADCanvasIconInfo", "onCallNativeClose", {})) Log::info("请添加ICON广告预制体");
}

void ClientIdeMessage::IconSetActive(const std::string& type) {
    // Only the exact text "true" gives 1; "True", "1" or an empty text gives 0.
    if (!forward("ADCanvasIconInfo", "setIconShow", MessageArg(type == "true" ? 1 : 0)))
        Log::info("IconSetActive: no icon ad view in the scene");
}

void ClientIdeMessage::callSHowPP(const std::string& j) {
    // Any text other than "jump" asks for the policy scene. With "jump", the start scene is loaded
    // directly when no gate takes the message, including a gate that does not answer openGame.
    if (j == "jump") {
        // Opening the game is loading the start scene; it needs no gate.
        if (!forward("PrivacyPolicy", "openGame", {})) world().loadScene(1);
    } else if (!forward("PrivacyPolicy", "showPPScene", {})) {
        Log::info("callSHowPP: no privacy gate in the scene; '{}' ignored", shorten(j));
    }
}

// --------------------------------------------------------------------------- helpers

std::vector<bool> ClientIdeMessage::StringToBoolList(std::string_view input, char splitter) {
    // Each piece keeps its position: "true_ FALSE_x" gives {true, false, false}, with an error
    // logged for "x". An empty input gives an empty list, but "true_" gives two entries, because
    // the empty piece after the separator counts as a faulty false.
    std::vector<bool> out;
    if (input.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = input.find(splitter, start);
        const std::string_view piece =
            input.substr(start, end == std::string_view::npos ? input.npos : end - start);
        const std::string_view word = trim(piece);
        if (equalsNoCase(word, "true")) {
            out.push_back(true);
        } else {
            if (!equalsNoCase(word, "false"))
                Log::error("无法将字符串 '{}' 转换为布尔值", shorten(piece));
            // Faulty pieces are stored too; dropping them would shift every later switch to
            // another index.
            out.push_back(false);
        }
        // Tested after the piece is stored, so the last one, which has no separator behind it, is
        // not lost.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// Only logs; the canvases and camera are adapted by AdjustCanvasScalers.
void ClientIdeMessage::OnScreenResize(int w, int h) { Log::info("Window resized to: {}x{}", w, h); }

void ClientIdeMessage::OnSceneLoaded(const std::string&) {
    // The scene's own size is the base of every adaptation until the next load, so repeated
    // adaptations do not compound.
    if (const ::platform::Camera* camera = ::platform::Camera::main(world());
        camera && camera->orthographic)
        OldorthographicSize = camera->orthographicSize;
    // The empty text selects the screen size from RenderSettings.
    AdjustCanvasScalers("");
}

// Takes "width_height", such as "1920_1080", or an empty text for the current screen. All checks
// come before the first change, so a refused size leaves camera and canvases as they were.
void ClientIdeMessage::AdjustCanvasScalers(const std::string& info) {
    const auto& settings = world().service<::platform::RenderSettings>();
    int screenWidth = settings.screenWidth();
    int screenHeight = settings.screenHeight();
    if (!info.empty()) {
        const std::size_t at = info.find('_');
        const auto w = at == std::string::npos ? std::nullopt : parseInt(info.substr(0, at));
        // Everything after the first underscore must be one number, so "1920_1080_5" is refused.
        const auto h = at == std::string::npos ? std::nullopt : parseInt(info.substr(at + 1));
        if (!w || !h || *w <= 0 || *h <= 0) {
            Log::error("AdjustCanvasScalers: '{}' is not a screen size width_height",
                       shorten(info));
            return;
        }
        screenWidth = *w;
        screenHeight = *h;
    }
    // These members are the reference resolution the scene is laid out for, not the screen; the
    // height is a divisor below.
    if (width <= 0 || height <= 0) {
        Log::error("ClientIdeMessage on '{}': reference resolution {}x{} is not a size",
                   entity().path(), width, height);
        return;
    }
    // The casts keep the fractions that integer division would drop. With a 1080x1920 reference, r
    // is 0.5625; a 1080x2400 screen gives 0.45.
    const float a = float(screenWidth) / float(screenHeight);
    const float r = float(width) / float(height);
    // An orthographic camera's visible width is proportional to its size times the aspect ratio,
    // so a narrower screen needs a larger size to show the same width. With the ratios 0.5625 and
    // 0.45, a base of 5 becomes 6.25. On a wider screen the quotient is below 1 and max keeps the
    // base, so the visible height never shrinks.
    if (::platform::Camera* camera = ::platform::Camera::main(world());
        camera && camera->orthographic)
        camera->orthographicSize = std::max(OldorthographicSize, OldorthographicSize * r / a);
    for (::platform::Canvas* canvas : world().findComponents<::platform::Canvas>()) {
        auto* scaler = canvas->getComponent<::platform::CanvasScaler>();
        if (!scaler) continue;
        // Follows the same comparison as the camera: 0 on a screen narrower than the reference, 1
        // on an equal or wider one.
        scaler->matchWidthOrHeight = a < r ? 0.0f : 1.0f;
        Log::info("Canvas ReferenceResolution: {}x{}", scaler->referenceResolution.x,
                  scaler->referenceResolution.y);
    }
}

// ------------------------------------------------------------------------ dispatch

bool ClientIdeMessage::onMessage(std::string_view name, const MessageArg& arg) {
    // Only what host developers are told of is answered.
    if (!HostContract::answer(name)) return false;
    using Handler = void (ClientIdeMessage::*)(const std::string&);
    struct Entry {
        std::string_view name;
        Handler handler;
    };
    static constexpr Entry kTextMethods[] = {
        {"callMsg", &ClientIdeMessage::callMsg},
        {"callFail", &ClientIdeMessage::callFail},
        {"callChannel", &ClientIdeMessage::callChannel},
        {"callImgArr", &ClientIdeMessage::callImgArr},
        {"callYSVal", &ClientIdeMessage::callYSVal},
        {"abMask", &ClientIdeMessage::abMask},
        {"callAcceptOperate", &ClientIdeMessage::callAcceptOperate},
        {"callNaviteData", &ClientIdeMessage::callNaviteData},
        {"callIconNaviteData", &ClientIdeMessage::callIconNaviteData},
        {"IconSetActive", &ClientIdeMessage::IconSetActive},
        {"callSHowPP", &ClientIdeMessage::callSHowPP},
        {"AdjustCanvasScalers", &ClientIdeMessage::AdjustCanvasScalers},
    };
    for (const Entry& e : kTextMethods) {
        if (e.name != name) continue;
        (this->*e.handler)(arg.asText());
        return true;
    }
    if (name == "hideNavite") {
        hideNavite();
        return true;
    }
    if (name == "hideIconNavite") {
        hideIconNavite();
        return true;
    }
    if (name == "callAbPath") {
        // The host sends the list as a JSON array of texts.
        const std::string& text = arg.asText();
        std::vector<std::string> paths;
        if (!text.empty()) {
            const nlohmann::json j = platform::JsonText::parse(text);
            const bool ok = j.is_array() && std::all_of(j.begin(), j.end(), [](const auto& p) {
                                return p.is_string();
                            });
            if (!ok) {
                Log::error("callAbPath: '{}' is not a JSON array of texts", shorten(text));
                return true;
            }
            for (const auto& p : j) paths.push_back(p.get<std::string>());
        }
        callAbPath(paths);
        return true;
    }
    return false;
}
