#include "platform/render/Camera.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/StableMath.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

Camera* Camera::main(World& world) {
    for (const Ref<Camera>& ref : world.service<RenderSettings>().cameras()) {
        Camera* c = ref.get();
        // A ref may resolve to null, so it is checked before use; list order decides between
        // several matches.
        if (c && c->isActiveAndEnabled() && c->entity().compareTag("MainCamera")) return c;
    }
    return nullptr;
}

int Camera::pixelWidth() const { return world().service<RenderSettings>().screenWidth(); }
int Camera::pixelHeight() const { return world().service<RenderSettings>().screenHeight(); }

float Camera::aspect() const {
    const RenderSettings& s = world().service<RenderSettings>();
    return float(s.screenWidth()) / float(s.screenHeight());
}

glm::vec2 Camera::halfExtent(float atDepth) const {
    const float halfHeight =
        orthographic ? orthographicSize
                     : StableMath::tan(glm::radians(verticalFieldOfView()) * 0.5f) * atDepth;
    return {halfHeight * aspect(), halfHeight};
}

// Returns the cached matrix and pose, rebuilding them when a key field differs. A new setting that
// affects the matrices must join both the comparison and the copies below, or stale results are
// returned.
const Camera::Projection& Camera::projection() const {
    std::uint64_t stamp = transform().stamp();
    std::uintptr_t chain = 0;
    for (const Entity* a = entity().parent(); a; a = a->parent()) {
        // Moving a parent moves the camera too, so the newest stamp along the chain counts.
        stamp = std::max(stamp, a->transform().stamp());
        // Mixes the parents' addresses in order, to notice a change of parents that leaves the
        // largest stamp the same.
        chain = chain * 1000003u + reinterpret_cast<std::uintptr_t>(a);
    }
    const RenderSettings& s = world().service<RenderSettings>();
    Projection& p = projection_;
    if (p.stamp == stamp && p.chain == chain && p.width == s.screenWidth() &&
        p.height == s.screenHeight() && p.orthographic == orthographic &&
        p.onShortSide == fieldOfViewOnShortSide && p.fieldOfView == fieldOfView &&
        p.orthographicSize == orthographicSize && p.nearClip == nearClipPlane &&
        p.farClip == farClipPlane)
        return p;
    p.stamp = stamp;
    p.chain = chain;
    p.width = s.screenWidth();
    p.height = s.screenHeight();
    p.orthographic = orthographic;
    p.onShortSide = fieldOfViewOnShortSide;
    p.fieldOfView = fieldOfView;
    p.orthographicSize = orthographicSize;
    p.nearClip = nearClipPlane;
    p.farClip = farClipPlane;
    p.viewProjection = projectionMatrix() * viewMatrix();
    p.position = transform().position();
    p.forward = transform().forward();
    return p;
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& p) const {
    const Projection& view = projection();
    const glm::vec4 clip = view.viewProjection * glm::vec4(p, 1.0f);
    // A point on the camera's own plane has no projection; keep it finite.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : (clip.w < 0.0f ? -1e-12f : 1e-12f);
    // Depth is measured along forward because clip.w is 1 in an orthographic view and carries no
    // distance.
    const float viewDepth = glm::dot(p - view.position, view.forward);
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, viewDepth};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& v) const {
    const glm::vec2 half = halfExtent(v.z);
    // Maps 0..1 to -1..1 before scaling: x 0.75 gives 0.5, halfway from the centre to the right
    // edge at that depth.
    const glm::vec3 local((v.x * 2.0f - 1.0f) * half.x, (v.y * 2.0f - 1.0f) * half.y, v.z);
    return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& p) const {
    const glm::vec3 v = worldToViewportPoint(p);
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& s) const {
    return viewportToWorldPoint({s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z});
}

Ray Camera::viewportPointToRay(const glm::vec3& v) const {
    Ray ray;
    ray.origin = viewportToWorldPoint({v.x, v.y, nearClipPlane});
    // Orthographic rays are parallel; perspective rays fan out from the camera's position through
    // the near-plane point.
    ray.direction =
        orthographic ? transform().forward() : glm::normalize(ray.origin - transform().position());
    return ray;
}

Ray Camera::screenPointToRay(const glm::vec3& s) const {
    return viewportPointToRay({s.x / float(pixelWidth()), s.y / float(pixelHeight()), 0.0f});
}

glm::mat4 Camera::viewMatrix() const {
    // Scale is ignored: a camera's view depends only on where it is and where it looks.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().position()) *
                           glm::mat4_cast(transform().rotation());
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // The inverse pose puts a point 5 units ahead at z 5; the flip, applied last, makes it -5, as
    // the right-handed projections expect.
    return flipZ * glm::inverse(pose);
}

float Camera::verticalFieldOfView() const {
    const float a = aspect();
    if (!fieldOfViewOnShortSide || a >= 1.0f) return fieldOfView;
    // Portrait: the width is the short side; widen the vertical angle to match.
    const float half = StableMath::atan(StableMath::tan(glm::radians(fieldOfView) * 0.5f) / a);
    return glm::degrees(2.0f * half);
}

glm::mat4 Camera::drawnViewMatrix() const {
    // Shifting the world by -viewOffset before the view equals moving the camera by +viewOffset,
    // which matches `drawnPosition`.
    return viewMatrix() * glm::translate(glm::mat4(1.0f), -viewOffset);
}

glm::vec3 Camera::drawnPosition() const { return transform().position() + viewOffset; }

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const glm::vec2 half = halfExtent(0.0f);
        return glm::orthoRH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return StableMath::perspective(glm::radians(verticalFieldOfView()), aspect(), nearClipPlane,
                                   farClipPlane);
}

void Camera::onEnable() { world().service<RenderSettings>().addCamera(*this); }

void Camera::onDisable() {
    // Uses the lookup that can return null, so disabling does not require the service to exist.
    if (auto* s = world().findService<RenderSettings>()) s->removeCamera(*this);
}

} // namespace platform

TANK_REGISTER_COMPONENT(platform::Camera)
