/*
 * Supplies the base ad view with the elements of the full-size form. describe exposes the
 * references under their field names, and elements passes them on through ElementsOf with an empty
 * prefix, where the icon view uses "Icon_". Showing, hiding and reporting stay with the base; only
 * start is extended.
 */
#pragma once

#include "host/NativeAdView.h"

// The full native-ad view, drawn in its own canvas over the game.
class ADCanvasInfo : public NativeAdView {
    TANK_COMPONENT(ADCanvasInfo)
public:
    template <class V>
    void describe(V& v) {
        // Keys match the field names, so a template must spell them the same way.
        v("NativeAd", NativeAd);
        v("AdImageGroup", AdImageGroup);
        v("AdImage", AdImage);
        v("AdTextGroup", AdTextGroup);
        v("AdSmallGroup", AdSmallGroup);
        v("AdSmallImage", AdSmallImage);
        v("AdThreeGroup", AdThreeGroup);
        v("AdThreeImages", AdThreeImages);
        v("AdVideoGroup", AdVideoGroup);
        v("Advideo", Advideo);
        v("AdCloseBtn", AdCloseBtn);
        v("AdCloseIcon", AdCloseIcon);
        v("AdBtn", AdBtn);
        v("AdBtnText", AdBtnText);
        v("AdSourceText", AdSourceText);
        v("AdTitle", AdTitle);
    }

    // Also fits the canvas scaler to the screen's orientation.
    void start() override;

    platform::Ref<platform::Entity> NativeAd;
    platform::Ref<platform::Entity> AdImageGroup;
    platform::Ref<platform::Image> AdImage;
    platform::Ref<platform::Entity> AdTextGroup;
    platform::Ref<platform::Entity> AdSmallGroup;
    platform::Ref<platform::Image> AdSmallImage;
    platform::Ref<platform::Entity> AdThreeGroup;
    std::vector<platform::Ref<platform::Image>> AdThreeImages;
    platform::Ref<platform::Entity> AdVideoGroup;
    platform::Ref<platform::Image> Advideo;
    // An image in spite of its name; the button is AdCloseIcon.
    platform::Ref<platform::Image> AdCloseBtn;
    platform::Ref<platform::Button> AdCloseIcon;
    // The icon view has no counterpart to this button and its text.
    platform::Ref<platform::Button> AdBtn;
    platform::Ref<platform::TextLabel> AdBtnText;
    platform::Ref<platform::TextLabel> AdSourceText;
    platform::Ref<platform::TextLabel> AdTitle;

protected:
    Elements elements() override { return ElementsOf(*this, ""); }
    // Empty, so reports from this view carry no prefix, unlike the icon view's.
    std::string_view reportPrefix() const override { return ""; }
};
