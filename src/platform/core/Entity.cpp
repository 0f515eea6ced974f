#include "platform/core/Entity.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace platform {

Entity::Entity(World& world, std::string_view name) : world_(&world), name_(name) {}

Entity::Entity(World& world, InternedString name) : world_(&world), name_(name) {}

InternedString Entity::untagged() {
    static const InternedString tag("Untagged");
    return tag;
}

Entity::~Entity() = default;

void Entity::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::warn("entity '{}': layer {} is outside 0..31, kept {}", name_.str(), layer, layer_);
        return;
    }
    layer_ = layer;
}

// Only the root's flag counts, so a child gives the same answer as its whole tree.
bool Entity::survivesSceneLoads() const {
    const Entity* root = this;
    while (root->parent_) root = root->parent_;
    return root->survives_;
}

void Entity::setSurvivesSceneLoads(bool survive) {
    // Like the engines it imitates, only a root can be marked; a child moves to the root.
    Entity* root = this;
    while (root->parent_) root = root->parent_;
    root->survives_ = survive;
}

// Under an inactive parent this changes only the entity's own flag; the components wait until the
// parent becomes active.
void Entity::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (live_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Entity::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !isDestroying();
    // An unchanged result ends the walk, since the subtree depends on this entity only through
    // this value.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Components of this entity first, so children see their parent already enabled.
    // A hook may flip the flag again (onEnable deactivating its entity); the nested call has
    // then settled the subtree, and this one stops.
    if (now) {
        for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            if (!c->isDestroying() && c->enabled_) world_->enableComponent(*c);
        }
    } else {
        for (std::size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            // Done for components that are not running too, as a disabled one may still own
            // routines.
            world_->stopAllRoutines(*c);
            if (c->running_) world_->disableComponent(*c);
        }
    }
    if (activeInHierarchy_ != now) return;
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(now);
}

void Entity::setParent(Entity* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (isDestroying()) {
        Log::error("entity '{}' is being destroyed and cannot be moved", name_.str());
        return;
    }
    for (Entity* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::error("entity '{}': cannot become a child of its own descendant", name_.str());
            return;
        }
    }
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    const glm::vec3 scale = transform_.lossyScale();
    auto& roots = world_->roots_;
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (live_) {
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = parent;
    transform_.touch();
    if (parent_) {
        parent_->children_.push_back(this);
        survives_ = false;
    } else if (live_) {
        roots.push_back(this);
    }
    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        const glm::vec3 ps = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
        transform_.setLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x,
                                           ps.y != 0 ? scale.y / ps.y : scale.y,
                                           ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    if (live_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    // A child of a dying parent dies with it; otherwise it would be freed while still live.
    if (parent_ && parent_->isDestroying()) world_->destroy(*this);
}

// A root missing from the world's list, such as one not yet live, gives 0.
int Entity::siblingIndex() const {
    if (!parent_) {
        const auto& roots = world_->roots_;
        auto it = std::find(roots.begin(), roots.end(), this);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The index is the final position, because it is clamped after the entity is taken out. Moving A
// to 2 in A, B, C leaves B, C and inserts at the end: B, C, A. The lambda is generic so it can
// serve both lists whatever their vector types.
void Entity::setSiblingIndex(int index) {
    auto move = [&](auto& sib) {
        auto it = std::find(sib.begin(), sib.end(), this);
        if (it == sib.end()) return;
        sib.erase(it);
        index = std::clamp(index, 0, static_cast<int>(sib.size()));
        sib.insert(sib.begin() + index, this);
    };
    if (parent_)
        move(parent_->children_);
    else
        move(world_->roots_);
}

// Any index past the end is clamped to it, so a huge one will do.
void Entity::setAsLastSibling() { setSiblingIndex(1 << 30); }

// An empty path gives this entity, and ".." above the root gives null. Empty parts are skipped, so
// "/Form//playBtn" works like "Form/playBtn". Among children of the same name the first one is
// taken, with no return to the others if the rest of the path fails there.
Entity* Entity::find(std::string_view path) const {
    const Entity* at = this;
    while (!path.empty() && at) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->parent_;
            continue;
        }
        const Entity* next = nullptr;
        for (const Entity* c : at->children_)
            if (!c->isDestroying() && c->name_ == part) {
                next = c;
                break;
            }
        at = next;
    }
    return const_cast<Entity*>(at);
}

bool Entity::isChildOf(const Entity& ancestor) const {
    for (const Entity* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

std::string Entity::path() const {
    std::string out = name_.str();
    for (const Entity* p = parent_; p; p = p->parent_) out = p->name_.str() + "/" + out;
    return out;
}

Component& Entity::attach(std::unique_ptr<Component> c) {
    c->entity_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // Must precede componentAttached: a cached null for this type would otherwise hide the new
    // component from hooks that look it up.
    forgetLookups();
    if (live_) world_->componentAttached(ref);
    return ref;
}

Component* Entity::addComponent(std::string_view typeName) {
    std::unique_ptr<Component> c = ComponentRegistry::create(typeName);
    if (!c) {
        Log::error("entity '{}': unknown component type '{}'", name_.str(), typeName);
        return nullptr;
    }
    return &attach(std::move(c));
}

// Matches the exact registered name, whereas the template version also finds a component through
// its base class.
Component* Entity::getComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->isDestroying() && c->typeName() == typeName) return c.get();
    return nullptr;
}

void Entity::destroyComponent(Component& c) { world_->destroy(c); }

bool Entity::sendMessage(std::string_view name, const MessageArg& arg) {
    if (!activeInHierarchy_ || isDestroying()) return false;
    bool answered = false;
    // A handler may add components; those do not get this message.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i].get();
        if (!c->isDestroying() && c->onMessage(name, arg)) answered = true;
        // A handler may have deactivated the entity, and the remaining components then get
        // nothing.
        if (!activeInHierarchy_) break;
    }
    return answered;
}

void Entity::markDestroying() {
    retire();
    for (auto& c : components_) c->retire();
    // Cached answers skip the isDestroying check, so they would keep returning the components just
    // retired.
    forgetLookups();
    for (Entity* child : children_) child->markDestroying();
}

} // namespace platform
