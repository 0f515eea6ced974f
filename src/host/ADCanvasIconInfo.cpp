/*
 * Adds a small floating icon to the base ad view. showSpecial chooses by icon type: the mini type
 * places both forms, loads the mini picture and returns true, while other types only place the
 * large form and return false. Icon_NativeGroup is the outer switch over both forms.
 */
#include "host/ADCanvasIconInfo.h"

#include "platform/core/ComponentRegistry.h"

#include <nlohmann/json.hpp>

TANK_REGISTER_COMPONENT(ADCanvasIconInfo)

void ADCanvasIconInfo::infoNative() {
    NativeAdView::infoNative();
    setActive(&Icon_miniAD, false);
    setActive(&Icon_NativeAd, false);
    clearPicture(&Icon_miniAdImage);
}

// Does nothing when the reference is empty or the entity has no RectTransform.
void ADCanvasIconInfo::place(const platform::Ref<platform::Entity>& target, const QELIconAd& hint) {
    if (platform::Entity* e = target.get())
        if (auto* rect = e->getComponent<platform::RectTransform>()) ApplyLayoutHint(*rect, hint);
}

bool ADCanvasIconInfo::showSpecial(const QELNaviteAdData& adInfo, const QELNaviteAdItem& item) {
    if (adInfo.icon.type != kMiniIcon) {
        place(Icon_NativeAd, adInfo.icon);
        return false;
    }
    place(Icon_miniAD, adInfo.icon);
    place(Icon_NativeAd, adInfo.icon);
    // The item's icon wins, then the first listed image; with neither, the empty icon string is
    // passed on.
    const std::string& url = !item.icon.empty()
                                 ? item.icon
                                 : (item.imgUrlList.empty() ? item.icon : item.imgUrlList.front());
    showADMiniImage(url);
    // Without the group the mini icon would be active itself yet still hidden, and shown would
    // report false.
    setActive(&Icon_NativeGroup, true);
    return true;
}

void ADCanvasIconInfo::showADMiniImage(const std::string& url) {
    loadPicture(Icon_miniAdImage, url);
    setActive(&Icon_miniAD, true);
}

// The two forms keep their own flags, so showing the group again brings back whichever was on.
void ADCanvasIconInfo::setIconShow(int type) { setActive(&Icon_NativeGroup, type == 1); }

void ADCanvasIconInfo::showRoot() {
    setActive(&Icon_NativeAd, true);
    setActive(&Icon_NativeGroup, true);
}

// The group stays as it is; shown turns false because neither form is active.
void ADCanvasIconInfo::hideRoot() {
    setActive(&Icon_NativeAd, false);
    setActive(&Icon_miniAD, false);
}

bool ADCanvasIconInfo::shown() const {
    const platform::Entity* group = Icon_NativeGroup.get();
    if (!group || !group->activeInHierarchy()) return false;
    const platform::Entity* ad = Icon_NativeAd.get();
    const platform::Entity* mini = Icon_miniAD.get();
    return (ad && ad->activeSelf()) || (mini && mini->activeSelf());
}

nlohmann::json ADCanvasIconInfo::snapshot() const {
    nlohmann::json j = NativeAdView::snapshot();
    const platform::Entity* mini = Icon_miniAD.get();
    j["mini"] = mini && mini->activeSelf();
    j["pictures"]["mini"] = pictureState(&Icon_miniAdImage);
    return j;
}

void ADCanvasIconInfo::bindButtons() {
    NativeAdView::bindButtons();
    // The icon itself is the advertisement.
    if (platform::Entity* mini = Icon_miniAD.get()) {
        platform::Ref<platform::Button> tap(mini->getComponent<platform::Button>());
        bind(&tap, &NativeAdView::clickNativeBtn);
    }
    bind(&Icon_miniAdCloseBtn, &NativeAdView::onNativeClose);
}

bool ADCanvasIconInfo::onMessage(std::string_view name, const platform::MessageArg& arg) {
    if (name == "setIconShow") {
        setIconShow(arg.asInt());
        return true;
    }
    // Names not handled here go to the base view, so its messages keep working.
    return NativeAdView::onMessage(name, arg);
}
