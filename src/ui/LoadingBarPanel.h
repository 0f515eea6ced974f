#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"

#include <functional>
#include <string_view>

// What the start screen and the loading screen share: a full-screen background that the host
// may replace with a picture, and a timed bar (not tied to real loading) whose end runs an
// action. With loadSpeed 1 the bar is full 3.5 s after the routine starts: 0.5 s of real time,
// then 1 s + 2 x loadSpeed of game time.
class LoadingBarPanel : public BasePanel {
public:
    static constexpr float kFirstStep = 0.6f;

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("slider", slider);
        v("bgImg", bgImg);
        v("fillImg", fillImg);
        v("loadText", loadText);
        v("loadSpeed", loadSpeed);
    }

    // Bar at 0 and hidden, background black, fill and caption transparent.
    void PrepareScreen();
    // Asks the host for picture `slot`; the answer replaces the background whenever it comes.
    void RequestPicture(int slot);
    // The timed routine; `whiteFirst` turns the background opaque white before the wait.
    platform::Routine SliderUpdate(bool whiteFirst, std::function<void()> done);

    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::Image> bgImg;
    platform::Ref<platform::Image> fillImg;
    platform::Ref<platform::TextLabel> loadText;
    float loadSpeed = 1.0f; // seconds of each of the two bar steps

protected:
    // The host's answer to the picture request; null when it had none.
    virtual void OnPicture(const platform::SpritePtr& picture);
    virtual std::string_view NoPictureLine() const = 0;
};
