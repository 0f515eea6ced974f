#include "ui/ShopRefresh.h"

#include "ui/UIManager.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/ShopPanel.h"
#include "ui/panels/UpgradePanel.h"

namespace {

// A refresh reaches only panels that exist: one that does not fills its labels when it starts.
template <class T>
T* live() {
    return dynamic_cast<T*>(UIManager::Instance().FindPanel(T::kTypeName));
}

} // namespace

void ShopRefresh::MenuCoins() {
    if (MainPanel* p = live<MainPanel>()) p->ChangeCoins();
}

void ShopRefresh::MenuBrawn() {
    if (MainPanel* p = live<MainPanel>()) p->ChangeBrawn();
}

void ShopRefresh::ShopCoins() {
    if (ShopPanel* p = live<ShopPanel>()) p->ChangeCoins();
    if (UpgradePanel* p = live<UpgradePanel>()) p->ChangeCoins();
}

void ShopRefresh::HudState() {
    if (GamePanel* p = live<GamePanel>()) p->RefState();
}

void ShopRefresh::HudItems() {
    if (GamePanel* p = live<GamePanel>()) p->RefItem();
}

void ShopRefresh::LiveHudState() { HudState(); }
