/*
 * Fills the reward dialog and runs the filler's callback on confirmation. An UpdateContext
 * overload sets the text and picture, and those that take a callback keep it in GetAction until
 * Confirm takes it out, runs it and hides the panel.
 */
#include "ui/panels/TipsPanel.h"

#include "host/AdShow.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "ui/PanelButtons.h"
#include "ui/UIManager.h"

#include <utility>

void TipsPanel::Init() {
    PanelButtons::Bind(*this, getBtn, "getBtn", [this] { Confirm(); });
}

void TipsPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void TipsPanel::Confirm() {
    // Taken out before it runs: a second tap during the fade-out, or a callback that fills the
    // dialog again, cannot run it twice.
    if (std::function<void()> action = std::exchange(GetAction, {})) action();
    UIManager::Instance().HidePanel<TipsPanel>();
}

void TipsPanel::UpdateContext(int type, int count, std::function<void()> cellBack) {
    if (platform::TextLabel* label = countText.get()) label->setText(std::to_string(count));
    // Type 2 picks entry 1; every other value, including an unknown one, falls back to entry 0.
    const std::size_t entry = type == kStamina ? 1 : 0;
    if (platform::Image* picture = image.get()) {
        // A list that is too short costs only the picture: the error is logged, and the amount and
        // the callback are still set.
        if (entry < sprites.size()) {
            picture->setSpritePath(sprites[entry]);
            // Comes after the new path, since the size is taken from the picture just set. The
            // title form leaves the size alone.
            picture->setNativeSize();
        } else {
            platform::Log::error("TipsPanel '{}': no picture {} in 'sprites' ({} entries)",
                                 entity().path(), entry, sprites.size());
        }
    }
    // Replaces a callback from an earlier fill that was not confirmed; that one is dropped without
    // running.
    GetAction = std::move(cellBack);
}

void TipsPanel::UpdateContext(const std::string& name, platform::SpritePtr icon) {
    if (platform::TextLabel* label = countText.get()) label->setText(name);
    if (platform::Image* picture = image.get()) picture->setSprite(std::move(icon));
}

void TipsPanel::UpdateContext(const std::string& name, platform::SpritePtr icon,
                              std::function<void()> cellBack) {
    UpdateContext(name, std::move(icon));
    GetAction = std::move(cellBack);
}

TANK_REGISTER_COMPONENT(TipsPanel)
