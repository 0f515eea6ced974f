#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

#include <string>

// A button that shows a panel by its type name through the panel manager, for screens that
// open dialogs without code of their own (galleries, tools):
//   { "type": "PanelOpener", "button": "#Button", "panel": "SignPanel" }
class PanelOpener : public platform::Component {
    TANK_COMPONENT(PanelOpener)
public:
    template <class V>
    void describe(V& v) {
        v("button", button);
        v("panel", panel);
    }

    void start() override;

    platform::Ref<platform::Button> button;
    std::string panel;
};
