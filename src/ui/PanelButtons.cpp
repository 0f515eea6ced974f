/*
 * Turns a configured button reference and an action into a click listener that belongs to the
 * panel. The audible form wraps the action and passes it to the silent form, so the missing-button
 * check and the registration are in one place.
 */
#include "ui/PanelButtons.h"

#include "platform/core/Entity.h"
#include "platform/log/Log.h"
#include "ui/BasePanel.h"
#include "ui/PanelSound.h"

void PanelButtons::BindSilent(BasePanel& panel, const platform::Ref<platform::Button>& button,
                              std::string_view name, std::function<void()> action) {
    platform::Button* b = button.get();
    if (!b) {
        platform::Log::error("{} '{}': button '{}' is not set; it does nothing", panel.typeName(),
                             panel.entity().path(), name);
        return;
    }
    b->onClick().addListener(panel, std::move(action));
}

void PanelButtons::Bind(BasePanel& panel, const platform::Ref<platform::Button>& button,
                        std::string_view name, std::function<void()> action) {
    BindSilent(panel, button, name, [action = std::move(action)] {
        // An empty `action` would throw std::bad_function_call here at the click, not while
        // binding.
        action();
        PanelSound::Play(PanelSound::kButton);
    });
}
