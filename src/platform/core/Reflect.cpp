/*
 * Turns reference texts into objects and back, and reads rotations, for the JSON visitors.
 * Resolving first finds the entity by path, then the component on it. Failures are counted in the
 * shared ReadContext and logged, and reading carries on with a null result. Describing picks the
 * form by where the target lies relative to the owner.
 */
#include "platform/core/Reflect.h"

#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace platform {

void reportFieldError(ReadContext& ctx, std::string_view field, std::string_view what) {
    ++ctx.errors;
    Log::error("{}: entity '{}', component '{}', field '{}': {}", ctx.file,
               ctx.owner ? ctx.owner->path() : std::string("?"), ctx.component, field, what);
}

Object* resolveReference(ReadContext& ctx, std::string_view field, const nlohmann::json& j,
                         bool wantComponent, std::string_view typeName) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) {
        reportFieldError(ctx, field, "expected a reference text");
        return nullptr;
    }
    // The path and component names below are views into this string, so it has to outlive them.
    const std::string text = j.get<std::string>();
    if (text.empty()) return nullptr;
    Entity* target = nullptr;
    std::string_view rest = text;
    std::string_view componentName;
    if (rest.front() == '@') {
        const std::size_t hash = rest.find('#');
        // The '#' position counts the leading '@', hence hash - 1: "@Res/Box#Door" gives "Res/Box"
        // and "Door".
        const std::string_view path =
            rest.substr(1, hash == std::string_view::npos ? rest.npos : hash - 1);
        if (hash != std::string_view::npos) componentName = rest.substr(hash + 1);
        target = ctx.loadTemplate ? ctx.loadTemplate(ctx.user, path) : nullptr;
        if (!target) {
            reportFieldError(ctx, field,
                             "template '" + std::string(path) + "' could not be loaded");
            return nullptr;
        }
    } else {
        const std::size_t hash = rest.find('#');
        // Without '#' the whole text is the path; "#Door" leaves an empty path for find.
        const std::string_view path = rest.substr(0, hash);
        if (hash != std::string_view::npos) componentName = rest.substr(hash + 1);
        target = ctx.owner ? ctx.owner->find(path) : nullptr;
        if (!target) {
            reportFieldError(ctx, field, "no entity at '" + std::string(path) + "'");
            return nullptr;
        }
    }
    // A component name on an entity field is reported, yet the entity is still returned.
    if (!wantComponent) {
        if (!componentName.empty())
            reportFieldError(ctx, field, "expected an entity, not a component");
        return target;
    }
    // A text without '#' falls back to the field's own type name, which is empty when the target
    // type declares none.
    if (componentName.empty()) componentName = typeName;
    if (componentName.empty()) {
        reportFieldError(ctx, field, "reference must name the component ('#Type')");
        return nullptr;
    }
    Component* c = target->getComponent(componentName);
    if (!c) {
        reportFieldError(ctx, field,
                         "entity '" + target->name() + "' has no component '" +
                             std::string(componentName) + "'");
    }
    return c;
}

nlohmann::json describeReference(const Object* target, const Entity* owner) {
    if (!target) return nullptr;
    const Entity* e = dynamic_cast<const Entity*>(target);
    std::string suffix;
    if (const auto* c = dynamic_cast<const Component*>(target)) {
        e = &c->entity();
        suffix = "#" + std::string(c->typeName());
    }
    if (!e) return nullptr;
    if (e == owner) return suffix.empty() ? std::string(".") : suffix;
    if (owner && e->isChildOf(*owner)) {
        std::string rel = e->name();
        // Climbs from the target and prepends each parent below the owner: for owner A and target
        // A/B/C the text is "B/C".
        for (const Entity* p = e->parent(); p && p != owner; p = p->parent())
            rel = p->name() + "/" + rel;
        return rel + suffix;
    }
    return (e->isPrototype() ? "@" : "/") + e->path() + suffix;
}

namespace detail {
// Takes three Euler angles or x, y, z, w. ok turns true only on success, and the caller keeps its
// old value otherwise. Finite components such as 1e30 can still overflow the length, so that is
// checked too.
glm::quat quatFromJson(const nlohmann::json& j, bool& ok) {
    ok = false;
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return {};
    float v[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!readNumber(j[i], v[i])) return {};
    if (j.size() == 3) {
        ok = true;
        return eulerToQuat({v[0], v[1], v[2]});
    }
    // The constructor is given w first, while the array holds it last.
    const glm::quat q(v[3], v[0], v[1], v[2]);
    // A zero quaternion has no direction to normalise to.
    if (!(glm::length(q) > 1e-6f) || !std::isfinite(glm::length(q))) return {};
    ok = true;
    return glm::normalize(q);
}
} // namespace detail

} // namespace platform
