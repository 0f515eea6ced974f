#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Entity;
class MeshFilter;
class MeshRenderer;
} // namespace platform

// The arc of the chain lightning: a textured quad from `point[0]` to a tip that travels to
// `point[1]`, then fades out and removes itself.
class Line : public platform::Component {
    TANK_COMPONENT(Line)
public:
    static constexpr float kTipSpeed = 180.0f;   // units per second
    static constexpr float kArrive = 3.0f;       // tip this close to the end has arrived
    static constexpr float kFadeRate = 1.5f;     // opacity per second
    static constexpr float kFrameSeconds = 0.1f; // before the strip starts animating
    static constexpr int kFrames = 6;            // frames in the texture strip
    static constexpr float kStartLift = 2.0f;

    template <class V>
    void describe(V& v) {
        v("point", point);
        v("moveState", moveState);
        v("a", a);
        v("Index", Index);
    }

    void start() override;
    void update() override;
    void Offset();
    void ChangeMesh(const glm::vec3& side);
    void DestroyThis();
    // point[i], or empty when the list is short.
    platform::Entity* end(std::size_t i) const {
        return i < point.size() ? point[i].get() : nullptr;
    }

    std::vector<platform::Ref<platform::Entity>> point{2}; // start, end
    bool moveOver = false;
    std::array<glm::vec3, 4> newVertices{};
    std::array<glm::vec2, 4> newUV{glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1),
                                   glm::vec2(1, 1)};
    std::array<std::uint32_t, 6> newTriangles{2, 0, 3, 3, 0, 1};
    platform::Ref<platform::MeshFilter> thisMeshFilter;
    platform::Ref<platform::MeshRenderer> thisMeshRender;
    platform::Ref<platform::Entity> point1; // arc start marker
    platform::Ref<platform::Entity> point2; // travelling tip
    std::string moveState = "move1";
    float a = 1.0f; // opacity
    int Index = 0;  // frame of the strip
    float t = 0.0f; // seconds since the arc started
};
