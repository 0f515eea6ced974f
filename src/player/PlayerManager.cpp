#include "player/PlayerManager.h"

#include "audio/BKMusic.h"
#include "battle/BattleEvent.h"
#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "enemies/MaterialFlash.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/StableMath.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "player/CameraShake.h"
#include "player/Weapons.h"
#include "progress/BrawnManager.h"
#include "progress/UserData.h"

#include <glm/gtc/quaternion.hpp>

using platform::Entity;
using platform::Log;
using platform::Ref;

TANK_STATIC_STATE(PlayerManager, playerTransform);
TANK_STATIC_STATE(PlayerManager, WeaponsScript);
TANK_STATIC_STATE(PlayerManager, playerState, PlayerState::wait);
TANK_STATIC_STATE(PlayerManager, playerAttribute);
TANK_STATIC_STATE(PlayerManager, currentTank, 0);
TANK_STATIC_STATE(PlayerManager, playerHP, 0.0f);
TANK_STATIC_STATE(PlayerManager, playerMaxHP, 0.0f);
TANK_STATIC_STATE(PlayerManager, playerTarget);
TANK_STATIC_STATE(PlayerManager, tankInvincible, false);
TANK_STATIC_STATE(PlayerManager, gridTrans);

void PlayerManager::ResetStatics() { platform::StaticStates::reset("PlayerManager"); }

void PlayerManager::ApplyNPCDamage(float damage) {
    // Zero or negative damage still costs 1 point.
    const float hit = damage > 0.0f ? damage : 1.0f;
    // These guards come before any effect, so a refused hit makes no sound, flash or shake. The
    // inactive test also stops hits on a tank that Dead has deactivated.
    if (OldUIManager::shieldProp > 0.0f) return;
    const Entity* tank = playerTransform.get();
    if (!tank || !tank->activeInHierarchy()) return;
    if (tankInvincible) return;
    if (OldUIManager::currentLevelInvincible) return;
    BKMusic::Play("Sounds/Hit");
    playerHP -= hit;
    if (const Weapons* weapons = WeaponsScript.get())
        if (MaterialFlash* flash = weapons->_flash.get()) flash->Flash();
    // Felt as well as seen: the view jolts a little on every hit that counts.
    CameraShake::ShakeMain(tank->world());
    if (playerHP <= 0.0f) {
        playerHP = 0.0f;
        playerState = PlayerState::dead;
        BKMusic::Play("Sounds/enemyExplosion");
    }
}

void PlayerManager::AddHP(float hp) {
    playerHP += hp;
    if (playerHP >= playerMaxHP) playerHP = playerMaxHP;
}

// The lowest level decides, in steps of three that alternate between templates 0 and 1: 0 to 2
// gives 0, 3 to 5 gives 1, 6 to 8 gives 0, 9 to 11 gives 1, 12 to 14 gives 0, and all at 15 gives
// 1. The tests must run from the highest down.
int PlayerManager::TankForAttributes(const PlayerAttribute& attribute) {
    if (attribute.isAllReachMaxLevel(15)) return 1;
    const int m = attribute.minReachedLevel();
    if (m >= 12) return 0;
    if (m >= 9) return 1;
    if (m >= 6) return 0;
    if (m >= 3) return 1;
    return 0;
}

void PlayerManager::awake() {
    if (!gridTrans) gridTrans = world().findWithTag("GridParentTag");
    OldUIManager::ClearPowerUps();
}

void PlayerManager::start() { playerState = PlayerState::birth; }

void PlayerManager::update() {
    if (OldUIManager::gameState != OldUIManager::GameState::run) return;
    switch (playerState) {
    case PlayerState::birth:
        Birth();
        break;
    case PlayerState::dead:
        Dead();
        break;
    case PlayerState::Resurrection:
        Revive();
        break;
    case PlayerState::wait:
        break;
    }
}

void PlayerManager::Birth() {
    currentTank = TankForAttributes(UserData::Instance().player_attribute);
    // Set before the template check, so a missing template is logged once instead of every frame.
    playerState = PlayerState::wait;
    const Entity* proto = static_cast<std::size_t>(currentTank) < playerTemplates.size()
                              ? playerTemplates[static_cast<std::size_t>(currentTank)].get()
                              : nullptr;
    if (!proto) {
        Log::error("PlayerManager '{}': no tank template {} (playerTemplates); no tank spawned",
                   entity().path(), currentTank);
        return;
    }
    Entity& tank = world().instantiate(*proto, birthPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    playerTransform = tank;
    WeaponsScript = tank.getComponentInChildren<Weapons>(true);
    playerMaxHP = kFullHP;
    playerHP = kFullHP;
}

void PlayerManager::Dead() {
    // Back to wait first, so the loss is handled once however many hits arrive.
    playerState = PlayerState::wait;
    if (Entity* tank = playerTransform.get()) {
        const glm::vec3 at = tank->transform().position();
        if (const Entity* proto = playerExplo.get())
            world().instantiate(*proto, at, tank->transform().rotation());
        ObjectBuffer::InstantiateObject(
            kExplosionPool, at,
            platform::StableMath::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
        tank->setActive(false);
    }
    Log::info("游戏结束");
    RaiseBattleEvent(world(), TankDestroyed{});
}

void PlayerManager::Revive() {
    if (Entity* tank = playerTransform.get()) tank->setActive(true);
    playerMaxHP = kFullHP;
    playerHP = kFullHP;
    // The flag is cleared as it is used, so a later revival does not fire the skill again by
    // itself.
    if (OldUIManager::useSkill) {
        OldUIManager::useSkill = false;
        if (Weapons* weapons = WeaponsScript.get()) weapons->Skill();
    }
    playerState = PlayerState::wait;
}

std::span<const std::string_view> enumNames(PlayerState) {
    // Static storage keeps the returned span valid after the call.
    static constexpr std::string_view kNames[] = {"wait", "birth", "dead", "Resurrection"};
    return kNames;
}

TANK_REGISTER_COMPONENT(PlayerManager)

namespace {

// The battle-state holder, once created, has the two tank records replaced and loaded.
void LoadTankRecords(platform::World&, const BattleEvent& event) {
    if (!std::holds_alternative<BattleStateCreated>(event)) return;
    PlayerManager::playerAttribute = {PlayerAttribute{}, PlayerAttribute{}};
    OldUIManager::GetData(PlayerManager::playerAttribute);
}

} // namespace

TANK_ON_EVENT(BattleEvent, LoadTankRecords);
