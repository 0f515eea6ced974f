#pragma once

#include "host/NativeAdView.h"

// The second native-ad view: the same advertisement in its own canvas, placed by the host's
// layout hints, or a small floating icon advertisement (icon type 2). Its reports carry the
// prefix "icon_".
class ADCanvasIconInfo : public NativeAdView {
    TANK_COMPONENT(ADCanvasIconInfo)
public:
    // Compared with the icon type of the advertisement; any other value takes the large form.
    static constexpr int kMiniIcon = 2;

    template <class V>
    void describe(V& v) {
        // Each key equals its field's name; a template must use the same spelling.
        v("Icon_NativeGroup", Icon_NativeGroup);
        v("Icon_miniAD", Icon_miniAD);
        v("Icon_miniAdImage", Icon_miniAdImage);
        v("Icon_miniAdCloseBtn", Icon_miniAdCloseBtn);
        v("Icon_miniAdCloseIcon", Icon_miniAdCloseIcon);
        v("Icon_NativeAd", Icon_NativeAd);
        v("Icon_AdImageGroup", Icon_AdImageGroup);
        v("Icon_AdImage", Icon_AdImage);
        v("Icon_AdTextGroup", Icon_AdTextGroup);
        v("Icon_AdSmallGroup", Icon_AdSmallGroup);
        v("Icon_AdSmallImage", Icon_AdSmallImage);
        v("Icon_AdThreeGroup", Icon_AdThreeGroup);
        v("Icon_AdThreeImages", Icon_AdThreeImages);
        v("Icon_AdVideoGroup", Icon_AdVideoGroup);
        v("Icon_Advideo", Icon_Advideo);
        v("Icon_AdCloseBtn", Icon_AdCloseBtn);
        v("Icon_AdCloseIcon", Icon_AdCloseIcon);
        v("Icon_AdSourceText", Icon_AdSourceText);
        v("Icon_AdTitle", Icon_AdTitle);
    }

    void infoNative() override;
    // Loads the picture into the small icon and shows it.
    void showADMiniImage(const std::string& url);
    // 1 shows the whole view, anything else hides it.
    void setIconShow(int type);

    // True only if the group is active along with its parents and at least one form is switched
    // on.
    bool shown() const override;
    // Extends the base snapshot with the mini form's flag and its picture state.
    nlohmann::json snapshot() const override;
    bool onMessage(std::string_view name, const platform::MessageArg& arg) override;

    // Outer switch that setIconShow turns on and off.
    platform::Ref<platform::Entity> Icon_NativeGroup;
    // Root of the mini form; infoNative and hideRoot switch it off.
    platform::Ref<platform::Entity> Icon_miniAD;
    platform::Ref<platform::Image> Icon_miniAdImage;
    platform::Ref<platform::Button> Icon_miniAdCloseBtn; // closes the small icon
    platform::Ref<platform::Image> Icon_miniAdCloseIcon;
    // Root of the large form; it takes the layout hint for every icon type.
    platform::Ref<platform::Entity> Icon_NativeAd;
    platform::Ref<platform::Entity> Icon_AdImageGroup;
    platform::Ref<platform::Image> Icon_AdImage;
    platform::Ref<platform::Entity> Icon_AdTextGroup;
    platform::Ref<platform::Entity> Icon_AdSmallGroup;
    platform::Ref<platform::Image> Icon_AdSmallImage;
    platform::Ref<platform::Entity> Icon_AdThreeGroup;
    std::vector<platform::Ref<platform::Image>> Icon_AdThreeImages;
    platform::Ref<platform::Entity> Icon_AdVideoGroup;
    platform::Ref<platform::Image> Icon_Advideo;
    // Despite the name this is an image; the button is Icon_AdCloseIcon.
    platform::Ref<platform::Image> Icon_AdCloseBtn;
    platform::Ref<platform::Button> Icon_AdCloseIcon;
    platform::Ref<platform::TextLabel> Icon_AdSourceText;
    platform::Ref<platform::TextLabel> Icon_AdTitle;

protected:
    Elements elements() override { return ElementsOf(*this, "Icon_"); }
    std::string_view reportPrefix() const override { return "icon_"; }
    bool showSpecial(const QELNaviteAdData& adInfo, const QELNaviteAdItem& item) override;
    bool placesCard() const override { return false; } // the host's layout hints place it
    void showRoot() override;
    void hideRoot() override;
    void bindButtons() override;

private:
    void place(const platform::Ref<platform::Entity>& target, const QELIconAd& hint);
};
