#pragma once

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>

namespace platform {

class AlphaGroup;
class Entity;
class Graphic;
class Object;
class Slider;
class TextLabel;

// Starts tweens. Each returns a handle to chain settings on:
//
//   Tweens::scale(panel, 1.5f, 0.1f).ease(Ease::OutBack).unscaled().onComplete(fn);
//   Tweens::sequence(panel).append(a).join(b).insert(1.0f, c);
//
// A tween is bound to its target (or owner) by a safe reference: once the target is
// destroyed the tween ends at its next step without running any callback. Defaults: the
// game (scaled) clock, Ease::OutQuad, one loop, no delay. The start value is read when the
// tween begins, after its delay (inside a sequence, when the sequence reaches it).
class Tweens {
public:
    // Positions, in world space or the parent's (local) space; the axis forms move one axis
    // and leave the others free for other tweens.
    static Tween move(Entity& e, glm::vec3 to, float duration);
    static Tween moveX(Entity& e, float to, float duration);
    static Tween moveY(Entity& e, float to, float duration);
    static Tween moveZ(Entity& e, float to, float duration);
    static Tween moveLocal(Entity& e, glm::vec3 to, float duration);
    static Tween moveLocalX(Entity& e, float to, float duration);
    static Tween moveLocalY(Entity& e, float to, float duration);
    static Tween moveLocalZ(Entity& e, float to, float duration);

    // Local scale; the float form scales uniformly.
    static Tween scale(Entity& e, glm::vec3 to, float duration);
    static Tween scale(Entity& e, float to, float duration);

    // To a rotation by the shortest way (Euler degrees: z, then x, then y).
    static Tween rotate(Entity& e, glm::quat to, float duration);
    static Tween rotate(Entity& e, glm::vec3 eulerDegrees, float duration);
    static Tween rotateLocal(Entity& e, glm::quat to, float duration);
    static Tween rotateLocal(Entity& e, glm::vec3 eulerDegrees, float duration);
    // Adds a turn of `degrees` about an axis (world or the entity's own) to the rotation it
    // has when it begins; several whole turns are fine.
    static Tween rotateBy(Entity& e, glm::vec3 axis, float degrees, float duration,
                          Space space = Space::World);

    // Alpha of an alpha group, or of an image's or text label's colour; whole colours.
    static Tween fade(AlphaGroup& g, float to, float duration);
    static Tween fade(Graphic& g, float to, float duration);
    static Tween color(Graphic& g, glm::vec4 to, float duration);

    // A slider's value (listeners hear each change).
    static Tween value(Slider& s, float to, float duration);

    // Counts a text label's number from one whole number to another.
    static Tween counter(TextLabel& label, int from, int to, float duration);

    // Any float through a getter and a setter. With an owner the tween dies with it.
    static Tween to(const Object& owner, std::function<float()> get, std::function<void(float)> set,
                    float target, float duration);
    static Tween to(std::function<float()> get, std::function<void(float)> set, float target,
                    float duration);

    // An empty sequence, owned by an object (it dies with it) or by nobody.
    static Sequence sequence(const Object& owner);
    static Sequence sequence();

    // Kills the tweens and sequences whose target or owner is this object; returns how many.
    static int kill(const Object& target, bool complete = false);
};

} // namespace platform
