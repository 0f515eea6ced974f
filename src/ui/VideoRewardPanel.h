#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "ui/BasePanel.h"

#include <functional>
#include <string_view>

// Base of the dialogs that trade one rewarded video for a grant. The grant does not depend on
// the dialog: a result that arrives after the dialog closed (or after a scene change) still
// pays and refreshes the labels that are live then; only the dialog's own hide is skipped.
class VideoRewardPanel : public BasePanel {
public:
    struct Alert {
        std::string_view chinese;
        std::string_view english;
    };
    // What one dialog class asks for, gives and says.
    struct Reward {
        std::string_view panel; // type name of the dialog, for its hide on success
        std::string_view tag;   // tag of the video request
        void (*grant)();        // adds to the wallet and refreshes the labels
        Alert success;
        Alert failure;
    };

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("noBtn", noBtn);
        v("freeBtn", freeBtn);
    }
    void Init() override;
    platform::Button* BackButton() override { return noBtn.get(); }
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // Asks the host for the video.
    void RequestVideo();
    // The host's answer to a video of `reward`.
    static void OnVideoResult(const Reward& reward, bool watched);

    platform::Ref<platform::Button> noBtn;
    platform::Ref<platform::Button> freeBtn;

protected:
    virtual const Reward& reward() const = 0;
};
