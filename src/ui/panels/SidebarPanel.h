#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "ui/BasePanel.h"

#include <functional>

// A hint that leads to the host's side bar (its ok button asks the host to open it).
class SidebarPanel : public BasePanel {
    TANK_COMPONENT(SidebarPanel)
public:
    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("okBtm", okBtm);
        v("closeBtn", closeBtn);
    }

    void Init() override;
    platform::Button* BackButton() override { return closeBtn.get(); }
    void ShowPanel() override;

    platform::Ref<platform::Button> okBtm;
    platform::Ref<platform::Button> closeBtn;
};
