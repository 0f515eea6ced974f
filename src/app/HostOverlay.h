#pragma once

#include "platform/desktop/DesktopShell.h"

#include <glm/glm.hpp>

class SimulatedHost;
namespace platform {
class World;
}

namespace app {

// The simulated host's face in the window: it paints the rewarded "video" with its
// countdown and close button, the policy panel and the toasts over the game, takes the
// pointer while the video or the policy is up, answers a replayed session's host lines and
// prints its snapshots to standard output, as headless runs do. The host belongs to the
// world's Host service; the world and its host outlive this overlay. Without a simulated host
// (the browser page brought its own, which draws its own overlay) it draws nothing and hands a
// session's host lines to the page's bridge.
class HostOverlay : public platform::desktop::DesktopShell {
public:
    HostOverlay(SimulatedHost* host, platform::World& world) : host_(host), world_(world) {}

    void update(float realDelta) override;
    bool blocksPointer() const override;
    void pointerDown(glm::vec2 point, glm::vec2 screen) override;
    bool back() override;
    void draw(platform::desktop::UiRenderer& painter, glm::vec2 screen, double realTime) override;
    void sessionLine(const platform::SessionLine& line) override;
    bool quitRequested() const override;
    // A running battle pauses when the window loses focus.
    void focusChanged(bool focused) override;

private:
    SimulatedHost* host_;
    platform::World& world_;
};

} // namespace app
