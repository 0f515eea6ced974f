#pragma once

#include "platform/core/Ref.h"
#include "platform/core/System.h"

#include <glm/glm.hpp>

#include <vector>

namespace platform {

class Camera;
class World;

// Distance fog: things beyond start fade towards the colour, fully at end (none if end <= start).
struct Fog {
    glm::vec4 color{0.7f, 0.75f, 0.8f, 1.0f};
    float start = 0.0f;
    float end = 0.0f;
    bool enabled() const { return end > start; }
};

// Scene-wide render state of one world: the ambient light colour, the fog, the screen size in
// pixels (the backend sets the window's; headless keeps the portrait phone default) and the cameras
// that are enabled, in the order they were enabled.
class RenderSettings : public System {
public:
    explicit RenderSettings(World&) {}

    const glm::vec4& ambientLight() const { return ambientLight_; }
    void setAmbientLight(const glm::vec4& color) { ambientLight_ = color; }
    const Fog& fog() const { return fog_; }
    void setFog(const Fog& fog) { fog_ = fog; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // Sizes below one pixel are raised to one, so aspect ratios stay finite.
    void setScreenSize(int width, int height);

    // Enabled cameras; entries may read empty once their camera is destroyed.
    const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
    void addCamera(Camera& camera);
    void removeCamera(const Camera& camera);

    static constexpr glm::vec4 kDefaultAmbient{0.212f, 0.227f, 0.259f, 1.0f};

private:
    glm::vec4 ambientLight_ = kDefaultAmbient;
    Fog fog_;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    std::vector<Ref<Camera>> cameras_;
};

} // namespace platform
