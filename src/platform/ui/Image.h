#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <span>
#include <string>
#include <string_view>

namespace platform {

// A sprite (or a plain colour rectangle without one) filling the element's rectangle.
// "Sliced" images keep the sprite's border (its corners and edges) at borderScale units per
// pixel and stretch the rest; a sprite without a border draws as a simple one. "Filled"
// images show fillAmount (0..1) of the sprite, cut along fillMethod from fillOrigin; a
// horizontal or vertical fill of a sprite with a border is sliced into the filled part, so a
// bar's rounded end follows its value. "Tiled" draws as "Sliced" for now.
class Image : public Graphic {
    TANK_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    template <class V>
    void describe(V& v) {
        describeGraphic(v);
        v("sprite", spritePath_); // resource path of a picture
        v("imageType", type_);    // "type" names the component in templates
        v("fillMethod", fillMethod_);
        v("fillOrigin", fillOrigin_);
        v("fillAmount", fillAmount_);
        v("fillClockwise", fillClockwise_);
        v("preserveAspect", preserveAspect_);
        v("envelope", envelope_);
        v("borderScale", borderScale_);
    }

    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr sprite);
    // Loads (once per world) the picture at a resource path; empty clears the sprite.
    void setSpritePath(std::string_view path);
    const std::string& spritePath() const { return spritePath_; }

    Type type() const { return type_; }
    void setType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }
    // With preserveAspect: cover the rectangle (cutting off the overflow) instead of fitting
    // inside it, for backgrounds on screens of any shape.
    bool envelope() const { return envelope_; }
    void setEnvelope(bool on) { envelope_ = on; }
    // Local units covered by one pixel of the sprite's border (sliced drawing).
    float borderScale() const { return borderScale_; }
    void setBorderScale(float s) { borderScale_ = s > 0.0f && s < 1e6f ? s : 1.0f; }

    // Sizes the element to the sprite's native size, pinning its anchors together.
    void setNativeSize();

    void awake() override;

private:
    SpritePtr sprite_;
    std::string spritePath_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool envelope_ = false;
    float borderScale_ = 1.0f;
};

std::span<const std::string_view> enumNames(Image::Type);
std::span<const std::string_view> enumNames(Image::FillMethod);

} // namespace platform
