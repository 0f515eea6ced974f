#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/InternedString.h"
#include "platform/core/JsonText.h"
#include "platform/core/Ref.h"
#include "platform/core/RemapTable.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace platform {

// Field kinds a describe() may declare: bool, int, float, std::string, InternedString, glm
// vec2/3/4, quat, enums (by name when an ADL `enumNames(E)` gives the names, else by number),
// Ref<Entity>, Ref<SomeComponent>, std::vector of any of these, and records (structs with
// describe()).

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <class T>
concept Described = requires(T& t, struct DescribeProbe& p) {
    t.describe(p);
};
struct DescribeProbe {
    template <class F>
    void operator()(std::string_view, F&) {}
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { enumNames(e) } -> std::convertible_to<std::span<const std::string_view>>;
};

// The name of an enumeration value that has names, or its number as text when out of range.
template <NamedEnum E>
std::string enumName(E value) {
    const auto names = enumNames(value);
    const auto i = static_cast<std::size_t>(value);
    return i < names.size() ? std::string(names[i]) : std::to_string(static_cast<long long>(value));
}

template <class T>
struct RefTraits;
template <class T>
struct RefTraits<Ref<T>> {
    using Target = T;
};
template <class T>
concept IsRef = std::is_base_of_v<RefBase, T> && requires {
    typename RefTraits<T>::Target;
};

// Where a template's references are resolved and its errors reported.
struct ReadContext {
    std::string file;        // resource path of the template or scene
    Entity* owner = nullptr; // the entity holding the component being read
    std::string component;
    // Resolves "@path" to the root of another template (loading it if needed).
    Entity* (*loadTemplate)(void* user, std::string_view path) = nullptr;
    void* user = nullptr;
    int errors = 0;
};

void reportFieldError(ReadContext& ctx, std::string_view field, std::string_view what);
// Resolves a reference text against the owner entity. "Path/To/Child" for an entity (".."
// climbs), "#Type" or "Path#Type" for a component, "@Res/Path" for another template's root,
// "" or null for none. Returns null and reports when nothing matches.
Object* resolveReference(ReadContext& ctx, std::string_view field, const nlohmann::json& j,
                         bool wantComponent, std::string_view typeName);
// The text that resolveReference would turn back into this object, seen from owner.
nlohmann::json describeReference(const Object* target, const Entity* owner);

namespace detail {
// A finite number that T holds (a double outside a float's range does not convert).
template <class T>
[[nodiscard]] bool readNumber(const nlohmann::json& j, T& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(d);
    return true;
}
template <int N>
[[nodiscard]] bool readVec(const nlohmann::json& j, glm::vec<N, float>& out) {
    if (!j.is_array() || j.size() != N) return false;
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i)
        if (!readNumber(j[i], v[i])) return false;
    out = v;
    return true;
}
glm::quat quatFromJson(const nlohmann::json& j, bool& ok);
} // namespace detail

// Reads fields from a JSON object. Missing keys keep their defaults; wrong types are reported.
class JsonReadVisitor {
public:
    JsonReadVisitor(const nlohmann::json& object, ReadContext& ctx) : obj_(object), ctx_(ctx) {}

    template <class T>
    void operator()(std::string_view name, T& field) {
        seen_.push_back(name);
        auto it = obj_.find(name);
        if (it == obj_.end()) return;
        readValue(name, *it, field);
    }
    const std::vector<std::string_view>& seen() const { return seen_; }

    template <class T>
    void readValue(std::string_view name, const nlohmann::json& j, T& field) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean())
                field = j.get<bool>();
            else if (j.is_number_integer())
                field = j.get<double>() != 0.0;
            else
                reportFieldError(ctx_, name, "expected true or false");
        } else if constexpr (std::is_integral_v<T>) {
            if (!j.is_number())
                reportFieldError(ctx_, name, "expected a whole number");
            else if (const std::optional<T> v = JsonText::whole<T>(j))
                field = *v;
            else if (j.is_number_integer() || (std::isfinite(j.get<double>()) &&
                                               j.get<double>() == std::floor(j.get<double>())))
                reportFieldError(ctx_, name, "is out of range");
            else
                reportFieldError(ctx_, name, "expected a whole number");
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!detail::readNumber(j, field)) reportFieldError(ctx_, name, "expected a number");
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (j.is_string())
                field = j.get<std::string>();
            else
                reportFieldError(ctx_, name, "expected a text");
        } else if constexpr (std::is_same_v<T, InternedString>) {
            if (j.is_string())
                field = InternedString(j.get_ref<const std::string&>());
            else
                reportFieldError(ctx_, name, "expected a text");
        } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                             std::is_same_v<T, glm::vec4>) {
            if (!detail::readVec(j, field))
                reportFieldError(
                    ctx_, name, "expected an array of " + std::to_string(T::length()) + " numbers");
        } else if constexpr (std::is_same_v<T, glm::quat>) {
            bool ok = false;
            const glm::quat q = detail::quatFromJson(j, ok);
            if (ok)
                field = q;
            else
                reportFieldError(ctx_, name, "expected Euler degrees [x,y,z] or [x,y,z,w]");
        } else if constexpr (NamedEnum<T>) {
            const auto names = enumNames(T{});
            if (j.is_number_integer()) {
                const std::optional<int> v = JsonText::whole<int>(j);
                if (v && *v >= 0 && *v < static_cast<int>(names.size()))
                    field = static_cast<T>(*v);
                else
                    reportFieldError(ctx_, name, "enumeration value out of range");
            } else if (j.is_string()) {
                const std::string s = j.get<std::string>();
                bool found = false;
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (names[i] == s) {
                        field = static_cast<T>(i);
                        found = true;
                    }
                if (!found) reportFieldError(ctx_, name, "unknown enumeration name '" + s + "'");
            } else {
                reportFieldError(ctx_, name, "expected an enumeration name");
            }
        } else if constexpr (std::is_enum_v<T>) {
            if (const auto v = JsonText::whole<std::underlying_type_t<T>>(j))
                field = static_cast<T>(*v);
            else
                reportFieldError(ctx_, name, "expected a whole number");
        } else if constexpr (IsRef<T>) {
            using Target = typename RefTraits<T>::Target;
            constexpr bool isComponent = !std::is_same_v<Target, Entity>;
            std::string_view typeName;
            if constexpr (isComponent && requires { Target::kTypeName; })
                typeName = Target::kTypeName;
            Object* o = resolveReference(ctx_, name, j, isComponent, typeName);
            if (!o) {
                field = T{};
            } else if (auto* t = dynamic_cast<Target*>(o)) {
                field = T(t);
            } else {
                reportFieldError(ctx_, name, "reference points at an object of another type");
            }
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) {
                // A single value where a list is expected is a list of one.
                field.resize(1);
                readValue(name, j, field[0]);
                return;
            }
            field.resize(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) readValue(name, j[i], field[i]);
        } else if constexpr (Described<T>) {
            if (!j.is_object()) {
                reportFieldError(ctx_, name, "expected an object");
                return;
            }
            JsonReadVisitor inner(j, ctx_);
            field.describe(inner);
        } else {
            static_assert(sizeof(T) == 0, "this field type cannot be described");
        }
    }

private:
    const nlohmann::json& obj_;
    ReadContext& ctx_;
    std::vector<std::string_view> seen_;
};

// Writes fields to JSON for snapshots and debugging.
class JsonWriteVisitor {
public:
    explicit JsonWriteVisitor(const Entity* owner) : owner_(owner) {}
    template <class T>
    void operator()(std::string_view name, T& field) {
        out[std::string(name)] = value(field);
    }
    template <class T>
    nlohmann::json value(const T& field) const {
        if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> ||
                      std::is_same_v<T, std::string>) {
            return field;
        } else if constexpr (std::is_same_v<T, InternedString>) {
            return field.str();
        } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                             std::is_same_v<T, glm::vec4>) {
            nlohmann::json a = nlohmann::json::array();
            for (int i = 0; i < T::length(); ++i) a.push_back(field[i]);
            return a;
        } else if constexpr (std::is_same_v<T, glm::quat>) {
            return {field.x, field.y, field.z, field.w};
        } else if constexpr (NamedEnum<T>) {
            const auto names = enumNames(T{});
            const auto i = static_cast<std::size_t>(field);
            return i < names.size() ? nlohmann::json(std::string(names[i]))
                                    : nlohmann::json(static_cast<int>(field));
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<int>(field);
        } else if constexpr (IsRef<T>) {
            return describeReference(field.object(), owner_);
        } else if constexpr (IsVector<T>::value) {
            nlohmann::json a = nlohmann::json::array();
            for (const auto& e : field) a.push_back(value(e));
            return a;
        } else if constexpr (Described<T>) {
            JsonWriteVisitor inner(owner_);
            const_cast<T&>(field).describe(inner);
            return inner.out;
        } else {
            static_assert(sizeof(T) == 0, "this field type cannot be described");
        }
    }
    nlohmann::json out = nlohmann::json::object();

private:
    const Entity* owner_;
};

// Copies the declared fields of one object to another of the same type, pointing references
// into the cloned tree at the matching copies and leaving outside references as they are.
// It walks the destination and finds each source field at the same offset.
template <class Record>
class CopyVisitor {
public:
    CopyVisitor(const Record& src, Record& dst, const RemapTable& remap)
        : src_(reinterpret_cast<const char*>(&src)), dst_(reinterpret_cast<char*>(&dst)),
          remap_(remap) {}

    template <class T>
    void operator()(std::string_view, T& field) {
        const std::ptrdiff_t offset = reinterpret_cast<char*>(&field) - dst_;
        copy(*reinterpret_cast<const T*>(src_ + offset), field);
    }

    template <class T>
    void copy(const T& from, T& to) const {
        if constexpr (IsRef<T>) {
            const Object* o = from.object();
            auto it = o ? remap_.find(o) : remap_.end();
            if (it == remap_.end()) {
                to = from;
            } else {
                using Target = typename RefTraits<T>::Target;
                to = T(dynamic_cast<Target*>(it->second));
            }
        } else if constexpr (IsVector<T>::value) {
            to.resize(from.size());
            for (std::size_t i = 0; i < from.size(); ++i) copy(from[i], to[i]);
        } else if constexpr (Described<T> && !std::is_trivially_copyable_v<T>) {
            CopyVisitor<T> inner(from, to, remap_);
            to.describe(inner);
        } else if constexpr (Described<T>) {
            CopyVisitor<T> inner(from, to, remap_);
            to.describe(inner);
        } else {
            to = from;
        }
    }

private:
    const char* src_;
    char* dst_;
    const RemapTable& remap_;
};

} // namespace platform
