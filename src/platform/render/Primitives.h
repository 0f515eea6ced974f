#pragma once

#include "platform/render/Mesh.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

enum class PrimitiveType { Cube, Cylinder, Sphere, Plane, Quad };
std::span<const std::string_view> enumNames(PrimitiveType);

// The shapes content is built from. Each fits a unit box centred on the origin before it is
// stretched by size: cube; cylinder along y with diameter 1; sphere of diameter 1; plane on
// x-z facing +y (10 x 10 cells); quad on x-y facing -z (towards a default camera).
class Primitives {
public:
    static std::shared_ptr<Mesh> create(PrimitiveType type, const glm::vec3& size = glm::vec3(1));
    // By name ("cube", "Sphere", ...); nullopt for other names.
    [[nodiscard]] static std::optional<PrimitiveType> parse(std::string_view name);

    static constexpr int kRoundSegments = 24; // around cylinders and spheres
    static constexpr int kSphereRings = 16;
    static constexpr int kPlaneCells = 10;
};

} // namespace platform
