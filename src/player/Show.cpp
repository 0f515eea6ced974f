/*
 * Spins the menu tank and swaps its visible turret and hull. A level is mapped to a model index,
 * the index is stored, and the meshes of that model are activated. Turret and hull keep separate
 * indexes, so they can come from different models.
 */
#include "player/Show.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "progress/UserData.h"

using platform::Entity;

namespace {

int modelForLevel(int level) {
    if (level >= 12) return 3;
    if (level >= 8) return 2;
    if (level >= 4) return 1;
    return 0;
}

void showOnly(std::vector<Show::Model>& models, int chosen, bool turret) {
    // Everything goes off first and the chosen model comes on last, so a mesh listed in two models
    // stays active, and an index outside the list leaves none active.
    for (Show::Model& m : models)
        for (auto& mesh : turret ? m.weapons : m.armors)
            if (Entity* e = mesh.get()) e->setActive(false);
    if (chosen < 0 || chosen >= static_cast<int>(models.size())) return;
    Show::Model& m = models[static_cast<std::size_t>(chosen)];
    for (auto& mesh : turret ? m.weapons : m.armors)
        if (Entity* e = mesh.get()) e->setActive(true);
}

} // namespace

void Show::update() {
    // 360 / 40 makes one full turn in 9 seconds.
    transform().rotateAround({0, 1, 0}, kDegreesPerSecond * world().time().unscaledDeltaTime());
}

void Show::WeaponsChange(int level, bool assign) {
    if (!assign) level = UserData::Instance().player_attribute.weaponsLevel;
    if (level >= 0) WeaponsIndex = modelForLevel(level);
    ChangeWeapons();
}

void Show::ChangeWeapons() { showOnly(attribute, WeaponsIndex, true); }

void Show::ArmorsChange(int level, bool assign) {
    if (!assign) level = UserData::Instance().player_attribute.armorLevel;
    if (level >= 0) {
        const int model = modelForLevel(level);
        // The armour level alone sets the size of both hull and turret; WeaponsChange leaves the
        // scale as it is.
        const float scale = model >= 2 ? 1.0f : 0.8f;
        if (Entity* hull = armors.get()) hull->transform().setLocalScale(glm::vec3(scale));
        if (Entity* turret = weapons.get()) turret->transform().setLocalScale(glm::vec3(scale));
        ArmorsIndex = model;
    }
    ChangeArmor();
}

void Show::ChangeArmor() { showOnly(attribute, ArmorsIndex, false); }

TANK_REGISTER_COMPONENT(Show)
