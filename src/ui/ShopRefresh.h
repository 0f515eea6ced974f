#pragma once

// How a purchase or a reward refreshes the labels of the other panels: through the panel
// manager at the moment of the change, never through a pointer kept from the request, so a
// late host answer finds whatever panels are live then. Each touches only a live panel and
// creates none: a panel made later fills its labels when it starts.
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
    // The HUD's coins (kept for the callers that name the live form).
    static void LiveHudState();
};
