#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

// Keeps a form out of the host's unsafe area: the reported size becomes an inset at the top
// (portrait) or on both sides (landscape).
class AdaptScreen : public platform::Component {
    TANK_COMPONENT(AdaptScreen)
public:
    template <class V>
    void describe(V& v) {
        v("IsPortrait", IsPortrait);
        v("rectTransform", rectTransform);
    }
    void start() override;
    void Apply(int safeSize);

    bool IsPortrait = true;
    platform::Ref<platform::RectTransform> rectTransform; // the form; this entity's when unset
    int hight = 0;
    int width = 0;
};
