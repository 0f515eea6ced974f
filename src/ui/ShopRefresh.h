#pragma once

// How a purchase or a reward refreshes the labels of the other panels: through the panel
// manager at the moment of the change, never through a pointer kept from the request, so a
// late host answer finds whatever panels are live then. "Show" forms create a missing panel
// hidden (it is then filled once more when it starts); "Live" forms only touch a live one.
class ShopRefresh {
public:
    // The main menu's coin and stamina labels.
    static void MenuCoins();
    static void MenuBrawn();
    // Coin labels of both shops.
    static void ShopCoins();
    // The HUD's coins, waves and tank picture; the item counts.
    static void HudState();
    static void HudItems();
    // The HUD's coins only when a HUD is live (a purchase in the menu creates none).
    static void LiveHudState();
};
