#include "ui/BackKey.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "ui/UIManager.h"

void BackKey::update() {
    const auto* input = world().findService<platform::Input>();
    if (input && input->getKeyDown(platform::Key::Escape)) UIManager::Instance().Back();
}

TANK_REGISTER_COMPONENT(BackKey)
