#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <array>
#include <functional>
#include <vector>

class ChannelObj;

// Base of every screen. Its creation step finds the two alpha groups and asks the host for
// the safe area; starting runs Init and the buttons' pop-in; showing and hiding play the
// shared animation, all of it on the real clock, so that it plays over a paused game.
class BasePanel : public platform::Component {
public:
    template <class V>
    void describe(V& v) {
        v("OpenButtnAnime", OpenButtnAnime);
        v("fadeTime", fadeTime);
        v("rectTransform", rectTransform);
        v("formTransForm", formTransForm);
        v("IsPortrait", IsPortrait);
        v("buttons", buttons);
    }

    void awake() override;
    void start() override;

    virtual void Init() = 0;
    virtual void ShowPanel();
    virtual void HidePanel(std::function<void()> cellBack);
    // The control that closes or dismisses the panel, which Escape and a gamepad's B press;
    // null for screens that are not closed (the menu, the HUD, the result panels).
    virtual platform::Button* BackButton() { return nullptr; }

    void PanelFadeIn();
    void PanelFadeOut();
    void ButtonsAnime();
    // Applies the host's safe-area size to the form.
    void ApplySafeArea(int safeSize);
    // From a hide until the fade-out ends (then the panel is destroyed) or CancelHide.
    bool hiding() const { return hiding_; }
    // Stops a fade-out under way, so that the panel can be shown again and stay: a second
    // reward confirmed while the first one's dialog fades out keeps its dialog.
    void CancelHide();

    bool OpenButtnAnime = false;
    float fadeTime = 1.0f;
    platform::Ref<platform::RectTransform> rectTransform;
    platform::Ref<platform::RectTransform> formTransForm;
    bool IsPortrait = true;
    std::vector<platform::Ref<platform::Entity>> buttons;
    platform::Ref<platform::AlphaGroup> canvasGroup;      // on the first child
    platform::Ref<platform::AlphaGroup> panelCanvasGroup; // on the panel's own entity
    int hight = 0;
    int width = 0;
    std::function<void()> hideCellBack;

private:
    bool hiding_ = false;
    std::array<platform::TweenHandleBase, 3> hideTweens_; // slide, shrink, fades
};
