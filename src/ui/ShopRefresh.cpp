/*
 * Passes a change of coins, brawn or items on to the panels that display it. Each call looks its
 * panel up through UIManager again and skips the refresh when the lookup yields null, for example
 * because the template is missing.
 */
#include "ui/ShopRefresh.h"

#include "ui/UIManager.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/ShopPanel.h"
#include "ui/panels/UpgradePanel.h"

void ShopRefresh::MenuCoins() {
    if (MainPanel* p = UIManager::Instance().GetPanel<MainPanel>()) p->ChangeCoins();
}

void ShopRefresh::MenuBrawn() {
    if (MainPanel* p = UIManager::Instance().GetPanel<MainPanel>()) p->ChangeBrawn();
}

void ShopRefresh::ShopCoins() {
    UIManager& ui = UIManager::Instance();
    if (ShopPanel* p = ui.GetPanel<ShopPanel>()) p->ChangeCoins();
    if (UpgradePanel* p = ui.GetPanel<UpgradePanel>()) p->ChangeCoins();
}

void ShopRefresh::HudState() {
    if (GamePanel* p = UIManager::Instance().GetPanel<GamePanel>()) p->RefState();
}

void ShopRefresh::HudItems() {
    if (GamePanel* p = UIManager::Instance().GetPanel<GamePanel>()) p->RefItem();
}

void ShopRefresh::LiveHudState() {
    // FindPanel returns a plain BasePanel, so the cast is made here; casting null gives null, so
    // one test covers an absent HUD too.
    if (auto* p = dynamic_cast<GamePanel*>(UIManager::Instance().FindPanel(GamePanel::kTypeName)))
        p->RefState();
}
