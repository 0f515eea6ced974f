#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class NPC;

// On the battle HUD: what comes from beyond the screen. A marker at the screen's edge points
// at each enemy unit that is off screen (a boss-type unit's is larger), a banner warns of each
// new wave and of a boss-type unit's arrival, and a bar shows the boss's life while one lives.
// The markers are made once (markerCount copies of markerTemplate); a frame allocates nothing.
class ThreatHud : public platform::Component {
    TANK_COMPONENT(ThreatHud)
public:
    static constexpr float kBossBannerSeconds = 3.0f; // game time
    static constexpr float kBossMarkerScale = 1.5f;

    template <class V>
    void describe(V& v) {
        v("markerRoot", markerRoot);
        v("markerTemplate", markerTemplate);
        v("markerCount", markerCount);
        v("edgeMargin", edgeMargin);
        v("warnBanner", warnBanner);
        v("bossBanner", bossBanner);
        v("bannerParent", bannerParent);
        v("bossBar", bossBar);
        v("bossFill", bossFill);
        v("bossLabel", bossLabel);
    }

    void start() override;
    void lateUpdate() override;

    // Where a marker for the screen point p sits: p itself when it lies inside the screen
    // shrunk by `margin`, else the point where the line from the centre to p crosses that
    // shrunk border. `behind` (the point is behind the camera) mirrors it first.
    static glm::vec2 EdgePoint(glm::vec2 p, glm::vec2 screen, float margin, bool behind);
    static bool OnScreen(glm::vec2 p, glm::vec2 screen, bool behind);

    platform::Ref<platform::Entity> markerRoot; // parent of the markers (under the widgets)
    std::string markerTemplate = "UI/Widgets/EdgeMarker";
    int markerCount = 8;
    float edgeMargin = 40.0f; // screen pixels between a marker's centre and the edge
    std::string warnBanner = "Prefabs/Effects/WarnBanner";
    std::string bossBanner = "Prefabs/Effects/BossBanner";
    platform::Ref<platform::Entity> bannerParent; // the HUD itself unless set
    platform::Ref<platform::Entity> bossBar;      // shown while a boss-type unit lives
    platform::Ref<platform::Image> bossFill;
    platform::Ref<platform::TextLabel> bossLabel; // optional

    const std::vector<platform::Ref<platform::Entity>>& markers() const { return markers_; }
    // The boss-type unit the bar follows, or null.
    NPC* boss() const;

private:
    void banners();
    void placeMarkers();
    void showBossBar();
    platform::Entity* banner(const std::string& path);

    std::vector<platform::Ref<platform::Entity>> markers_;
    int shownWave_ = 0;                // last wave a banner was shown for
    platform::Ref<NPC> announcedBoss_; // the boss-type unit the banner was shown for
    platform::Ref<platform::Entity> bossBanner_;
    double bossBannerUntil_ = 0.0;
    platform::Ref<NPC> boss_;
};
