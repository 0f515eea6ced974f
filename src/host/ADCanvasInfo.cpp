/*
 * Runs the base start, then sets the nearest canvas scaler once for the screen's shape.
 */
#include "host/ADCanvasInfo.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/CanvasScaler.h"

TANK_REGISTER_COMPONENT(ADCanvasInfo)

void ADCanvasInfo::start() {
    NativeAdView::start();
    // Landscape screens match the height of a landscape design, portrait ones the width.
    platform::CanvasScaler* scaler = nullptr;
    // The search begins at this entity and climbs; the first scaler found wins.
    for (platform::Entity* e = &entity(); e && !scaler; e = e->parent())
        scaler = e->getComponent<platform::CanvasScaler>();
    if (!scaler) return;
    const auto& settings = world().service<platform::RenderSettings>();
    // A square screen counts as portrait. At 1280 x 720 the height decides, giving a scale of 720
    // / 576 = 1.25.
    if (settings.screenWidth() > settings.screenHeight()) {
        scaler->matchWidthOrHeight = 1.0f;
        scaler->referenceResolution = {1024.0f, 576.0f};
    } else {
        scaler->matchWidthOrHeight = 0.0f;
        scaler->referenceResolution = {576.0f, 1024.0f};
    }
}
