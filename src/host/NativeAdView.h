#pragma once

#include "host/QELIconAd.h"
#include "host/QELNaviteAdData.h"
#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the two native-ad views share: showing a host's advertisement in configured elements,
// loading its pictures by address, and reporting showing, clicks, downloads and closing.
// Each view names its elements its own way (a prefix before the names of the roles) and hands
// them over through elements(), read off its field list.
class NativeAdView : public platform::Component {
public:
    // The configured elements of a view, by role. Any may be unset (then it is skipped).
    struct Elements {
        platform::Ref<platform::Entity>* nativeAd = nullptr; // the whole advertisement
        platform::Ref<platform::Entity>* imageGroup = nullptr;
        platform::Ref<platform::Image>* image = nullptr;
        platform::Ref<platform::Entity>* textGroup = nullptr;
        platform::Ref<platform::Entity>* smallGroup = nullptr;
        platform::Ref<platform::Image>* smallImage = nullptr;
        platform::Ref<platform::Entity>* threeGroup = nullptr; // its own Image is the first picture
        std::vector<platform::Ref<platform::Image>>* threeImages = nullptr;
        platform::Ref<platform::Entity>* videoGroup = nullptr;
        platform::Ref<platform::Image>* video = nullptr;
        platform::Ref<platform::Image>* closeBtn = nullptr; // the close area
        platform::Ref<platform::Button>* closeIcon = nullptr;
        platform::Ref<platform::Button>* adBtn = nullptr;
        platform::Ref<platform::TextLabel>* btnText = nullptr;
        platform::Ref<platform::TextLabel>* sourceText = nullptr;
        platform::Ref<platform::TextLabel>* title = nullptr;
    };

    // Where a layout hint puts a rectangle: both anchors at `anchor`, pivot-relative position.
    struct Placement {
        glm::vec2 anchor{0.5f};
        glm::vec2 position{0.0f};
    };
    // The hint for a rectangle of `size` on a screen of `screen` (canvas units); the offsets
    // are clamped so that the rectangle's centre stays within a screen's width (height) of
    // the anchor minus half the rectangle.
    static Placement LayoutHint(const QELIconAd& hint, glm::vec2 size, glm::vec2 screen);
    // Applies LayoutHint to the element, with the root canvas's size as the screen.
    static void ApplyLayoutHint(platform::RectTransform& rect, const QELIconAd& hint);

    // Shows the advertisement of the record (see the creativeType table in the .cpp).
    void showNativeAD(const QELNaviteAdData& adInfo);
    // Hides the picture groups, clears the tap flags, empties the texts and every picture.
    virtual void infoNative();
    void showAdBigImage(const std::string& url);
    void showAdSmallImage(const std::string& url);
    void showAdVideo(const std::string& url);
    void showAdThree(const std::vector<std::string>& urls);
    void clickNativeBtn();
    void onNativeDownload();
    void onNativeClose();
    void onCallNativeClose();
    // A tap on the close area: a click when the record says so, else a close.
    void clickNativeCloseBg();
    void clickNativeTextGroup();
    // Would start the video player of the video picture; this game draws videos as their
    // picture, so it only notes the request.
    void Func();

    bool AdTextGroupBtn = false;
    bool AdCloseIconBtn = false;
    std::string adId;
    int num = 0; // declared by the host vocabulary; unused

    // Whether an advertisement is on screen, for snapshots and tests.
    virtual bool shown() const;
    // The view as snapshots show it: shown, adId, texts, and which pictures hold one.
    virtual nlohmann::json snapshot() const;

    // Named messages from the message receiver: "showNativeAD" (the JSON text),
    // "onCallNativeClose".
    bool onMessage(std::string_view name, const platform::MessageArg& arg) override;
    void start() override;
    // The card makes room for the controls on screen as they come and go.
    void lateUpdate() override;

protected:
    virtual Elements elements() = 0;
    // The elements of a view whose describe() names each after its role (`prefix` before the
    // role's name, as in "AdImage" or "Icon_AdImage"); other fields fill no role.
    template <class View>
    static Elements ElementsOf(View& view, std::string_view prefix) {
        RoleBinder binder{{}, prefix};
        view.describe(binder);
        return binder.el;
    }
    // The elements for const readers (snapshots).
    Elements elementsConst() const { return const_cast<NativeAdView*>(this)->elements(); }
    // "" or "icon_": the prefix of every report name.
    virtual std::string_view reportPrefix() const = 0;
    // The icon view's own step before the picture table; true when it has shown the record.
    virtual bool showSpecial(const QELNaviteAdData&, const QELNaviteAdItem&) { return false; }
    // Whether the game places the card (AdCardLayout); false where the host's hints do.
    virtual bool placesCard() const { return true; }
    // Shows the advertisement's root (the icon view also its group).
    virtual void showRoot();
    virtual void hideRoot();
    virtual void bindButtons();

    void report(std::string_view event) const;
    // Loads the picture at `url` into the element; a picture of an earlier advertisement
    // that arrives late is dropped.
    void loadPicture(const platform::Ref<platform::Image>& image, const std::string& url);
    static void setActive(const platform::Ref<platform::Entity>* e, bool on);
    static void setText(const platform::Ref<platform::TextLabel>* label, std::string_view text);
    static void clearPicture(const platform::Ref<platform::Image>* image);
    static nlohmann::json pictureState(const platform::Ref<platform::Image>* image);
    void bind(platform::Ref<platform::Button>* button, void (NativeAdView::*action)());

private:
    struct RoleBinder {
        Elements el;
        std::string_view prefix;
        template <class T>
        void operator()(std::string_view name, T& field) {
            if (name.starts_with(prefix)) BindRole(el, name.substr(prefix.size()), field);
        }
    };
    static void BindRole(Elements& el, std::string_view role, platform::Ref<platform::Entity>& f);
    static void BindRole(Elements& el, std::string_view role, platform::Ref<platform::Image>& f);
    static void BindRole(Elements& el, std::string_view role, platform::Ref<platform::Button>& f);
    static void BindRole(Elements& el, std::string_view role,
                         platform::Ref<platform::TextLabel>& f);
    static void BindRole(Elements& el, std::string_view role,
                         std::vector<platform::Ref<platform::Image>>& f);

    std::uint64_t showCount_ = 0; // which advertisement late pictures belong to
    glm::vec2 cardSize_{0.0f};    // the card's natural size, in its canvas's units
    bool cardWanted_ = false;     // an advertisement is up; its card shows where it fits
    void placeCard();
};
