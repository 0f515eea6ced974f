#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <limits>

namespace platform {

// Other layout values for an element on a landscape screen (wider than high): a phone's
// upright design laid out again for a wide window. Each value left out keeps the element's
// own; turning the screen back upright restores what the element had. It follows the
// screen's orientation each frame.
class LandscapeLayout : public Component {
    TANK_COMPONENT(LandscapeLayout)
public:
    template <class V>
    void describe(V& v) {
        v("anchorMin", landscape_.anchorMin);
        v("anchorMax", landscape_.anchorMax);
        v("pivot", landscape_.pivot);
        v("anchoredPosition", landscape_.anchoredPosition);
        v("sizeDelta", landscape_.sizeDelta);
        v("scale", landscape_.scale);
        v("fontSize", landscape_.fontSize);
    }

    void awake() override;
    void onEnable() override { apply(); }
    void update() override { apply(); }

    // Lays the element out for the screen's orientation now.
    void apply();
    bool landscapeApplied() const { return applied_ == 1; }

private:
    static constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();
    struct Values {
        glm::vec2 anchorMin{kKeep};
        glm::vec2 anchorMax{kKeep};
        glm::vec2 pivot{kKeep};
        glm::vec2 anchoredPosition{kKeep};
        glm::vec2 sizeDelta{kKeep};
        float scale = kKeep; // the element's own x and y scale
        int fontSize = 0;    // of a TextLabel on the element; 0 keeps it
    };
    void set(const Values& v, const Values& given);

    Values landscape_;
    Values upright_;
    int applied_ = -1; // none yet, 0 upright, 1 landscape
};

} // namespace platform
