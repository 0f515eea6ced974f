#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"

#include <string_view>

// The privacy gate of the first scene. It hands over to the start scene at once; when the host
// asks (callSHowPP) it shows its consent view unless the player has already agreed, and the
// view's buttons show the policy, quit, or record consent and go on.
class PrivacyPolicy : public platform::Component {
    TANK_COMPONENT(PrivacyPolicy)
public:
    static constexpr std::string_view kConsentKey = "Agree to the privacy policy";
    static constexpr std::string_view kAgreed = "Agreed";

    template <class V>
    void describe(V& v) {
        v("view", view);
        v("canvasScaler", canvasScaler);
        v("ppBtn", ppBtn);
        v("exitBtn", exitBtn);
        v("enterBtn", enterBtn);
    }

    void start() override;
    bool onMessage(std::string_view name, const platform::MessageArg& arg) override;

    // Loads the start scene (build position 1).
    void openGame();
    // Straight on with consent stored, else the consent view.
    void showPPScene();
    void showPP();
    void onExit();
    void onEnter();
    static bool HasConsent();

    platform::Ref<platform::Entity> view;               // the consent view
    platform::Ref<platform::CanvasScaler> canvasScaler; // the gate's canvas; found above if unset
    platform::Ref<platform::Button> ppBtn;
    platform::Ref<platform::Button> exitBtn;
    platform::Ref<platform::Button> enterBtn;
};
