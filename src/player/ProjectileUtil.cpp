#include "player/ProjectileUtil.h"

#include "platform/core/Entity.h"
#include "platform/core/StableMath.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace projectile {

glm::quat YawTowards(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    if (d.x == 0.0f && d.z == 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return platform::StableMath::angleAxis(platform::StableMath::atan2(d.x, d.z),
                                           glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::quat TurnTowards(const glm::quat& current, const glm::vec3& from, const glm::vec3& to,
                      float factor) {
    const glm::quat desired = YawTowards(from, to);
    if (factor >= 1.0f) return desired;
    return glm::normalize(platform::StableMath::slerp(current, desired, std::max(factor, 0.0f)));
}

void CloneEffect(const platform::Ref<platform::Entity>& effect, const platform::Transform& at) {
    if (const platform::Entity* proto = effect.get())
        proto->world().instantiate(*proto, at.position(), at.rotation());
}

} // namespace projectile
