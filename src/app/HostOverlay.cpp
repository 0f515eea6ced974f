#include "app/HostOverlay.h"

#include "app/Snapshot.h"
#include "host/ClientIdeMessage.h"
#include "host/SimulatedHost.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/input/SessionScript.h"
#include "platform/log/Log.h"
#include "progress/LocalClock.h"
#include "ui/panels/PausePanel.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/PageHost.h"
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <string>

namespace app {

using platform::Rect;
using platform::TextAlignment;

void HostOverlay::update(float realDelta) {
    if (host_) host_->update(realDelta);
}
bool HostOverlay::blocksPointer() const { return host_ && host_->blocksInput(); }
void HostOverlay::pointerDown(glm::vec2 point, glm::vec2 screen) {
    if (host_) host_->pointerDown(point, screen);
}
bool HostOverlay::back() { return host_ && host_->back(); }
bool HostOverlay::quitRequested() const { return host_ && host_->quitRequested(); }

void HostOverlay::sessionLine(const platform::SessionLine& line) {
    switch (line.kind) {
    case platform::SessionKind::Host:
        if (host_) {
            host_->hostCall(line.method, line.arg);
        } else {
#ifdef __EMSCRIPTEN__
            platform::web::callGameThroughPage(ClientIdeMessage::kReceiverName, line.method,
                                               line.arg);
#endif
        }
        break;
    case platform::SessionKind::HostAuto:
        if (host_) {
            host_->setAuto(line.video.value_or("none"), line.channel.value_or(nlohmann::json()),
                           line.operate.value_or("none"));
        } else {
#ifdef __EMSCRIPTEN__
            platform::web::pageHostAuto(
                line.raw.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
#endif
        }
        break;
    case platform::SessionKind::Clock:
        LocalClock::Advance(std::chrono::duration<double>(line.advance));
        break;
    case platform::SessionKind::Snapshot:
        std::cout << Snapshot::take(world_, line.label).dump() << '\n' << std::flush;
        break;
    default:
        break;
    }
}

void HostOverlay::draw(platform::desktop::UiRenderer& p, glm::vec2 screen, double realTime) {
    if (!host_) return;
    const SimulatedHost& host = *host_;
    const SimulatedHost::Layout l = SimulatedHost::layout(screen);
    const float unit = std::max(8.0f, std::min(screen.x, screen.y) / 20.0f);
    const glm::vec4 white(1.0f), dim(0.75f, 0.78f, 0.82f, 1.0f);

    if (const auto& video = host.video()) {
        p.rect(l.screen, {0.02f, 0.02f, 0.04f, 0.94f});
        // A moving band of colour stands in for the advert's pictures.
        const float phase = float(std::fmod(realTime * 0.25, 1.0));
        const Rect film{{screen.x * 0.15f, screen.y * 0.42f}, {screen.x * 0.85f, screen.y * 0.72f}};
        for (int i = 0; i < 6; ++i) {
            const float t = float(i) / 6.0f;
            const float hue = std::fmod(t + phase, 1.0f);
            const glm::vec4 c(0.5f + 0.5f * std::sin(6.283f * hue),
                              0.5f + 0.5f * std::sin(6.283f * (hue + 0.33f)),
                              0.5f + 0.5f * std::sin(6.283f * (hue + 0.67f)), 0.85f);
            const float x0 = film.min.x + film.width() * t;
            p.rect({{x0, film.min.y}, {x0 + film.width() / 6.0f, film.max.y}}, c);
        }
        p.text({{0, film.max.y + unit * 0.4f}, {screen.x, film.max.y + unit * 2.0f}},
               "激励视频 · Rewarded video", unit * 1.1f, white, TextAlignment::LowerCenter);
        p.text(film, std::to_string(int(std::ceil(std::max(video->remaining, 0.0f)))), unit * 3.0f,
               white, TextAlignment::MiddleCenter);
        p.text({{0, l.progress.max.y + unit * 0.3f}, {screen.x, film.min.y - unit * 0.3f}},
               "原因 / reason: " + (video->reason.empty() ? std::string("-") : video->reason),
               unit * 0.7f, dim, TextAlignment::MiddleCenter);
        p.rect(l.progress, {0.25f, 0.25f, 0.3f, 1.0f});
        const float done = video->total > 0.0f ? 1.0f - video->remaining / video->total : 1.0f;
        p.rect({l.progress.min,
                {l.progress.min.x + l.progress.width() * std::clamp(done, 0.0f, 1.0f),
                 l.progress.max.y}},
               {0.95f, 0.75f, 0.2f, 1.0f});
        p.text({{0, 0}, {screen.x, l.progress.min.y - unit * 0.3f}},
               "看完可获得奖励，提前关闭则没有奖励\nWatch to the end for the reward; closing early "
               "gives none",
               unit * 0.6f, dim, TextAlignment::UpperCenter);
        p.rect(l.closeButton, {0.85f, 0.2f, 0.2f, 0.95f});
        p.text(l.closeButton, "× 关闭 Close", unit * 0.7f, white, TextAlignment::MiddleCenter);
    } else if (const auto& policy = host.policy()) {
        p.rect(l.screen, {0.0f, 0.0f, 0.0f, 0.6f});
        p.rect(l.panel, {0.96f, 0.96f, 0.94f, 1.0f});
        const Rect title{{l.panel.min.x, l.panel.max.y - unit * 1.6f}, l.panel.max};
        p.text(title, "隐私政策 / Privacy policy", unit * 0.9f, {0.1f, 0.1f, 0.1f, 1.0f},
               TextAlignment::MiddleCenter);
        const Rect body{l.panel.min + glm::vec2(unit * 0.6f),
                        {l.panel.max.x - unit * 0.6f, title.min.y}};
        p.clip(body);
        p.text(body, *policy, unit * 0.55f, {0.15f, 0.15f, 0.15f, 1.0f}, TextAlignment::UpperLeft);
        p.clip(std::nullopt);
        p.rect(l.closeButton, {0.3f, 0.3f, 0.35f, 0.95f});
        p.text(l.closeButton, "× 关闭 Close", unit * 0.7f, white, TextAlignment::MiddleCenter);
    }

    // Toasts stack upwards from the bottom, newest lowest, fading out at the end.
    float y = screen.y * 0.12f;
    const auto& toasts = host.toasts();
    for (auto it = toasts.rbegin(); it != toasts.rend(); ++it) {
        const float alpha = std::clamp(it->remaining / 0.4f, 0.0f, 1.0f);
        const float w = std::min(screen.x * 0.9f, unit * 16.0f), h = unit * 1.6f;
        const Rect box{{(screen.x - w) * 0.5f, y}, {(screen.x + w) * 0.5f, y + h}};
        p.rect(box, {0.1f, 0.1f, 0.12f, 0.85f * alpha});
        p.text(box, it->text, unit * 0.6f, {1, 1, 1, alpha}, TextAlignment::MiddleCenter);
        y += h + unit * 0.3f;
    }
}

// Only losing the focus acts; when it returns, nothing here resumes the battle.
void HostOverlay::focusChanged(bool focused) {
    if (!focused) PausePanel::PauseRunningBattle();
}

} // namespace app
