#include "platform/render/SceneLighting.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"

namespace platform {

void SceneLighting::awake() { world().service<RenderSettings>().setAmbientLight(ambientLight); }

} // namespace platform

TANK_REGISTER_COMPONENT(platform::SceneLighting)
