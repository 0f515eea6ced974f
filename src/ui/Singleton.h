#pragma once

#include "platform/core/Component.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <string>

// A component type with one instance: found in the scene, or created on an entity that
// survives scene loads when first needed. A second instance destroys its own entity.
template <class T>
class Singleton : public platform::Component {
public:
    static T* Instance() {
        if (T* t = _instance.get()) return t;
        platform::World* world = platform::World::current();
        if (!world) return nullptr;
        if (T* found = world->findComponent<T>(true)) {
            _instance = found;
            return found;
        }
        const std::string name = "(singleton) " + std::string(T::kTypeName);
        platform::Entity& e = world->createEntity(name);
        T& created = e.addComponent<T>();
        _instance = created;
        e.setSurvivesSceneLoads(true);
        platform::Log::info("An instance of {} is needed in the scene, so '{}' was created to "
                            "survive scene loads.",
                            T::kTypeName, name);
        return &created;
    }
    static void ResetStatics() { _instance.reset(); }

    void awake() override {
        if (!_instance)
            Instance();
        else if (_instance.get() != static_cast<T*>(this))
            world().destroy(entity());
    }
    void onDestroy() override {
        if (_instance.get() == static_cast<T*>(this)) _instance.reset();
    }

    static inline platform::Ref<T> _instance = platform::StaticStates::add(
        "Singleton", [] { _instance.reset(); }, platform::Ref<T>{});
};
