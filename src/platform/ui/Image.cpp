/*
 * Keeps an image's sprite and its resource path in step, and brings described values into range on
 * awake. Pictures named by path come from the world's UiSystem.
 */
#include "platform/ui/Image.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

std::span<const std::string_view> enumNames(Image::Type) {
    static constexpr std::array<std::string_view, 4> names = {"Simple", "Sliced", "Tiled",
                                                              "Filled"};
    return names;
}

std::span<const std::string_view> enumNames(Image::FillMethod) {
    static constexpr std::array<std::string_view, 5> names = {"Horizontal", "Vertical", "Radial90",
                                                              "Radial180", "Radial360"};
    return names;
}

void Image::setSprite(SpritePtr sprite) {
    sprite_ = std::move(sprite);
    // A path left behind would make awake() load the old picture after a null sprite was set.
    spritePath_.clear();
}

void Image::setSpritePath(std::string_view path) {
    spritePath_ = std::string(path);
    sprite_ = path.empty() ? nullptr : world().service<UiSystem>().sprite(path);
}

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::setNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    // With both anchors at one point, the size delta is the element's whole size, not an amount
    // added to a stretched one.
    rt->setAnchors(rt->anchorMin(), rt->anchorMin());
    rt->setSizeDelta(sprite_->nativeSize());
}

void Image::awake() {
    // describe() exposes the fields themselves, so loaded values have not passed through the
    // setters' range checks.
    setFillAmount(fillAmount_);
    setBorderScale(borderScale_);
    // A sprite set before awake is kept.
    if (!sprite_ && !spritePath_.empty()) sprite_ = world().service<UiSystem>().sprite(spritePath_);
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::Image)
