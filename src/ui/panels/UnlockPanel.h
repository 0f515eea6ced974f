#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "ui/BasePanel.h"

#include <functional>

// Offers the next locked level for a rewarded video. The video's result is granted whatever
// became of this dialog meanwhile (closed, or its scene gone): the callback holds no panel and
// reaches the level map through the panel manager when the result arrives.
class UnlockPanel : public BasePanel {
    TANK_COMPONENT(UnlockPanel)
public:
    static constexpr const char* kVideoReason = "unLock";

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("unLockBtn", unLockBtn);
        v("closeBtn", closeBtn);
    }

    void Init() override;
    platform::Button* BackButton() override { return closeBtn.get(); }
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // Asks the host for the "unLock" rewarded video.
    void UnLockLevel();
    // The video's result: success unlocks the next level, refreshes an open level map and
    // closes this dialog if it is still up; both outcomes are told to the player.
    static void OnVideoResult(bool success);

    platform::Ref<platform::Button> unLockBtn;
    platform::Ref<platform::Button> closeBtn;
};
