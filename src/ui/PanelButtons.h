#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

#include <functional>
#include <string_view>

class BasePanel;

// How panels bind their configured buttons: the listener belongs to the panel, so it never
// runs once the panel is destroyed, and a button missing from the template is logged.
class PanelButtons {
public:
    // Panels of later screens, shown by name until their classes exist.
    static constexpr std::string_view kBrawnPanel = "BrawnPanel";
    static constexpr std::string_view kShopPanel = "ShopPanel";
    static constexpr std::string_view kUpgradePanel = "UpgradePanel";
    static constexpr std::string_view kMainPanel = "MainPanel";

    // Runs `action`, then plays the click sound.
    static void Bind(BasePanel& panel, const platform::Ref<platform::Button>& button,
                     std::string_view name, std::function<void()> action);
    // Runs `action` only (the item buttons make no click sound).
    static void BindSilent(BasePanel& panel, const platform::Ref<platform::Button>& button,
                           std::string_view name, std::function<void()> action);
};
