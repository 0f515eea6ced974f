#pragma once

#include <array>
#include <string_view>

// The command vocabulary of the host application: method names and audio codes.
class ClientIde {
public:
    // Audio codes, the `name` of the audio command forms.
    static constexpr int PlayMusic = 1;
    static constexpr int PlaySound = 2;
    static constexpr int SetMusic = 3;
    static constexpr int SetSound = 4;
    static constexpr int StopMusic = 5;
    static constexpr int StopSound = 6;
    static constexpr int PauseMusic = 7;
    static constexpr int PauseSound = 8;

    // Host method names. Interstitial, NativeNt, HideNative, Toast, onInit and EnterGame are
    // part of the host's vocabulary but never sent by the game.
    static constexpr std::string_view MoreExciting = "ADShowMoreExciting";
    static constexpr std::string_view YsclVal = "YinSiZhengCeVal";
    static constexpr std::string_view Toast = "ADShowTost";
    static constexpr std::string_view TestInterstitial = "TestADInterstitial";
    static constexpr std::string_view Ready = "onReady";
    static constexpr std::string_view Logout = "onLogout";
    static constexpr std::string_view ReqOperate = "onReqOperate";
    static constexpr std::string_view onInit = "onInit";
    static constexpr std::string_view vibShort = "onVibrateShort";
    static constexpr std::string_view Img = "CustomizeImg";
    static constexpr std::string_view Interstitial = "ADInterstitial";
    static constexpr std::string_view Video = "ADShowVideo";
    static constexpr std::string_view NativeNt = "ADShowNativeNt";
    static constexpr std::string_view Native = "ADShowNative";
    static constexpr std::string_view iconNative = "showIconNavtive";
    static constexpr std::string_view HideNative = "ADHideNative";
    static constexpr std::string_view Quit = "ADShowQuit";
    static constexpr std::string_view Yscl = "YinSiZhengCe";
    static constexpr std::string_view Alert = "ADShowAlert";
    static constexpr std::string_view TestNative = "TestADShowNative";
    static constexpr std::string_view TestVideo = "TestADShowVideo";
    static constexpr std::string_view ChannelInfo = "onChannelInfo";
    static constexpr std::string_view ABPath = "onAbPath";
    static constexpr std::string_view onSideBar = "onShowSideCardView";
    static constexpr std::string_view EnterGame = "onEnterGame";
    static constexpr std::string_view vibLong = "onVibrateLong";

    // Host method names of the audio forms, indexed by audio code. Codes 3 and 4 (SetMusic,
    // SetSound) are sent as "OpenMusic" and "OpenSound".
    static constexpr std::array<std::string_view, 9> AudioNames = {
        "",          "PlayMusic", "PlaySound",  "OpenMusic", "OpenSound",
        "StopMusic", "StopSound", "PauseMusic", "PauseSound"};
};
