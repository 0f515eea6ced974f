/*
 * Registers canvases with the UI system while they are enabled and fits root canvases to the
 * screen. awake() makes sure there is a RectTransform before onEnable() calls refresh(), which
 * writes that rectangle's fields directly.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

bool Canvas::isRootCanvas() const {
    for (const Entity* e = entity().parent(); e; e = e->parent())
        if (e->getComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvasOf(const Entity& entity) {
    Canvas* found = nullptr;
    // Keeps overwriting the result on the way up, so the topmost canvas wins.
    for (const Entity* e = &entity; e; e = e->parent())
        if (Canvas* c = e->getComponent<Canvas>()) found = c;
    return found;
}

void Canvas::refresh(glm::vec2 screen) {
    if (!isRootCanvas()) return;
    const CanvasScaler* scaler = getComponent<CanvasScaler>();
    scale_ = scaler && scaler->enabled() ? scaler->scaleFactorFor(screen) : 1.0f;
    // Written as a negation so NaN is caught as well as zero and below; the screen size is divided
    // by this next.
    if (!(scale_ > 0.0f)) scale_ = 1.0f;
    RectTransform* rt = getComponent<RectTransform>();
    if (!rt) return;
    rt->anchorMin_ = glm::vec2(0.0f);
    rt->anchorMax_ = glm::vec2(0.0f);
    rt->pivot_ = glm::vec2(0.5f);
    // At scale 0.5 a 540x960 screen becomes 1080x1920 units, centred on pixel (270, 480).
    rt->sizeDelta_ = screen / scale_;
    rt->anchoredPosition_ = screen * 0.5f;
    rt->synced_ = false;
    transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    transform().setLocalScale(glm::vec3(scale_));
    rt->refresh();
}

void Canvas::awake() {
    if (!getComponent<RectTransform>()) entity().addComponent<RectTransform>();
}

void Canvas::onEnable() {
    UiSystem& ui = world().service<UiSystem>();
    ui.addCanvas(*this);
    refresh(ui.screenSize());
}

void Canvas::onDisable() {
    if (UiSystem* ui = world().findService<UiSystem>()) ui->removeCanvas(*this);
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::Canvas)
