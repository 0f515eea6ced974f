#include "ui/ClockStop.h"

#include "platform/core/World.h"
#include "ui/UIManager.h"

#include <string_view>

namespace {
constexpr std::string_view kStoppers[] = {"PausePanel", "FDPanel", "FDYPanel"};
} // namespace

bool ClockStop::Held() {
    UIManager& ui = UIManager::Instance();
    for (std::string_view name : kStoppers)
        if (const BasePanel* p = ui.FindPanel(name);
            p && p->entity().activeSelf() && !p->hiding() && !p->entity().isDestroying())
            return true;
    return false;
}

void ClockStop::Apply(platform::World& world) { world.time().timeScale = Held() ? 0.0f : 1.0f; }
