#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiEvent.h"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

// The rain of lucky bags: every createSpeed seconds a bag button from "UI/Btn/FDBtn" appears
// at the next spawn point and falls (slanting or straight down) for 1 to 4 seconds, while a
// countdown runs the rain's seconds down. Everything runs on the real clock.
class RainAnime : public platform::Component {
    TANK_COMPONENT(RainAnime)
public:
    static constexpr std::string_view kBagTemplate = "UI/Btn/FDBtn";

    template <class V>
    void describe(V& v) {
        v("downPostions", downPostions);
        v("italicPostions", italicPostions);
        v("timeText", timeText);
        v("bagParent", bagParent);
        v("minDownSpeed", minDownSpeed);
        v("maxDownSpeed", maxDownSpeed);
        v("createSpeed", createSpeed);
        v("time", time);
        v("DidLine", DidLine);
        v("DownType", DownType);
    }

    void start() override;
    void onDestroy() override;

    // A new falling bag, or null when the template or the spawn points are missing.
    platform::Entity* InitBtn();
    void DieBtn(platform::Entity& btn);
    void ClearBtn();

    platform::Routine BtnRain();     // slanting
    platform::Routine BtnDownRain(); // vertical
    platform::Routine TimeDown();

    std::vector<platform::Ref<platform::Entity>> downPostions;
    std::vector<platform::Ref<platform::Entity>> italicPostions;
    platform::Ref<platform::TextLabel> timeText;
    // Where the bags fall: a layer drawn under the timer and the buttons (the panel canvas when
    // unset, over everything).
    platform::Ref<platform::Entity> bagParent;
    float minDownSpeed = 1.0f; // seconds of a bag's fall
    float maxDownSpeed = 4.0f;
    float createSpeed = 0.4f; // real seconds between two bags
    int time = 20;            // seconds left; never reset
    int index = 0;            // next spawn point
    glm::vec3 DownLine{0.0f}; // where the last bag's fall ends (canvas units)
    float DidLine = 1400.0f;  // how far a bag falls on each axis
    bool DownType = false;    // true: slanting rain
    // Heard by the panel that shows the rain: a bag tapped (before it goes), the time up.
    platform::UiEvent<> bagTapped;
    platform::UiEvent<> rainOver;
    std::vector<platform::Ref<platform::Entity>> buttons; // falling bags
    int spawned = 0;                                      // bags made so far

private:
    platform::Routine fall(bool slanting);
};
