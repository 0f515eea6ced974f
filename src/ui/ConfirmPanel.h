#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "ui/BasePanel.h"

// A yes-or-no dialog: no (and Escape) hides it, yes runs the dialog's own action. The exit
// and logout confirmations differ only in how they show, hide and confirm.
class ConfirmPanel : public BasePanel {
public:
    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("noBtn", noBtn);
        v("yesBtn", yesBtn);
    }

    void Init() override;
    platform::Button* BackButton() override { return noBtn.get(); }

    platform::Ref<platform::Button> noBtn;
    platform::Ref<platform::Button> yesBtn;

protected:
    virtual void OnYes() = 0;
};
