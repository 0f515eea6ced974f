#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Entity;
class World;

// Loads JSON templates and scenes into prototypes: entity trees that live outside the scene,
// are never stepped, and are cloned to make live objects.
//
// An entity is {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees or a
// quaternion), "scale" (number or [x,y,z]), "components": [{"type": ..., fields}],
// "children": [...]}. {"$template": "Prefabs/X", ...} in a children list clones another
// template; its name, tag, layer, active, transform and component fields may be overridden
// there, and components of types it lacks are added. Below such an entity, a child entry
// {"$child": "Label", ...} (a slash-separated path, "Frame/Title") edits that existing child
// the same way instead of adding one. A scene is {"entities": [...]}.
class TemplateLibrary {
public:
    explicit TemplateLibrary(World& world) : world_(world) {}

    // The prototype root of the template at a resource path, loaded once; null when it
    // cannot be loaded (logged once per path).
    Entity* get(std::string_view path);
    // Builds a prototype from JSON already in memory; file names the source in errors.
    Entity* build(const nlohmann::json& entity, std::string_view file);
    // The root prototypes of the scene "Scenes/<name>"; nullptr when the scene is missing.
    const std::vector<Entity*>* scene(std::string_view name);
    bool hasScene(std::string_view name);
    // Every prototype root loaded so far.
    template <class F>
    void forEachPrototype(F&& f) const {
        for (const auto& [path, root] : templates_)
            if (root) f(static_cast<const Entity&>(*root));
    }

private:
    struct Pending {
        class Component* component;
        const nlohmann::json* json;
    };
    Entity* buildNode(const nlohmann::json& j, Entity* parent, std::string_view file,
                      std::vector<Pending>& pending);
    static Entity* loadFromContext(void* self, std::string_view path);
    [[nodiscard]] bool parseFile(std::string_view path, nlohmann::json& out);

    World& world_;
    std::map<std::string, Entity*, std::less<>> templates_;
    std::set<std::string, std::less<>> failed_;
    std::set<std::string, std::less<>> loading_;
    std::map<std::string, std::vector<Entity*>, std::less<>> scenes_;
};

} // namespace platform
