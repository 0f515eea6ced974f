#pragma once

#include "platform/core/Component.h"
#include "platform/render/Ray.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace platform {

class World;

// A view of the scene along its entity's forward (+z), with +x right and +y up on screen.
// Screen points are pixels from the lower left corner (y up) of the screen size held by
// RenderSettings; viewport points run from 0 to 1 the same way. The z of a screen or viewport
// point is the depth in front of the camera: the distance along its forward, in world units.
class Camera : public Component {
    TANK_COMPONENT(Camera)
public:
    template <class V>
    void describe(V& v) {
        v("orthographic", orthographic);
        v("fieldOfView", fieldOfView);
        v("fieldOfViewOnShortSide", fieldOfViewOnShortSide);
        v("orthographicSize", orthographicSize);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("depth", depth);
        v("cullingMask", cullingMask);
        v("backgroundColor", backgroundColor);
    }

    // The enabled camera on an active entity tagged "MainCamera", the first enabled one if
    // several are; null when there is none.
    static Camera* main(World& world);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the screen point; z of the point is ignored.
    Ray screenPointToRay(const glm::vec3& screen) const;
    Ray viewportPointToRay(const glm::vec3& viewport) const;

    // For an OpenGL backend: a right-handed view (looking down -z; the engine's +z becomes
    // -z) and the matching projection to clip space with depth from -1 (near) to 1 (far).
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    // The view the backend draws: viewMatrix moved by viewOffset. Picking and projections use
    // the camera's true place, so a shaking view never moves what a touch hits.
    glm::mat4 drawnViewMatrix() const;
    glm::vec3 drawnPosition() const;

    void onEnable() override;
    void onDisable() override;

    bool orthographic = false;
    float fieldOfView = 60.0f; // vertical, degrees
    // Then fieldOfView spans the screen's shorter side: an upright phone and a wide window
    // show the same stretch of the world across their narrow way.
    bool fieldOfViewOnShortSide = false;
    // The vertical field of view in degrees for the current screen shape.
    float verticalFieldOfView() const;
    float orthographicSize = 5.0f; // half the view height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;   // draw order among cameras, lower first
    int cullingMask = -1; // layers drawn, one bit per layer
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec3 viewOffset{0.0f}; // world units, drawing only (a camera shake sets it)

private:
    // Half the view's height and width at the given depth.
    glm::vec2 halfExtent(float depth) const;

    // What a projection of a world point needs, kept while the camera's transforms, settings
    // and the screen stay as they were: units ask for their screen place every frame.
    struct Projection {
        std::uint64_t stamp = 0; // largest transform stamp up the chain; 0: never taken
        std::uintptr_t chain = 0;
        int width = 0, height = 0;
        bool orthographic = false, onShortSide = false;
        float fieldOfView = 0, orthographicSize = 0, nearClip = 0, farClip = 0;
        glm::mat4 viewProjection{1.0f};
        glm::vec3 position{0.0f}, forward{0.0f};
    };
    const Projection& projection() const;
    mutable Projection projection_;
};

} // namespace platform
