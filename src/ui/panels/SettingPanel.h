#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"

#include <functional>

class ChannelObj;

// The settings dialog: one switch for all audio, exit and logout, and the customer-service
// mail. What it offers follows the channel options the host reports; until they arrive the
// buttons stay as the stored volumes set them.
class SettingPanel : public BasePanel {
    TANK_COMPONENT(SettingPanel)
public:
    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("closeBtn", closeBtn);
        v("musicOpenBtn", musicOpenBtn);
        v("musicCloseBtn", musicCloseBtn);
        v("soundOpenBtn", soundOpenBtn);
        v("soundCloseBtn", soundCloseBtn);
        v("exitBtn", exitBtn);
        v("logoutBtn", logoutBtn);
        v("email", email);
    }

    void Init() override;
    platform::Button* BackButton() override { return closeBtn.get(); }
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // The channel's answer: logout and mail by its switches; no audio buttons on the oppo
    // channels, whose hosts own the sound.
    void ApplyChannel(const ChannelObj& options);
    void OpenAudio();
    void CloseAudio();

    platform::Ref<platform::Button> closeBtn;
    platform::Ref<platform::Button> musicOpenBtn;  // turns audio on; shown while it is off
    platform::Ref<platform::Button> musicCloseBtn; // turns audio off; shown while it is on
    platform::Ref<platform::Button> soundOpenBtn;  // shown by the sound value only
    platform::Ref<platform::Button> soundCloseBtn;
    platform::Ref<platform::Button> exitBtn;
    platform::Ref<platform::Button> logoutBtn;
    platform::Ref<platform::TextLabel> email;

private:
    // The sound row only shows the stored sound value: the audio switch sets it too.
    void showSoundState();

    bool hostOwnsAudio_ = false; // the channel hid every audio button
};
