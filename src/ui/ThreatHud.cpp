#include "ui/ThreatHud.h"

#include "battle/OldUIManager.h"
#include "enemies/NPC.h"
#include "enemies/NPCManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

using platform::Entity;

namespace {
bool live(const NPC* unit) { return unit && unit->entity().activeInHierarchy(); }
} // namespace

void ThreatHud::start() {
    Entity* root = markerRoot.get();
    if (!root) {
        platform::Log::error("ThreatHud on '{}': no markerRoot; no edge markers are shown",
                             entity().path());
        return;
    }
    markers_.reserve(static_cast<std::size_t>(std::max(0, markerCount)));
    for (int i = 0; i < markerCount; ++i) {
        Entity* marker = world().instantiate(markerTemplate, root);
        if (!marker) {
            platform::Log::error("ThreatHud on '{}': no marker template '{}'", entity().path(),
                                 markerTemplate);
            break;
        }
        marker->setActive(false);
        markers_.emplace_back(marker);
    }
    if (Entity* bar = bossBar.get()) bar->setActive(false);
}

bool ThreatHud::OnScreen(glm::vec2 p, glm::vec2 screen, bool behind) {
    return !behind && p.x >= 0.0f && p.y >= 0.0f && p.x <= screen.x && p.y <= screen.y;
}

glm::vec2 ThreatHud::EdgePoint(glm::vec2 p, glm::vec2 screen, float margin, bool behind) {
    const glm::vec2 centre = screen * 0.5f;
    // Behind the camera the projection comes out mirrored through the centre.
    glm::vec2 d = behind ? centre - p : p - centre;
    const glm::vec2 half = glm::max(centre - glm::vec2(margin), glm::vec2(1.0f));
    if (std::abs(d.x) <= half.x && std::abs(d.y) <= half.y && !behind) return p;
    if (d == glm::vec2(0.0f)) d = {0.0f, 1.0f};
    // The largest k with |k d| inside the half extents on both axes.
    const float kx = d.x != 0.0f ? half.x / std::abs(d.x) : INFINITY;
    const float ky = d.y != 0.0f ? half.y / std::abs(d.y) : INFINITY;
    return centre + d * std::min(kx, ky);
}

NPC* ThreatHud::boss() const { return boss_.get(); }

void ThreatHud::lateUpdate() {
    const bool running = OldUIManager::gameState == OldUIManager::GameState::run;
    if (running) banners();
    if (!running) {
        for (const auto& m : markers_)
            if (Entity* e = m.get(); e && e->activeSelf()) e->setActive(false);
    } else {
        placeMarkers();
    }
    showBossBar();
    if (Entity* b = bossBanner_.get(); b && world().time().time >= bossBannerUntil_) {
        world().destroy(*b);
        bossBanner_ = {};
    }
}

Entity* ThreatHud::banner(const std::string& path) {
    Entity* parent = bannerParent.get();
    if (!parent) parent = &entity();
    Entity* b = world().instantiate(path, parent);
    if (!b)
        platform::Log::error("ThreatHud on '{}': no banner template '{}'", entity().path(), path);
    return b;
}

void ThreatHud::banners() {
    if (NPCManager::enemyState == NPCManager::EnemyState::CNPC &&
        NPCManager::currentWaveNum != shownWave_) {
        shownWave_ = NPCManager::currentWaveNum;
        banner(warnBanner); // it goes by itself
    }
    NPC* found = nullptr;
    for (const auto& slot : NPCManager::SceneNpc)
        if (NPC* unit = slot.get(); live(unit) && unit->boss == 1) {
            found = unit;
            break;
        }
    if (!live(boss_.get())) boss_ = found;
    if (found && announcedBoss_.get() != found && boss_.get() == found) {
        announcedBoss_ = found;
        if (Entity* old = bossBanner_.get()) world().destroy(*old);
        bossBanner_ = banner(bossBanner);
        bossBannerUntil_ = world().time().time + kBossBannerSeconds;
    }
}

void ThreatHud::placeMarkers() {
    const platform::Camera* cam = platform::Camera::main(world());
    std::size_t used = 0;
    if (cam) {
        const glm::vec2 screen(static_cast<float>(cam->pixelWidth()),
                               static_cast<float>(cam->pixelHeight()));
        // Boss-type units first, so that a crowd never takes the boss's marker.
        for (int pass = 0; pass < 2 && used < markers_.size(); ++pass)
            for (const auto& slot : NPCManager::SceneNpc) {
                if (used >= markers_.size()) break;
                const NPC* unit = slot.get();
                if (!live(unit) || (unit->boss == 1) != (pass == 0)) continue;
                const glm::vec3 s = cam->worldToScreenPoint(unit->transform().position());
                const bool behind = s.z < 0.0f;
                if (OnScreen({s.x, s.y}, screen, behind)) continue;
                Entity* marker = markers_[used].get();
                if (!marker) continue;
                ++used;
                const glm::vec2 at = EdgePoint({s.x, s.y}, screen, edgeMargin, behind);
                const glm::vec2 dir = behind ? screen * 0.5f - glm::vec2(s.x, s.y)
                                             : glm::vec2(s.x, s.y) - screen * 0.5f;
                const float z = marker->transform().position().z;
                marker->transform().setPosition({at.x, at.y, z});
                marker->transform().setLocalRotation(
                    glm::angleAxis(std::atan2(dir.y, dir.x), glm::vec3(0.0f, 0.0f, 1.0f)));
                const float k = pass == 0 ? kBossMarkerScale : 1.0f;
                marker->transform().setLocalScale({k, k, 1.0f});
                if (!marker->activeSelf()) marker->setActive(true);
            }
    }
    for (std::size_t i = used; i < markers_.size(); ++i)
        if (Entity* e = markers_[i].get(); e && e->activeSelf()) e->setActive(false);
}

void ThreatHud::showBossBar() {
    Entity* bar = bossBar.get();
    if (!bar) return;
    const NPC* unit = boss_.get();
    const bool show = OldUIManager::gameState == OldUIManager::GameState::run && live(unit) &&
                      unit->maxHealth > 0.0f;
    if (bar->activeSelf() != show) bar->setActive(show);
    if (!show) return;
    if (platform::Image* fill = bossFill.get())
        fill->setFillAmount(std::clamp(unit->currentHealth() / unit->maxHealth, 0.0f, 1.0f));
}

TANK_REGISTER_COMPONENT(ThreatHud)
