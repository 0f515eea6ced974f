#pragma once

#include "host/Channel.h"
#include "host/ChannelObj.h"
#include "host/HostCallback.h"
#include "host/Platform.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The component through which the host application talks back to the game. The host calls
// its methods by name (named messages to the receiver entity, delivered between frames); each
// call serves a callback parked by ClientIdeSystem or is forwarded to the native-ad views,
// the privacy gate, the advertising mask or the operate handler. It keeps the channel options
// the host last reported and adapts the camera and canvas scalers after every scene load.
//
// Forwarding: the first active component of the registered type in the loaded scenes gets
// the named message (Component::onMessage), so views and handlers answer these names:
//   ADCanvasInfo        "showNativeAD" (native-ad JSON text, already known to map onto the
//                       records), "onCallNativeClose"
//   ADCanvasIconInfo    "showNativeAD", "onCallNativeClose", "setIconShow" (int 1 or 0)
//   PrivacyPolicy       "openGame", "showPPScene"
//   AdMask              "Show" (the host's text)
//   HostOperateHandler  "AcceptOperate" (the operate type)
//
// The receiver lives on a scene-surviving entity of the first scene. The host addresses that
// entity by name; kReceiverName is the name the hosts of this project use.
//
// A field below is named `platform`, so this class spells the engine namespace ::platform.
class ClientIdeMessage : public ::platform::Component {
    TANK_COMPONENT(ClientIdeMessage)
public:
    static constexpr std::string_view kReceiverName = "ClientIdeMessage";

    template <class V>
    void describe(V& v) {
        v("customizeImgArr", customizeImgPaths);
        v("width", width);
        v("height", height);
    }

    static ::platform::Ref<ClientIdeMessage> Instance; // the single receiver of the process

    HostCallback<bool> Action;                                 // rewarded video: one slot
    std::deque<HostCallback<::platform::SpritePtr>> ActionIMG; // picture requests, oldest first
    std::deque<HostCallback<const ChannelObj&>> ActionCh;      // channel requests, oldest first
    HostCallback<const std::string&> ActionString;             // privacy text: one slot
    HostCallback<const std::vector<std::string>&> ActionAb;    // asset paths: one slot

    Channel initChannel = Channel::Null;
    std::string mail; // customer-service mail address
    bool showMail = false;
    bool moreGames = false;
    bool ysclBtn = false;
    bool showAdIcon = false;
    bool showLogout = false;
    bool showExit = false;
    bool showAdView = false;     // declared by the host vocabulary; unused
    bool showAdIconView = false; // declared by the host vocabulary; unused
    bool showSideCard = false;
    std::vector<bool> entranceArr;
    // Built-in pictures by slot number 1, 2, 3, ... (index 0 is slot 1). Loaded when the
    // component is created from customizeImgPaths, resource paths configured on the entity.
    std::vector<::platform::SpritePtr> customizeImgArr;
    std::vector<std::string> customizeImgPaths;
    Platform platform = Platform::Null;
    int safeSize = 0;
    int width = 1080; // reference resolution of the interface design, pixels
    int height = 1920;
    int lastWidth = 0; // declared by the host vocabulary; unused
    int lastHeight = 0;
    // The main camera's orthographic size as the current scene configured it.
    static float OldorthographicSize;

    // Host-called methods (one text argument; the host may send none, read as empty).
    void callMsg(const std::string& info);
    void callFail(const std::string& info);
    void callChannel(const std::string& info);
    void callImgArr(const std::string& imgStr);
    void callYSVal(const std::string& text);
    void callAbPath(const std::vector<std::string>& paths);
    void abMask(const std::string& val);
    void callAcceptOperate(const std::string& type);
    void callNaviteData(const std::string& ad);
    void callIconNaviteData(const std::string& ad);
    void hideNavite();
    void hideIconNavite();
    void IconSetActive(const std::string& type);
    void callSHowPP(const std::string& j);
    void AdjustCanvasScalers(const std::string& info);

    // Truth words ("true"/"false", any case, blanks around) split at `splitter`; a piece
    // that is none is logged and counts as false. Empty input: empty list.
    static std::vector<bool> StringToBoolList(std::string_view input, char splitter);
    // Standard base64 of a PNG or JPEG file to a picture of the whole texture, pivot at the
    // centre. Null (logged) when the text is no base64, the bytes no picture, or the picture
    // larger than platform::ImageCodec::kMaxSide on a side.
    static ::platform::SpritePtr ConvertFromBase64(std::string_view base64String);
    void OnScreenResize(int width, int height);
    void OnSceneLoaded(const std::string& scene);

    // The stored options as handed to channel callbacks.
    ChannelObj channelObj() const;

    // Back to the state of a fresh process (test fixtures).
    static void ResetStatics();

    void awake() override;
    void start() override;
    // Host calls arrive as named messages with the host's text as argument.
    bool onMessage(std::string_view name, const ::platform::MessageArg& arg) override;

private:
    // False when the options text is faulty; the keys before the fault are then stored.
    [[nodiscard]] bool readChannelOptions(const std::string& info);
    // The first live, active component of that registered type in the loaded scenes.
    ::platform::Component* findInScene(std::string_view typeName) const;
    // Sends the named message to that component; false when there is none or it does not
    // answer (logged).
    bool forward(std::string_view typeName, std::string_view method,
                 const ::platform::MessageArg& arg) const;
};
