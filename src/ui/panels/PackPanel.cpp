/*
 * Takes the starter pack from the click to the reward dialog. GetPackReward asks the host for a
 * video, and the answer runs in static functions that work from the wallet, the panel manager and
 * a copied picture path. The wallet's IsGetPack state ties it together: it stops a second grant
 * and decides whether the get button is shown.
 */
#include "ui/panels/PackPanel.h"

#include "host/AdShow.h"
#include "host/ClientIde.h"
#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/ui/UiSystem.h"
#include "progress/BrawnManager.h"
#include "ui/PanelButtons.h"
#include "ui/ShopRefresh.h"
#include "ui/UIManager.h"
#include "ui/panels/TipsPanel.h"

using platform::Log;

void PackPanel::Init() {
    PanelButtons::Bind(*this, closeBtn, "closeBtn",
                       [] { UIManager::Instance().HidePanel<PackPanel>(); });
    PanelButtons::Bind(*this, getPackBtn, "getPackBtn", [this] { GetPackReward(); });
    RefButton();
}

void PackPanel::ShowPanel() {
    BasePanel::ShowPanel();
    RefButton();
    AdShow::AdCom();
}

void PackPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void PackPanel::RefButton() {
    if (platform::Button* b = getPackBtn.get())
        b->entity().setActive(!BrawnManager::Instance().IsGetPack());
}

void PackPanel::GetPackReward() {
    Log::info("获得礼包");
    // The picture goes by value: the answer must not need this dialog.
    ClientIdeSystem::Control(
        ClientIde::Video, kVideoTag, true,
        [picture = itemSprite](bool watched) { OnVideoResult(watched, picture); });
}

void PackPanel::OnVideoResult(bool watched, const std::string& picture) {
    if (!watched) {
        AdShow::AdAlert("获得礼包奖励失败!", "Failed to obtain Package!");
        return;
    }
    if (BrawnManager::Instance().IsGetPack()) {
        Log::info("PackPanel: the pack is already taken; the video grants nothing");
    } else {
        GetAllReward(picture);
    }
    // The panel is looked up afresh because it may no longer exist; the cast then yields null and
    // the button refresh is skipped.
    if (auto* panel = dynamic_cast<PackPanel*>(UIManager::Instance().FindPanel(kTypeName)))
        panel->RefButton();
}

void PackPanel::GetAllReward(const std::string& picture) {
    BrawnManager& wallet = BrawnManager::Instance();
    wallet.AddCoins(kCoins);
    wallet.AddBrawns(kBrawns);
    // Marks the pack as taken. This comes before the early return below, so the pack counts as
    // taken even when there is no dialog to show it.
    wallet.GetPack();
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<TipsPanel>();
    TipsPanel* tips = ui.GetPanel<TipsPanel>();
    if (!tips) return;
    platform::SpritePtr icon;
    // An empty path leaves the icon null, and the dialog still gets its title and callback.
    if (!picture.empty()) icon = tips->world().service<platform::UiSystem>().sprite(picture);
    tips->UpdateContext(std::string(kTitle), std::move(icon), [] {
        ShopRefresh::MenuBrawn();
        ShopRefresh::MenuCoins();
    });
}

TANK_REGISTER_COMPONENT(PackPanel)
