#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

#include <vector>

// The rotating tank of the menus. It turns on the real clock, so the pause does not stop it,
// and can show the turret and hull models that match an attribute level in steps of four.
class Show : public platform::Component {
    TANK_COMPONENT(Show)
public:
    // The turret and hull parts of one visual model, as in the battle tank's Attribute, but
    // held as entities: the menu tank shows a model by switching whole parts on and off.
    struct Model {
        template <class V>
        void describe(V& v) {
            v("weapons", weapons);
            v("armors", armors);
        }
        std::vector<platform::Ref<platform::Entity>> weapons; // turret meshes
        std::vector<platform::Ref<platform::Entity>> armors;  // hull meshes
    };

    template <class V>
    void describe(V& v) {
        v("attribute", attribute);
        v("weapons", weapons);
        v("armors", armors);
        v("WeaponsIndex", WeaponsIndex);
        v("ArmorsIndex", ArmorsIndex);
    }

    static constexpr float kDegreesPerSecond = 40.0f;

    void update() override;

    // With assign false the level is the user's weaponsLevel. 12+ model 3, 8..11 model 2,
    // 4..7 model 1, 0..3 model 0; a negative level keeps the current model.
    void WeaponsChange(int level, bool assign);
    void ChangeWeapons();
    // With assign false the level is the user's armorLevel. 12+ model 3 and 8..11 model 2 at
    // scale 1, 4..7 model 1 and 0..3 model 0 at scale 0.8; a negative level only re-shows.
    void ArmorsChange(int level, bool assign);
    void ChangeArmor();

    std::vector<Model> attribute;
    platform::Ref<platform::Entity> weapons; // the turret
    platform::Ref<platform::Entity> armors;  // the hull
    int WeaponsIndex = 0;
    int ArmorsIndex = 0;
};
