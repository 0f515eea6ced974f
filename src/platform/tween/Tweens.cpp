#include "platform/tween/Tweens.h"

#include "platform/core/StableMath.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

#include <cassert>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

// Exact at both ends: lerp(a, b, 1) is b, not a + (b - a).
template <class T>
T lerp(const T& a, const T& b, float k) {
    // k is not clamped, so an ease that overshoots carries past the end: lerp(0, 10, 1.1) gives
    // 11.
    return a * (1.0f - k) + b * k;
}

// The cast is unchecked, so only tables started with an Entity as target may use this.
Transform& transformOf(Object* target) { return static_cast<Entity*>(target)->transform(); }

// ------------------------------------------------------------------------------ kinds

const TweenOps kMove{
    [](TweenRecord& r, Object* t) { r.from = glm::vec4(transformOf(t).position(), 0.0f); },
    [](TweenRecord& r, Object* t, float k) {
        transformOf(t).setPosition(glm::vec3(lerp(r.from, r.to, k)));
    }};

const TweenOps kMoveLocal{
    [](TweenRecord& r, Object* t) { r.from = glm::vec4(transformOf(t).localPosition(), 0.0f); },
    [](TweenRecord& r, Object* t, float k) {
        transformOf(t).setLocalPosition(glm::vec3(lerp(r.from, r.to, k)));
    }};

// Uses only the x of from and to, whichever axis is moved; r.axis picks the component read and
// written.
const TweenOps kMoveAxis{
    [](TweenRecord& r, Object* t) { r.from.x = transformOf(t).position()[r.axis]; },
    [](TweenRecord& r, Object* t, float k) {
        Transform& tr = transformOf(t);
        // The position is read afresh on each call, so what other tweens wrote to the other two
        // axes survives. Keeping the whole start vector instead would undo their moves.
        glm::vec3 p = tr.position();
        p[r.axis] = lerp(r.from.x, r.to.x, k);
        tr.setPosition(p);
    }};

const TweenOps kMoveLocalAxis{
    [](TweenRecord& r, Object* t) { r.from.x = transformOf(t).localPosition()[r.axis]; },
    [](TweenRecord& r, Object* t, float k) {
        Transform& tr = transformOf(t);
        glm::vec3 p = tr.localPosition();
        p[r.axis] = lerp(r.from.x, r.to.x, k);
        tr.setLocalPosition(p);
    }};

const TweenOps kScale{
    [](TweenRecord& r, Object* t) { r.from = glm::vec4(transformOf(t).localScale(), 0.0f); },
    [](TweenRecord& r, Object* t, float k) {
        transformOf(t).setLocalScale(glm::vec3(lerp(r.from, r.to, k)));
    }};

glm::quat slerpExact(const glm::quat& a, const glm::quat& b, float k) {
    if (k == 0.0f) return a;
    if (k == 1.0f) return b;
    return StableMath::slerp(a, b, k);
}

const TweenOps kRotate{[](TweenRecord& r, Object* t) { r.qFrom = transformOf(t).rotation(); },
                       [](TweenRecord& r, Object* t, float k) {
                           transformOf(t).setRotation(slerpExact(r.qFrom, r.qTo, k));
                       }};

const TweenOps kRotateLocal{
    [](TweenRecord& r, Object* t) { r.qFrom = transformOf(t).localRotation(); },
    [](TweenRecord& r, Object* t, float k) {
        transformOf(t).setLocalRotation(slerpExact(r.qFrom, r.qTo, k));
    }};

// to.xyz: axis, to.w: degrees.
const TweenOps kRotateByWorld{
    [](TweenRecord& r, Object* t) { r.qFrom = transformOf(t).rotation(); },
    [](TweenRecord& r, Object* t, float k) {
        const glm::quat turn = StableMath::angleAxis(glm::radians(r.to.w * k), glm::vec3(r.to));
        transformOf(t).setRotation(turn * r.qFrom);
    }};

const TweenOps kRotateByLocal{
    [](TweenRecord& r, Object* t) { r.qFrom = transformOf(t).localRotation(); },
    [](TweenRecord& r, Object* t, float k) {
        const glm::quat turn = StableMath::angleAxis(glm::radians(r.to.w * k), glm::vec3(r.to));
        transformOf(t).setLocalRotation(r.qFrom * turn);
    }};

const TweenOps kGroupAlpha{
    [](TweenRecord& r, Object* t) { r.from.x = static_cast<AlphaGroup*>(t)->alpha(); },
    [](TweenRecord& r, Object* t, float k) {
        static_cast<AlphaGroup*>(t)->setAlpha(lerp(r.from.x, r.to.x, k));
    }};

const TweenOps kGraphicAlpha{
    [](TweenRecord& r, Object* t) { r.from.x = static_cast<Graphic*>(t)->color().w; },
    [](TweenRecord& r, Object* t, float k) {
        static_cast<Graphic*>(t)->setAlpha(lerp(r.from.x, r.to.x, k));
    }};

const TweenOps kGraphicColor{
    [](TweenRecord& r, Object* t) { r.from = static_cast<Graphic*>(t)->color(); },
    [](TweenRecord& r, Object* t, float k) {
        static_cast<Graphic*>(t)->setColor(lerp(r.from, r.to, k));
    }};

const TweenOps kSliderValue{
    [](TweenRecord& r, Object* t) { r.from.x = static_cast<Slider*>(t)->value(); },
    [](TweenRecord& r, Object* t, float k) {
        static_cast<Slider*>(t)->setValue(lerp(r.from.x, r.to.x, k));
    }};

// from.x / to.x hold the whole numbers; the start is given, not read.
const TweenOps kCounter{
    nullptr, [](TweenRecord& r, Object* t, float k) {
        const double v = double(r.from.x) * (1.0 - k) + double(r.to.x) * k;
        // Room for any 64-bit integer, which needs at most 20 characters with its sign. to_chars
        // writes no terminator, so the text's length comes from res.ptr.
        char buf[24];
        const auto res =
            std::to_chars(buf, buf + sizeof buf, static_cast<long long>(std::lround(v)));
        static_cast<TextLabel*>(t)->setText(std::string_view(buf, std::size_t(res.ptr - buf)));
    }};

// The target is ignored here; an owner only ties the tween to a lifetime and a world. With no
// getter the start is 0, and with no setter the step does nothing.
const TweenOps kFloat{[](TweenRecord& r, Object*) { r.from.x = r.getter ? r.getter() : 0.0f; },
                      [](TweenRecord& r, Object*, float k) {
                          if (r.setter) r.setter(lerp(r.from.x, r.to.x, k));
                      }};

// ------------------------------------------------------------------------------ plumbing

World* worldOf(const Object& o) {
    if (const auto* e = dynamic_cast<const Entity*>(&o)) return &e->world();
    if (const auto* c = dynamic_cast<const Component*>(&o)) return &c->world();
    return World::current();
}

// A null target means a tween without an owner, which runs in the current world. With asserts
// compiled out, a missing world gives null, so callers must check.
TweenRunner* runnerFor(const Object* target) {
    World* w = target ? worldOf(*target) : World::current();
    assert(w && "tweens need a world");
    return w ? &w->service<TweenRunner>() : nullptr;
}

TweenId start(const Object* target, const TweenOps& ops, float duration, glm::vec4 to,
              int axis = 0) {
    TweenRunner* runner = runnerFor(target);
    if (!runner) return {};
    if (target && target->isDestroying()) {
        Log::warn("tween: its target is already being destroyed; nothing starts");
        return {};
    }
    const TweenId id = runner->create(TweenKind::Leaf, target, &ops, duration);
    // Used without a null check because the id was created just above, and no callback has run in
    // between that could end the tween.
    TweenRecord* r = runner->record(id);
    r->to = to;
    r->axis = axis;
    return id;
}

// The end rotation goes in qTo, so the vector end value stays zero. It is normalized because slerp
// expects unit quaternions. When start refuses, resolve finds no record and the empty id is passed
// on.
TweenId startRotation(const Object* target, const TweenOps& ops, float duration, glm::quat to) {
    const TweenId id = start(target, ops, duration, glm::vec4(0.0f));
    if (TweenRecord* r = TweenRunner::resolve(id)) r->qTo = glm::normalize(to);
    return id;
}

} // namespace

Tween Tweens::move(Entity& e, glm::vec3 to, float d) {
    return Tween(start(&e, kMove, d, glm::vec4(to, 0.0f)));
}
Tween Tweens::moveX(Entity& e, float to, float d) {
    return Tween(start(&e, kMoveAxis, d, glm::vec4(to), 0));
}
// glm::vec4(to) fills all four components, so moveY(e, 3, d) stores 3 in to.x, where kMoveAxis
// reads it, and axis 1 directs it to y.
Tween Tweens::moveY(Entity& e, float to, float d) {
    return Tween(start(&e, kMoveAxis, d, glm::vec4(to), 1));
}
Tween Tweens::moveZ(Entity& e, float to, float d) {
    return Tween(start(&e, kMoveAxis, d, glm::vec4(to), 2));
}
Tween Tweens::moveLocal(Entity& e, glm::vec3 to, float d) {
    return Tween(start(&e, kMoveLocal, d, glm::vec4(to, 0.0f)));
}
Tween Tweens::moveLocalX(Entity& e, float to, float d) {
    return Tween(start(&e, kMoveLocalAxis, d, glm::vec4(to), 0));
}
Tween Tweens::moveLocalY(Entity& e, float to, float d) {
    return Tween(start(&e, kMoveLocalAxis, d, glm::vec4(to), 1));
}
Tween Tweens::moveLocalZ(Entity& e, float to, float d) {
    return Tween(start(&e, kMoveLocalAxis, d, glm::vec4(to), 2));
}

Tween Tweens::scale(Entity& e, glm::vec3 to, float d) {
    return Tween(start(&e, kScale, d, glm::vec4(to, 0.0f)));
}
Tween Tweens::scale(Entity& e, float to, float d) { return scale(e, glm::vec3(to), d); }

Tween Tweens::rotate(Entity& e, glm::quat to, float d) {
    return Tween(startRotation(&e, kRotate, d, to));
}
// The angles become one quaternion before the tween starts, so whole turns are lost: from no
// rotation, 270 degrees about one axis plays as 90 the other way, and 360 does not move. Use
// rotateBy for those.
Tween Tweens::rotate(Entity& e, glm::vec3 euler, float d) {
    return rotate(e, eulerToQuat(euler), d);
}
Tween Tweens::rotateLocal(Entity& e, glm::quat to, float d) {
    return Tween(startRotation(&e, kRotateLocal, d, to));
}
Tween Tweens::rotateLocal(Entity& e, glm::vec3 euler, float d) {
    return rotateLocal(e, eulerToQuat(euler), d);
}

Tween Tweens::rotateBy(Entity& e, glm::vec3 axis, float degrees, float d, Space space) {
    // Written as a negated comparison so that a NaN length is refused too; normalizing a zero axis
    // would produce NaN.
    if (!(glm::length(axis) > 1e-6f)) {
        Log::error("tween rotateBy on '{}': the axis has no length; nothing starts", e.path());
        return Tween();
    }
    // An infinite or NaN angle becomes 0: the tween still starts, but turns nothing.
    const glm::vec4 to(glm::normalize(axis), std::isfinite(degrees) ? degrees : 0.0f);
    return Tween(start(&e, space == Space::World ? kRotateByWorld : kRotateByLocal, d, to));
}

Tween Tweens::fade(AlphaGroup& g, float to, float d) {
    return Tween(start(&g, kGroupAlpha, d, glm::vec4(to)));
}
Tween Tweens::fade(Graphic& g, float to, float d) {
    return Tween(start(&g, kGraphicAlpha, d, glm::vec4(to)));
}
Tween Tweens::color(Graphic& g, glm::vec4 to, float d) {
    return Tween(start(&g, kGraphicColor, d, to));
}

Tween Tweens::value(Slider& s, float to, float d) {
    return Tween(start(&s, kSliderValue, d, glm::vec4(to)));
}

Tween Tweens::counter(TextLabel& label, int from, int to, float d) {
    const TweenId id = start(&label, kCounter, d, glm::vec4(float(to)));
    // kCounter has no capture function, so the start must be stored here, before the first step.
    // For 0 to 5, k = 0.5 gives 2.5, which lround shows as 3.
    if (TweenRecord* r = TweenRunner::resolve(id)) r->from.x = float(from);
    return Tween(id);
}

Tween Tweens::to(const Object& owner, std::function<float()> get, std::function<void(float)> set,
                 float target, float d) {
    const TweenId id = start(&owner, kFloat, d, glm::vec4(target));
    if (TweenRecord* r = TweenRunner::resolve(id)) {
        r->getter = std::move(get);
        r->setter = std::move(set);
        TweenRunner::resolveState(id)->set(TweenState::FloatSetter, static_cast<bool>(r->setter));
    }
    return Tween(id);
}

Tween Tweens::to(std::function<float()> get, std::function<void(float)> set, float target,
                 float d) {
    const TweenId id = start(nullptr, kFloat, d, glm::vec4(target));
    if (TweenRecord* r = TweenRunner::resolve(id)) {
        r->getter = std::move(get);
        r->setter = std::move(set);
        TweenRunner::resolveState(id)->set(TweenState::FloatSetter, static_cast<bool>(r->setter));
    }
    return Tween(id);
}

// A sequence animates no value itself, so it has no ops and starts with zero duration. The owner
// also decides whose runner holds it.
Sequence Tweens::sequence(const Object& owner) {
    TweenRunner* runner = runnerFor(&owner);
    if (!runner || owner.isDestroying()) return Sequence();
    return Sequence(runner->create(TweenKind::Sequence, &owner, nullptr, 0.0f));
}

Sequence Tweens::sequence() {
    TweenRunner* runner = runnerFor(nullptr);
    if (!runner) return Sequence();
    return Sequence(runner->create(TweenKind::Sequence, nullptr, nullptr, 0.0f));
}

// Looks the runner up with findService and accepts null, since a world without a runner has
// nothing to kill and the answer is 0.
int Tweens::kill(const Object& target, bool complete) {
    World* w = worldOf(target);
    TweenRunner* runner = w ? w->findService<TweenRunner>() : nullptr;
    return runner ? runner->killTweensOf(target, complete) : 0;
}

} // namespace platform
