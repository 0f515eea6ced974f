#pragma once

#include "minigames/RainAnime.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"

// The lucky-bag rain: an opening form with a rocking bag, then a timed rain of bags to tap;
// enough taps ask the host for the "Lucky bag rain" video, whose success grants a small
// reward. The game clock stands still while it is shown; everything runs on the real clock.
class FDYPanel : public BasePanel {
    TANK_COMPONENT(FDYPanel)
public:
    static constexpr std::string_view kTag = "FDY"; // the mini-game's root entity

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("rainAnime", rainAnime);
        v("fdItem", fdItem);
        v("closeBtn", closeBtn);
        v("openBtn", openBtn);
        v("formBtn", formBtn);
        v("OpenForm", OpenForm);
        v("FDYForm", FDYForm);
        v("closeBtnTime", closeBtnTime);
        v("caughtText", caughtText);
    }

    void Init() override;
    platform::Button* BackButton() override { return closeBtn.get(); }
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    platform::Routine ShowItem();
    platform::Routine showBtns();
    void OnBtnClick();
    void onDele();
    // Grants one reward; needs no live panel (the video's answer comes after it is gone).
    static void GetReward();

    platform::Ref<RainAnime> rainAnime;
    platform::Ref<platform::Entity> fdItem; // the opening form's bag; child 0 animates
    platform::Ref<platform::Button> closeBtn;
    platform::Ref<platform::Button> openBtn;
    platform::Ref<platform::Button> formBtn;
    platform::Ref<platform::Entity> OpenForm;
    platform::Ref<platform::Entity> FDYForm;
    platform::Ref<platform::TextLabel> caughtText; // "Caught 2/5"; optional
    int btnNum = 0;                                // taps counted
    int btnMax = 0;                                // taps needed
    int closeBtnTime = 3;

    // The caught counter: bags tapped of those needed.
    void ShowCaught();

private:
    void open();
};
