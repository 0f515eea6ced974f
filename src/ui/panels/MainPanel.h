#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

class ChannelObj;

// The home screen of the menu: coins, stamina and its refill clock, and the buttons to every
// other menu. Other panels refresh its labels through the panel manager after they change the
// wallet. The first Init of an installation sets the wallet up (full stamina, level 1, every
// upgrade at level 1). While it is active the refill clock runs every frame.
class MainPanel : public BasePanel {
    TANK_COMPONENT(MainPanel)
public:
    static constexpr int kPictureSlot = 3;
    static constexpr float kBackgroundFade = 1.0f;

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("coins", coins);
        v("brawns", brawns);
        v("brawnsTime", brawnsTime);
        v("playBtn", playBtn);
        v("privacyBtn", privacyBtn);
        v("moveBtn", moveBtn);
        v("settingBtn", settingBtn);
        v("coinsBtn", coinsBtn);
        v("brawnBtn", brawnBtn);
        v("signBtn", signBtn);
        v("shopBtn", shopBtn);
        v("upgradeBtn", upgradeBtn);
        v("turnBtn", turnBtn);
        v("packBtn", packBtn);
        v("bgImg", bgImg);
    }

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    void update() override;

    // Coin label := the wallet's coins.
    void ChangeCoins();
    // Stamina label := "current/max"; the refill label only while below the maximum.
    void ChangeBrawn();
    // The refill clock: one stamina per BrawnsTime seconds since the stored reference time,
    // all or nothing, and the reference reset whenever a refill period has passed. A reference
    // in the future (the device clock was set back) or one that cannot be read starts the
    // clock afresh at now and adds nothing.
    void GetBrawn();

    // The channel's switches for the two host buttons.
    void ApplyChannel(const ChannelObj& options);
    // The background: the host's picture 3, or opaque black when it has none.
    void OnPicture(const platform::SpritePtr& picture);

    // The refill label's text for an elapsed time: minutes and seconds of the hour, without
    // leading zeros ("2:5").
    static std::string SpanText(std::chrono::seconds span);

    platform::Ref<platform::TextLabel> coins;
    platform::Ref<platform::TextLabel> brawns;
    platform::Ref<platform::TextLabel> brawnsTime;
    platform::Ref<platform::Button> playBtn;
    platform::Ref<platform::Button> privacyBtn;
    platform::Ref<platform::Button> moveBtn;
    platform::Ref<platform::Button> settingBtn;
    platform::Ref<platform::Button> coinsBtn;
    platform::Ref<platform::Button> brawnBtn;
    platform::Ref<platform::Button> signBtn;
    platform::Ref<platform::Button> shopBtn;
    platform::Ref<platform::Button> upgradeBtn;
    platform::Ref<platform::Button> turnBtn;
    platform::Ref<platform::Button> packBtn;
    platform::Ref<platform::Image> bgImg;
    std::chrono::seconds timeSpan{0}; // elapsed since the last refill, as last computed
    std::string firstValueName = "FirstTestValue";

private:
    // A fresh installation: full stamina, the refill clock from now, level 1, every upgrade 1.
    void FirstStart();
    // The starter pack's button only while the pack has not been taken.
    void RefreshPack();
    static void SetVisible(const platform::Ref<platform::Button>& button, bool visible);
};
