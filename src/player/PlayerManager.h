#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "progress/PlayerAttribute.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class Weapons;

// Life state of the tank.
enum class PlayerState : std::int32_t {
    wait = 0,         // nothing to do: alive, or the loss has been handled
    birth = 1,        // spawn on the next running frame
    dead = 2,         // handle the death on the next running frame
    Resurrection = 3, // revive on the next running frame
};
std::span<const std::string_view> enumNames(PlayerState);

// Owns the player's tank for one battle: spawns it from the template its lowest attribute
// level selects, is the only way it loses life, and ends the battle in a loss when the life
// reaches 0. Its statics let every battle component reach the tank without a reference.
class PlayerManager : public platform::Component {
    TANK_COMPONENT(PlayerManager)
public:
    template <class V>
    void describe(V& v) {
        v("playerTemplates", playerTemplates);
        v("playerExplo", playerExplo);
        v("birthPos", birthPos);
    }

    static constexpr float kFullHP = 100.0f;
    static constexpr int kExplosionPool = 12;

    static platform::Ref<platform::Entity> playerTransform; // the spawned tank
    static platform::Ref<Weapons> WeaponsScript;
    static PlayerState playerState;
    // One record per tank template, loaded at start-up; the battle reads the user's record.
    static std::array<PlayerAttribute, 2> playerAttribute;
    static int currentTank; // index into playerTemplates chosen at the last spawn
    static float playerHP;
    static float playerMaxHP;
    static platform::Ref<platform::Entity> playerTarget; // what the turret aims at
    static bool tankInvincible;
    static platform::Ref<platform::Entity> gridTrans; // the entity tagged "GridParentTag"

    static void ResetStatics();

    // Damage already reduced by the armour; a hit removes at least 1. Dropped while the tank
    // is shielded, inactive or invincible.
    static void ApplyNPCDamage(float damage);
    // Heals up to playerMaxHP; no lower clamp, no look at the life state.
    static void AddHP(float hp);
    // The template index for an attribute record: 1 when all six levels are 15, else by the
    // lowest level in bands of three (0-2: 0, 3-5: 1, 6-8: 0, 9-11: 1, 12+: 0).
    static int TankForAttributes(const PlayerAttribute& attribute);

    void awake() override;
    void start() override;
    void update() override;

    std::vector<platform::Ref<platform::Entity>> playerTemplates;
    platform::Ref<platform::Entity> playerExplo; // cloned where the tank dies
    glm::vec3 birthPos{0.0f, 0.5f, 0.0f};

private:
    void Birth();
    void Dead();
    void Revive();
};
