#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "ui/BasePanel.h"

#include <functional>

// The pause dialog: while it is shown the game clock stands still (time scale 0). It offers
// restart (one stamina), home and resume. Its template switches the buttons' pop-in off: the
// pop-in runs on the game clock, which stands still here.
class PausePanel : public BasePanel {
    TANK_COMPONENT(PausePanel)
public:
    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("restartBtn", restartBtn);
        v("homeBtn", homeBtn);
        v("resumeBtn", resumeBtn);
    }

    void Init() override;
    platform::Button* BackButton() override { return resumeBtn.get(); }
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // Spends one stamina and reloads the battle; without stamina it opens the stamina dialog
    // and the game stays paused until the player resumes, restarts or goes home.
    void Restart();
    void GoHome();
    void Resume();

    // Opens the pause dialog over a running battle (the window lost focus); false when there is
    // no running battle or the dialog is already up.
    static bool PauseRunningBattle();
    // Escape and a gamepad's Start: opens the dialog over a running battle, or resumes.
    static void TogglePause();

    platform::Ref<platform::Button> restartBtn;
    platform::Ref<platform::Button> homeBtn;
    platform::Ref<platform::Button> resumeBtn;
};
