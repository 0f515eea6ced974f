#pragma once

#include "platform/core/Reflect.h"

#include <memory>
#include <string_view>

namespace platform {

// The type-erased operations of one registered component type.
struct ComponentType {
    std::string_view name;
    std::unique_ptr<Component> (*create)() = nullptr;
    void (*read)(Component&, const nlohmann::json&, ReadContext&) = nullptr;
    nlohmann::json (*write)(const Component&) = nullptr;
    void (*copy)(const Component& src, Component& dst, const RemapTable&) = nullptr;
};

// Component types by registered name, filled by TANK_REGISTER_COMPONENT at start-up.
class ComponentRegistry {
public:
    [[nodiscard]] static bool add(const ComponentType& type);
    static const ComponentType* find(std::string_view name);
    static std::unique_ptr<Component> create(std::string_view name);
    // Reads every declared field from JSON; unknown keys are reported.
    static void read(Component& c, const nlohmann::json& j, ReadContext& ctx);
    static nlohmann::json write(const Component& c);
};

template <class T>
ComponentType makeComponentType() {
    ComponentType t;
    t.name = T::kTypeName;
    t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    t.read = [](Component& c, const nlohmann::json& j, ReadContext& ctx) {
        JsonReadVisitor v(j, ctx);
        // Must run before the loop below, which tells known keys from unknown ones by v.seen(). A
        // class without describe has no known keys, so everything but type and enabled is
        // reported.
        if constexpr (Described<T>) static_cast<T&>(c).describe(v);
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled") continue;
            bool known = false;
            for (std::string_view s : v.seen()) known = known || s == it.key();
            if (!known) reportFieldError(ctx, it.key(), "is not a field of this component");
        }
    };
    t.write = [](const Component& c) {
        JsonWriteVisitor v(&c.entity());
        // describe is a non-const member shared with loading, so the const has to be cast away
        // here.
        if constexpr (Described<T>) const_cast<T&>(static_cast<const T&>(c)).describe(v);
        return v.out;
    };
    t.copy = [](const Component& src, Component& dst, const RemapTable& remap) {
        if constexpr (Described<T>) {
            const T& s = static_cast<const T&>(src);
            T& d = static_cast<T&>(dst);
            CopyVisitor<T> v(s, d, remap);
            // Runs on the destination; the visitor already holds the source object.
            d.describe(v);
        }
    };
    return t;
}

#define TANK_CONCAT_INNER(a, b) a##b
#define TANK_CONCAT(a, b) TANK_CONCAT_INNER(a, b)
// Registers a component class (declared with TANK_COMPONENT) under its type name.
#define TANK_REGISTER_COMPONENT(Type)                                                              \
    namespace {                                                                                    \
    [[maybe_unused]] const bool TANK_CONCAT(tankRegistered_, __LINE__) =                           \
        ::platform::ComponentRegistry::add(::platform::makeComponentType<Type>());                 \
    }

} // namespace platform
