#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "ui/BasePanel.h"

#include <functional>
#include <string>
#include <string_view>

// The starter gift pack, once per installation: 2000 coins and 20 stamina for one video,
// shown in the reward dialog. The panel stays open afterwards without its get button. The
// grant outlives the dialog; a second success grants nothing once the pack is taken.
class PackPanel : public BasePanel {
    TANK_COMPONENT(PackPanel)
public:
    static constexpr std::string_view kVideoTag = "GetPackItem";
    static constexpr std::string_view kTitle = "新手礼包";
    static constexpr int kCoins = 2000;
    static constexpr int kBrawns = 20;

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("closeBtn", closeBtn);
        v("getPackBtn", getPackBtn);
        v("itemSprite", itemSprite);
    }
    void Init() override;
    platform::Button* BackButton() override { return closeBtn.get(); }
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // Asks the host for the video.
    void GetPackReward();
    // The host's answer; `picture` is the reward dialog's picture.
    static void OnVideoResult(bool watched, const std::string& picture);
    // Grants the pack and opens the reward dialog with that picture.
    static void GetAllReward(const std::string& picture);
    // The get button only while the pack is not taken.
    void RefButton();

    platform::Ref<platform::Button> closeBtn;
    platform::Ref<platform::Button> getPackBtn;
    std::string itemSprite; // picture path of the reward dialog
};
