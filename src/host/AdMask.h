#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

#include <string>
#include <string_view>

// A full-screen mask that the host takes down (abMask).
class AdMask : public platform::Component {
    TANK_COMPONENT(AdMask)
public:
    template <class V>
    void describe(V& v) {
        v("View", View);
    }

    void start() override;
    bool onMessage(std::string_view name, const platform::MessageArg& arg) override;
    // Hides the mask; the host's text is not used.
    void Show(const std::string& val);

    platform::Ref<platform::Entity> View;
};
