#pragma once

#include "platform/core/MessageArg.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace platform {

class Entity;
class Transform;
class World;
class Collider;

// Declares the registered type name of a component class; pair it with TANK_REGISTER_COMPONENT
// in the .cpp so templates can create it by name.
#define TANK_COMPONENT(Type)                                                                       \
public:                                                                                            \
    static constexpr std::string_view kTypeName = #Type;                                           \
    std::string_view typeName() const override { return kTypeName; }                               \
    std::uint8_t framePhases() const override {                                                    \
        /* A subclass without its own declaration may override more. */                            \
        if (typeid(*this) != typeid(Type)) return ::platform::Component::kAllPhases;               \
        return ::platform::Component::phasesOf<                                                    \
            decltype(&Type::fixedUpdate), decltype(&Type::update), decltype(&Type::lateUpdate)>(); \
    }

// Behaviour attached to an entity. The engine calls the hooks in this order: awake (when the
// entity first goes live and active), onEnable, start (before the first step), then every
// frame fixedUpdate / update / lateUpdate, and onDisable, onDestroy at the end.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // The registered name. Configurable fields are declared once per class in a member
    // template `template <class V> void describe(V& v) { v("speed", speed); }`, which serves
    // loading, cloning and snapshots (see Reflect.h and TANK_REGISTER_COMPONENT).
    virtual std::string_view typeName() const = 0;

    // The per-frame steps a class overrides, so the frame loop lists only those components.
    static constexpr std::uint8_t kFixedPhase = 1, kUpdatePhase = 2, kLatePhase = 4, kAllPhases = 7;
    virtual std::uint8_t framePhases() const { return kAllPhases; }
    template <class Fixed, class Update, class Late>
    static constexpr std::uint8_t phasesOf() {
        using Base = void (Component::*)();
        return static_cast<std::uint8_t>((std::is_same_v<Fixed, Base> ? 0 : kFixedPhase) |
                                         (std::is_same_v<Update, Base> ? 0 : kUpdatePhase) |
                                         (std::is_same_v<Late, Base> ? 0 : kLatePhase));
    }

    Entity& entity() const { return *entity_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // Named messages: return true when the name was handled.
    virtual bool onMessage(std::string_view name, const MessageArg& arg);

    // Calls scheduled by name on the game clock. They survive deactivation of the entity and
    // die with its destruction. Without a function, the call sends the name to onMessage.
    void invoke(std::string_view name, float delay, std::function<void()> fn = {});
    void invokeRepeating(std::string_view name, float delay, float rate,
                         std::function<void()> fn = {});
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;

    // Routines owned by this component; they stop when the entity is deactivated or destroyed.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

private:
    friend class Entity;
    friend class World;

    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false; // between onEnable and onDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool inPhases_ = false;      // listed in the frame loop's phase lists
    std::uint8_t phases_ = 0xFF; // framePhases(), asked once
    std::uint64_t sequence_ = 0; // creation order among live components
};

} // namespace platform
