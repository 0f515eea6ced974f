#include "platform/desktop/UiFocus.h"

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <limits>

namespace platform::desktop {

bool UiFocus::reachable(World& world, Button& b) {
    if (!b.isActiveAndEnabled() || !b.isInteractable()) return false;
    const RectTransform* rt = b.getComponent<RectTransform>();
    if (!rt) return false;
    const Entity* hit = world.service<UiSystem>().raycast(rt->screenCenter());
    return hit && (hit == &b.entity() || hit->isChildOf(b.entity()));
}

void UiFocus::candidates(World& world) {
    buttons_.clear();
    for (Entity* root : world.roots()) root->getComponentsInChildren<Button>(buttons_, false);
    std::erase_if(buttons_, [&](Button* b) { return !reachable(world, *b); });
}

Button* UiFocus::current(World& world) {
    Button* b = focused_.get();
    if (b && reachable(world, *b)) return b;
    focused_.reset();
    candidates(world);
    Button* best = nullptr;
    glm::vec2 bestAt(0.0f);
    for (Button* c : buttons_) {
        const glm::vec2 at = c->getComponent<RectTransform>()->screenCenter();
        // Reading order: higher first, then further left.
        if (!best || at.y > bestAt.y + 1.0f ||
            (std::abs(at.y - bestAt.y) <= 1.0f && at.x < bestAt.x)) {
            best = c;
            bestAt = at;
        }
    }
    focused_ = best;
    buttons_.clear();
    return best;
}

bool UiFocus::move(World& world, glm::vec2 direction) {
    Button* from = current(world);
    if (!from || glm::length(direction) < 1e-6f) return from != nullptr;
    const glm::vec2 d = glm::normalize(direction);
    const glm::vec2 origin = from->getComponent<RectTransform>()->screenCenter();
    candidates(world);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* c : buttons_) {
        if (c == from) continue;
        const glm::vec2 offset = c->getComponent<RectTransform>()->screenCenter() - origin;
        const float along = glm::dot(offset, d);
        if (along <= 1.0f) continue;
        const float across = std::abs(offset.x * d.y - offset.y * d.x);
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    if (best) focused_ = best;
    buttons_.clear();
    return best != nullptr;
}

std::optional<Rect> UiFocus::highlight() const {
    const Button* b = focused_.get();
    if (!b || !b->isActiveAndEnabled()) return std::nullopt;
    if (const RectTransform* rt = b->getComponent<RectTransform>()) return rt->screenRect();
    return std::nullopt;
}

} // namespace platform::desktop
