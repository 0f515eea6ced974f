/*
 * Tracks the one button that keyboard or gamepad navigation acts on. Queries and moves rebuild the
 * list of reachable buttons from the world, choose one by reading order or by direction, and hand
 * it to focus(), which moves the focused mark. The list is scratch space, emptied before the
 * public methods return, so its raw pointers are not kept between calls.
 */
#include "platform/desktop/UiFocus.h"

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::desktop {

bool UiFocus::reachable(World& world, Button& b) {
    if (!b.isActiveAndEnabled() || !b.isInteractable()) return false;
    const RectTransform* rt = b.getComponent<RectTransform>();
    if (!rt) return false;
    // Something drawn over the centre makes the button unreachable; a hit on the button's own
    // descendant, such as its label, still counts.
    const Entity* hit = world.service<UiSystem>().raycast(rt->screenCenter());
    return hit && (hit == &b.entity() || hit->isChildOf(b.entity()));
}

void UiFocus::candidates(World& world) {
    buttons_.clear();
    for (Entity* root : world.roots()) root->getComponentsInChildren<Button>(buttons_, false);
    std::erase_if(buttons_, [&](Button* b) { return !reachable(world, *b); });
}

namespace {

// Reading order: higher first, then further left. Rows are whole pixels: a tolerance between
// neighbours would not be transitive, and std::sort needs a strict weak order.
bool readsBefore(Button* a, Button* b) {
    const glm::vec2 pa = a->getComponent<RectTransform>()->screenCenter();
    const glm::vec2 pb = b->getComponent<RectTransform>()->screenCenter();
    const long rowA = std::lround(pa.y), rowB = std::lround(pb.y);
    // Centres at y 100.4 and 99.6 both round to row 100, so x decides between them.
    if (rowA != rowB) return rowA > rowB;
    return pa.x < pb.x;
}

} // namespace

void UiFocus::focus(Button* b) {
    Button* old = focused_.get();
    // Returning early keeps the same button from being unmarked and marked again.
    if (old == b) return;
    if (old) old->setFocused(false);
    focused_ = b;
    if (b) b->setFocused(true);
}

Button* UiFocus::current(World& world) {
    Button* b = focused_.get();
    if (b && reachable(world, *b)) return b;
    focus(nullptr);
    candidates(world);
    Button* best = nullptr;
    for (Button* c : buttons_)
        if (!best || readsBefore(c, best)) best = c;
    focus(best);
    buttons_.clear();
    return best;
}

bool UiFocus::step(World& world, int direction) {
    Button* from = focused_.get();
    // Decided before the list is rebuilt: if the old button is no longer reachable, stepping
    // starts from the first button, or from the last when going back.
    const bool had = from && reachable(world, *from);
    candidates(world);
    if (buttons_.empty()) {
        focus(nullptr);
        return false;
    }
    std::sort(buttons_.begin(), buttons_.end(), readsBefore);
    Button* next = buttons_.front();
    if (had) {
        const auto it = std::find(buttons_.begin(), buttons_.end(), from);
        const auto n = std::ptrdiff_t(buttons_.size());
        // Adding n - 1 rather than -1 keeps the sum from going negative: from index 0 of 4, a step
        // back gives (0 + 3) % 4 = 3.
        const auto at = (it - buttons_.begin() + (direction < 0 ? n - 1 : 1)) % n;
        next = buttons_[std::size_t(at)];
    } else if (direction < 0) {
        next = buttons_.back();
    }
    focus(next);
    buttons_.clear();
    return true;
}

bool UiFocus::move(World& world, glm::vec2 direction) {
    Button* from = current(world);
    // A zero direction cannot be normalised; it leaves the focus alone and reports whether there
    // is one.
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
        // Drops buttons behind, level with, or no more than one pixel ahead of the current one.
        if (along <= 1.0f) continue;
        const float across = std::abs(offset.x * d.y - offset.y * d.x);
        // Sideways distance counts double: a button 100 ahead and 30 aside scores 160 and loses to
        // one 150 straight ahead.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    // With no button that way the focus stays where it was.
    if (best) focus(best);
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
