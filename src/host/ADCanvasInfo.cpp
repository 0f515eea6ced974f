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
    for (platform::Entity* e = &entity(); e && !scaler; e = e->parent())
        scaler = e->getComponent<platform::CanvasScaler>();
    if (!scaler) return;
    const auto& settings = world().service<platform::RenderSettings>();
    if (settings.screenWidth() > settings.screenHeight()) {
        scaler->matchWidthOrHeight = 1.0f;
        scaler->referenceResolution = {1024.0f, 576.0f};
    } else {
        scaler->matchWidthOrHeight = 0.0f;
        scaler->referenceResolution = {576.0f, 1024.0f};
    }
}

NativeAdView::Elements ADCanvasInfo::elements() {
    Elements el;
    el.nativeAd = &NativeAd;
    el.imageGroup = &AdImageGroup;
    el.image = &AdImage;
    el.textGroup = &AdTextGroup;
    el.smallGroup = &AdSmallGroup;
    el.smallImage = &AdSmallImage;
    el.threeGroup = &AdThreeGroup;
    el.threeImages = &AdThreeImages;
    el.videoGroup = &AdVideoGroup;
    el.video = &Advideo;
    el.closeBtn = &AdCloseBtn;
    el.closeIcon = &AdCloseIcon;
    el.adBtn = &AdBtn;
    el.btnText = &AdBtnText;
    el.sourceText = &AdSourceText;
    el.title = &AdTitle;
    return el;
}
