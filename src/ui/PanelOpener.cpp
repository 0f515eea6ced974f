/*
 * Connects one configured button, when the component starts, to showing the panel whose type name
 * is configured with it.
 */
#include "ui/PanelOpener.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/log/Log.h"
#include "ui/PanelSound.h"
#include "ui/UIManager.h"

void PanelOpener::start() {
    platform::Button* b = button.get();
    if (!b) {
        platform::Log::error("PanelOpener '{}': no button to open '{}' with", entity().path(),
                             panel);
        return;
    }
    // `panel` is read at each click, so changing it later needs no new binding.
    b->onClick().addListener(*this, [this] {
        UIManager::Instance().ShowPanel(panel);
        PanelSound::Play(PanelSound::kButton);
    });
}

TANK_REGISTER_COMPONENT(PanelOpener)
