#include "ui/VideoRewardPanel.h"

#include "host/AdShow.h"
#include "host/ClientIde.h"
#include "host/ClientIdeSystem.h"
#include "ui/PanelButtons.h"
#include "ui/UIManager.h"

void VideoRewardPanel::Init() {
    PanelButtons::Bind(*this, noBtn, "noBtn",
                       [name = typeName()] { UIManager::Instance().HidePanel(name); });
    PanelButtons::Bind(*this, freeBtn, "freeBtn", [this] { RequestVideo(); });
}

void VideoRewardPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void VideoRewardPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void VideoRewardPanel::RequestVideo() {
    // No owner and no panel in the callback: the answer must pay even when this dialog is gone
    // by then. The reward is a constant of the dialog's class and outlives every panel.
    const Reward* r = &reward();
    ClientIdeSystem::Control(ClientIde::Video, r->tag, true,
                             [r](bool watched) { OnVideoResult(*r, watched); });
}

void VideoRewardPanel::OnVideoResult(const Reward& reward, bool watched) {
    if (!watched) {
        AdShow::AdAlert(reward.failure.chinese, reward.failure.english);
        return;
    }
    reward.grant();
    UIManager::Instance().HidePanel(reward.panel);
    AdShow::AdAlert(reward.success.chinese, reward.success.english);
}
