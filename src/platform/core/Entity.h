#pragma once

#include "platform/core/Component.h"
#include "platform/core/InternedString.h"
#include "platform/core/MessageArg.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class World;

namespace detail {
// One address per type, to name it in a lookup cache without RTTI.
template <class T>
struct TypeKey {
    static constexpr char key = 0;
};
} // namespace detail

// A node of the scene graph: name, tag, layer, active flag, transform, ordered children and
// the components it owns. Created and destroyed through the World.
class Entity : public Object {
public:
    Entity(World& world, std::string_view name);
    Entity(World& world, InternedString name);
    ~Entity() override;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Names and tags are interned: a clone shares its template's texts.
    const std::string& name() const { return name_.str(); }
    void setName(std::string_view name) { name_ = InternedString(name); }
    const std::string& tag() const { return tag_.str(); }
    void setTag(std::string_view tag) { tag_ = InternedString(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation cascades: children are live only while every ancestor is active.
    void setActive(bool active);

    // Template prototypes are kept out of every find, step and physics world.
    bool isPrototype() const { return prototype_; }
    bool survivesSceneLoads() const;
    void setSurvivesSceneLoads(bool survive);

    Entity* parent() const { return parent_; }
    // Reparents; keeps the world pose unless told otherwise. Null makes it a root.
    void setParent(Entity* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    Entity* child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    using ChildList = std::vector<Entity*, PoolAllocator<Entity*>>;
    const ChildList& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    // A descendant by slash-separated names ("Form/playBtn"), inactive ones included.
    Entity* find(std::string_view path) const;
    bool isChildOf(const Entity& ancestor) const;
    // Path from the root of this entity's tree, e.g. "Canvas/MainPanel/Form".
    std::string path() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    // By registered type name; null (with a log line) when the name is unknown.
    Component* addComponent(std::string_view typeName);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    Component* getComponent(std::string_view typeName) const;
    std::size_t componentCount() const { return components_.size(); }
    Component* component(std::size_t i) const { return components_[i].get(); }
    // Marks the component for destruction at the end of the frame.
    void destroyComponent(Component& c);

    // Every component answering the name gets it; inactive entities get nothing.
    // Returns whether any component answered.
    bool sendMessage(std::string_view name, const MessageArg& arg = {});

private:
    friend class World;
    friend class Component;
    friend class TemplateLibrary;

    Component& attach(std::unique_ptr<Component> c);
    // getComponent<T> answers from here when it can: the same few types are asked for every
    // frame (a widget's rect, its alpha groups up the tree) and a dynamic_cast over every
    // component is dear. Any change to the component list or a component's destruction
    // forgets the answers.
    struct Lookup {
        const void* type = nullptr;
        void* found = nullptr;
    };
    static constexpr std::size_t kLookups = 4;
    void forgetLookups() const {
        lookups_ = {};
        nextLookup_ = 0;
    }
    void refreshActive(bool parentActive);
    void markDestroying();
    static InternedString untagged();

    World* world_;
    InternedString name_;
    InternedString tag_ = untagged();
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // set when the entity goes live
    bool prototype_ = false;
    bool live_ = false;
    bool survives_ = false;
    std::size_t ownedIndex_ = 0;                           // slot in the world's ownership list
    std::size_t listIndex_ = static_cast<std::size_t>(-1); // in the world's live list, if there
    Entity* parent_ = nullptr;
    ChildList children_;
    std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>> components_;
    Transform transform_{*this};
    mutable std::array<Lookup, kLookups> lookups_{};
    mutable std::uint8_t nextLookup_ = 0;
};

template <class T, class... Args>
T& Entity::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Entity::getComponent() const {
    const void* type = &detail::TypeKey<T>::key;
    for (const Lookup& l : lookups_)
        if (l.type == type) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (const auto& c : components_)
        if (!c->isDestroying())
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found = t;
                break;
            }
    lookups_[nextLookup_] = {type, const_cast<std::remove_const_t<T>*>(found)};
    nextLookup_ = static_cast<std::uint8_t>((nextLookup_ + 1) % kLookups);
    return found;
}

template <class T>
std::vector<T*> Entity::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->isDestroying())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Entity::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !prototype_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Entity* c : children_)
        if (!c->isDestroying())
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void Entity::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !prototype_) return;
    for (const auto& c : components_)
        if (!c->isDestroying())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Entity* c : children_)
        if (!c->isDestroying()) c->getComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Entity::getComponentInParent() const {
    for (const Entity* e = this; e; e = e->parent_)
        if (T* t = e->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return entity_->getComponent<T>();
}

} // namespace platform
