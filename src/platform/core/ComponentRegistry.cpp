/*
 * Keeps one process-wide table from type name to component operations, and looks a component up by
 * its typeName() before reading or writing it. For an unregistered name, create gives null, read
 * does nothing and write gives an empty object.
 */
#include "platform/core/ComponentRegistry.h"

#include <cassert>
#include <map>
#include <string>

namespace platform {
namespace {

// Built on first use, because registrations run in static initialisers, whose order across source
// files is not fixed.
std::map<std::string, ComponentType, std::less<>>& types() {
    static std::map<std::string, ComponentType, std::less<>> t;
    return t;
}

} // namespace

bool ComponentRegistry::add(const ComponentType& type) {
    auto [it, inserted] = types().emplace(std::string(type.name), type);
    assert(inserted && "a component type name is registered twice");
    return inserted;
}

const ComponentType* ComponentRegistry::find(std::string_view name) {
    auto it = types().find(name);
    return it == types().end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) {
    const ComponentType* t = find(name);
    return t ? t->create() : nullptr;
}

void ComponentRegistry::read(Component& c, const nlohmann::json& j, ReadContext& ctx) {
    if (const ComponentType* t = find(c.typeName())) t->read(c, j, ctx);
}

nlohmann::json ComponentRegistry::write(const Component& c) {
    const ComponentType* t = find(c.typeName());
    return t ? t->write(c) : nlohmann::json::object();
}

} // namespace platform
