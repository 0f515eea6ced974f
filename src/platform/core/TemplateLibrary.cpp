/*
 * Turns JSON files into prototype trees and caches them by path or scene name. A tree is built in
 * two passes: buildNode creates the entities and components and queues each component with its
 * JSON, then build reads the queued fields. A nested template goes back through get, so it is
 * complete before it is cloned into the outer tree. Most bad entries are logged and skipped, and
 * the rest of the tree still loads.
 */
#include "platform/core/TemplateLibrary.h"
#include "platform/core/JsonText.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace platform {
namespace {

// An absent key leaves the current value alone, which lets an override list only what it changes.
// A value of the wrong type is logged and also leaves the current one.
void readTransform(const nlohmann::json& j, Entity& e, std::string_view file) {
    auto bad = [&](const char* key) {
        Log::error("{}: entity '{}', field '{}': wrong type", file, e.path(), key);
    };
    if (auto it = j.find("position"); it != j.end()) {
        glm::vec3 p;
        if (detail::readVec(*it, p))
            e.transform().setLocalPosition(p);
        else
            bad("position");
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        bool ok = false;
        const glm::quat q = detail::quatFromJson(*it, ok);
        if (ok)
            e.transform().setLocalRotation(q);
        else
            bad("rotation");
    }
    if (auto it = j.find("scale"); it != j.end()) {
        glm::vec3 s;
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (it->is_number())
            e.transform().setLocalScale(glm::vec3(it->get<float>()));
        else if (detail::readVec(*it, s))
            e.transform().setLocalScale(s);
        else
            bad("scale");
    }
}

void readHeader(const nlohmann::json& j, Entity& e, std::string_view file) {
    auto str = [&](const char* key, auto&& set) {
        if (auto it = j.find(key); it != j.end()) {
            if (it->is_string())
                set(it->get<std::string>());
            else
                Log::error("{}: entity '{}', field '{}': expected a text", file, e.path(), key);
        }
    };
    str("name", [&](std::string v) { e.setName(std::move(v)); });
    str("tag", [&](std::string v) { e.setTag(std::move(v)); });
    if (auto it = j.find("layer"); it != j.end()) {
        // A fraction or a value such as 32 is logged, and the entity keeps the layer it had.
        const std::optional<int> layer = JsonText::whole<int>(*it);
        if (layer && *layer >= 0 && *layer <= 31)
            e.setLayer(*layer);
        else
            Log::error("{}: entity '{}', field 'layer': expected a whole number in 0..31", file,
                       e.path());
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            e.setActive(it->get<bool>());
        else
            Log::error("{}: entity '{}', field 'active': expected true or false", file, e.path());
    }
    readTransform(j, e, file);
}

} // namespace

bool TemplateLibrary::parseFile(std::string_view path, nlohmann::json& out) {
    const auto text = world_.resources().readText(path, {".json"});
    if (!text) return false;
    std::string why = "not valid JSON";
    out = JsonText::parse(*text, true, &why);
    if (out.is_discarded()) {
        Log::error("{}: {}", path, why);
        return false;
    }
    return true;
}

// Gives the field reader a plain function to call: build stores this function and the library's
// address in the context, and self brings that address back.
Entity* TemplateLibrary::loadFromContext(void* self, std::string_view path) {
    return static_cast<TemplateLibrary*>(self)->get(path);
}

// Answers from the cache first, then from the known failures, so a broken file is parsed and
// reported once. Only a path in neither set is loaded.
Entity* TemplateLibrary::get(std::string_view path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    if (failed_.count(path)) return nullptr;
    // If A nests B and B nests A, the inner request for A arrives while A is still in loading_. It
    // gets null, and the entry that asked for it is dropped instead of recursing without end.
    if (loading_.count(path)) {
        Log::error("{}: template includes itself", path);
        return nullptr;
    }
    loading_.emplace(path);
    nlohmann::json doc;
    Entity* root = nullptr;
    if (parseFile(path, doc)) {
        if (doc.is_object())
            root = build(doc, path);
        else
            Log::error("{}: a template must be a JSON object", path);
    }
    // Removed on success and failure alike, so that later requests are answered by templates_ or
    // failed_ and not mistaken for a cycle.
    loading_.erase(loading_.find(path));
    if (!root) {
        failed_.emplace(path);
        return nullptr;
    }
    templates_.emplace(std::string(path), root);
    return root;
}

Entity* TemplateLibrary::build(const nlohmann::json& entity, std::string_view file) {
    // Points into the caller's JSON, which therefore has to stay alive and unchanged until this
    // call returns.
    std::vector<Pending> pending;
    Entity* root = buildNode(entity, nullptr, file, pending);
    if (!root) return nullptr;
    ReadContext ctx;
    ctx.file = std::string(file);
    ctx.loadTemplate = &TemplateLibrary::loadFromContext;
    ctx.user = this;
    // Fields are read once the whole tree exists, so references may point anywhere in it.
    for (const Pending& p : pending) {
        // Owner and component name change for each entry; the file and the template loader serve
        // the whole tree.
        ctx.owner = &p.component->entity();
        ctx.component = std::string(p.component->typeName());
        ComponentRegistry::read(*p.component, *p.json, ctx);
        if (auto it = p.json->find("enabled"); it != p.json->end() && it->is_boolean())
            p.component->setEnabled(it->get<bool>());
    }
    return root;
}

// Finds or makes the entity for one JSON node, applies its header, queues its components and
// recurses into its children. Null means the node was unusable: for a child that loses only its
// own subtree, for the root it fails the whole build.
Entity* TemplateLibrary::buildNode(const nlohmann::json& j, Entity* parent, std::string_view file,
                                   std::vector<Pending>& pending) {
    if (!j.is_object()) {
        Log::error("{}: an entity must be a JSON object", file);
        return nullptr;
    }
    Entity* e = nullptr;
    bool fromTemplate = false;
    if (auto it = j.find("$child"); it != j.end()) {
        // Edits a child that already exists, most often one a nested template brought.
        if (!it->is_string() || !parent) {
            // A root has no parent to search, so '$child' is refused there.
            Log::error("{}: '$child' must name a child of the entity it is listed under", file);
            return nullptr;
        }
        e = parent->find(it->get<std::string>());
        if (!e) {
            Log::error("{}: entity '{}': no child '{}' to override", file, parent->path(),
                       it->get<std::string>());
            return nullptr;
        }
        if (j.contains("$template"))
            Log::error("{}: entity '{}': both '$child' and '$template'; the template is not used",
                       file, e->path());
        // Makes the components listed below edit those the child already has.
        fromTemplate = true;
    } else if (auto it = j.find("$template"); it != j.end()) {
        if (!it->is_string()) {
            Log::error("{}: '$template' must be a resource path", file);
            return nullptr;
        }
        Entity* proto = get(it->get<std::string>());
        if (!proto) {
            Log::error("{}: nested template '{}' could not be loaded", file,
                       it->get<std::string>());
            return nullptr;
        }
        // The prototype's own fields are already read, so the clone starts with its values and
        // this file's queued fields are read over them later.
        e = &world_.clonePrototype(*proto, parent);
        fromTemplate = true;
    } else {
        // The name stands until readHeader finds a "name" in the JSON.
        e = &world_.createPrototype("Entity", parent);
    }
    readHeader(j, *e, file);

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            Log::error("{}: entity '{}': 'components' must be an array", file, e->path());
        } else {
            for (const auto& cj : *it) {
                auto type = cj.find("type");
                // find() gives end() on JSON that is not an object, so the lookup may come before
                // the type check.
                if (!cj.is_object() || type == cj.end() || !type->is_string()) {
                    Log::error("{}: entity '{}': a component needs a \"type\"", file, e->path());
                    continue;
                }
                const std::string typeName = type->get<std::string>();
                // On a nested template, a listed type overrides the fields of its component.
                Component* c = fromTemplate ? e->getComponent(typeName) : nullptr;
                // On an entity made from scratch every entry comes here, so a type listed twice
                // asks for two components.
                if (!c) c = e->addComponent(typeName);
                if (!c) {
                    Log::error("{}: entity '{}': unknown component type '{}'", file, e->path(),
                               typeName);
                    continue;
                }
                pending.push_back({c, &cj});
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            Log::error("{}: entity '{}': 'children' must be an array", file, e->path());
        } else {
            // The result is not needed: the child is attached through e, and a failed one has
            // already been logged. All levels share one pending list.
            for (const auto& cj : *it) buildNode(cj, e, file, pending);
        }
    }
    return e;
}

// Unlike get, this does not remember failures, so a scene that could not be read is tried again at
// the next call.
const std::vector<Entity*>* TemplateLibrary::scene(std::string_view name) {
    if (auto it = scenes_.find(name); it != scenes_.end()) return &it->second;
    const std::string path = "Scenes/" + std::string(name);
    nlohmann::json doc;
    if (!parseFile(path, doc)) return nullptr;
    auto entities = doc.find("entities");
    if (!doc.is_object() || entities == doc.end() || !entities->is_array()) {
        Log::error("{}: a scene needs an \"entities\" array", path);
        return nullptr;
    }
    std::vector<Entity*> roots;
    // An entity that fails to build is left out, and the scene is kept with the others.
    for (const auto& ej : *entities)
        if (Entity* root = build(ej, path)) roots.push_back(root);
    // Map nodes do not move when other scenes are added, so the returned pointer stays good.
    return &scenes_.emplace(std::string(name), std::move(roots)).first->second;
}

// Checks only that the file exists, without parsing it, so scene() can still return null after a
// true here.
bool TemplateLibrary::hasScene(std::string_view name) {
    if (scenes_.count(name)) return true;
    return world_.resources().exists("Scenes/" + std::string(name), {".json"});
}

} // namespace platform
