/*
 * Copies the scene's lighting into the world's RenderSettings once, on waking; later changes to
 * the fields do not reach the settings.
 */
#include "platform/render/SceneLighting.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"

namespace platform {

void SceneLighting::awake() {
    auto& settings = world().service<RenderSettings>();
    settings.setAmbientLight(ambientLight);
    settings.setFog({fogColor, fogStart, fogEnd});
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::SceneLighting)
