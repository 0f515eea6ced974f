#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"

#include <functional>

// A one-button message; its opener fills `message`.
class MsgPanel : public BasePanel {
    TANK_COMPONENT(MsgPanel)
public:
    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("message", message);
        v("okBtm", okBtm);
    }

    void Init() override;
    platform::Button* BackButton() override { return okBtm.get(); }
    void ShowPanel() override;

    platform::Ref<platform::TextLabel> message;
    platform::Ref<platform::Button> okBtm;
};
