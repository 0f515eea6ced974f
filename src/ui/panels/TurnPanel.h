#pragma once

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"

#include <functional>
#include <string_view>

// The prize wheel: eight sectors of 45 degrees, sector n resting under the pointer at wheel
// angle 45 * (n - 1). A spin costs drawPrice coins, or a rewarded video buys a run of five;
// each spin turns 4 or 5 full rounds over 4 s and lands on sector 1 to 7, whose prize is
// granted at once and announced in the reward dialog. The buttons are off from the start of
// a spin until its dialog is confirmed. Closing the wheel ends a five-spin run.
class TurnPanel : public BasePanel {
    TANK_COMPONENT(TurnPanel)
public:
    static constexpr int kSectors = 8;
    static constexpr float kSpinSeconds = 4.0f;
    static constexpr int kVideoSpins = 5;
    static constexpr std::string_view kTickSound = "Sounds/WheelTick"; // a peg passes
    static constexpr std::string_view kPrizeSound = "Sounds/Prize";    // the wheel stops
    static constexpr std::string_view kVideoTag = "Draws";

    struct Prize {
        int amount;
        int type; // reward dialog type: 1 coins, 2 stamina
        std::string_view log;
    };
    // Sector n (1..8) at index n - 1.
    static const Prize& PrizeOf(int sector);

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("turnTable", turnTable);
        v("adDrawBtn", adDrawBtn);
        v("coinDrawBtn", coinDrawBtn);
        v("closeBtn", closeBtn);
        v("price", price);
        v("drawPrice", drawPrice);
    }

    void Init() override;
    platform::Button* BackButton() override { return closeBtn.get(); }
    void ShowPanel() override;
    // Ends a five-spin run; a spin still turning is granted without its dialog.
    void HidePanel(std::function<void()> cellBack) override;

    void PlayTurn();
    void AdPlayTurn();
    void PlayDraw();
    void OnTurnUpdate();
    void OnTurnFinished();

    // The wheel's angle about z in degrees, in [0, 360).
    float WheelAngle() const;
    bool Spinning() const { return sequence.isActive(); }
    bool RunActive() const { return runSpinsLeft_ > 0; }

    // The video's answer, through the panel manager (the wheel may have closed meanwhile).
    static void OnVideoResult(bool watched);
    // The reward dialog's confirmation.
    static void OnPrizeConfirmed();

    platform::Ref<platform::Entity> turnTable;
    platform::Ref<platform::Button> adDrawBtn;
    platform::Ref<platform::Button> coinDrawBtn;
    platform::Ref<platform::Button> closeBtn;
    platform::Ref<platform::TextLabel> price;
    int drawPrice = 500;
    platform::Tween sequence; // the running spin, or none
    int dwId = 1;             // sector of the current spin, 1..8
    bool Drawflag = false;    // buttons' interactable value while a spin starts

private:
    void setButtons(bool on);
    void grant() const;
    platform::Routine fiveSpins();

    int tickSector_ = -1;       // sector under the pointer at the last update; -1 before a spin
    int runSpinsLeft_ = 0;      // spins of a video run not yet finished
    bool awaitConfirm_ = false; // a run's spin waits for its dialog
    platform::RoutineId run_ = 0;
};
