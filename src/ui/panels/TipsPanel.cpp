#include "ui/panels/TipsPanel.h"

#include "platform/core/ComponentRegistry.h"

void TipsPanel::Init() {}

void TipsPanel::UpdateContext(int, int, std::function<void()> cellBack) {
    GetAction = std::move(cellBack);
}

void TipsPanel::UpdateContext(const std::string&, platform::SpritePtr) {}

void TipsPanel::UpdateContext(const std::string& name, platform::SpritePtr icon,
                              std::function<void()> cellBack) {
    UpdateContext(name, std::move(icon));
    GetAction = std::move(cellBack);
}

TANK_REGISTER_COMPONENT(TipsPanel)
