#pragma once

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"

#include <vector>

// The lucky bag: quick taps fill a bar that drains by one tap a second; a full bar asks the
// host for the "Random props" video, whose success grants a small reward. The game clock
// stands still while it is shown; its animations and timers run on the real clock.
class FDPanel : public BasePanel {
    TANK_COMPONENT(FDPanel)
public:
    static constexpr std::string_view kTag = "FD"; // the mini-game's root entity

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("FdTypeObj", FdTypeObj);
        v("closeBtn", closeBtn);
        v("openBtn", openBtn);
        v("fdBtnText", fdBtnText);
        v("fdContext", fdContext);
        v("fdSlider", fdSlider);
        v("closeBtnTime", closeBtnTime);
    }

    void Init() override;
    platform::Button* BackButton() override { return closeBtn.get(); }
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    platform::Routine ShowItem(int index);
    platform::Routine showBtns();
    platform::Routine ReduceProgress();
    void onBtn();
    void onDele();
    // Grants one reward; needs no live panel (the video's answer comes after it is gone).
    static void GetReward();

    // The four prize objects: lucky bag, gift box, balloon, shaking item; child 0 animates.
    std::vector<platform::Ref<platform::Entity>> FdTypeObj;
    platform::Ref<platform::Button> closeBtn;
    platform::Ref<platform::Button> openBtn;
    platform::Ref<platform::TextLabel> fdBtnText;
    platform::Ref<platform::TextLabel> fdContext;
    platform::Ref<platform::Slider> fdSlider;
    float btnNum = 0.0f;  // progress in taps
    int btnMax = 0;       // taps needed
    int closeBtnTime = 3; // real seconds before the close button pops in
    int fdIndex = 0;

private:
    void setBar(float value);
};
