#include "battle/OldUIManager.h"

#include "battle/BattleEvent.h"
#include "battle/LevelConfig.h"
#include "battle/MoneyPropConfig.h"
#include "battle/NpcPropConfig.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "progress/PlayerAttribute.h"

using platform::Entity;
using platform::Ref;

TANK_STATIC_STATE(OldUIManager, ResurrectionNum, 0);
TANK_STATIC_STATE(OldUIManager, gameState, OldUIManager::GameState::Init);
TANK_STATIC_STATE(OldUIManager, SpecialEffect);
TANK_STATIC_STATE(OldUIManager, showQuality, 0);
TANK_STATIC_STATE(OldUIManager, firePowerProp, 0.0f);
TANK_STATIC_STATE(OldUIManager, magnetProp, 0.0f);
TANK_STATIC_STATE(OldUIManager, shieldProp, 0.0f);
TANK_STATIC_STATE(OldUIManager, speedProp, 0.0f);
TANK_STATIC_STATE(OldUIManager, level);
TANK_STATIC_STATE(OldUIManager, tank);
TANK_STATIC_STATE(OldUIManager, currentLang);
TANK_STATIC_STATE(OldUIManager, gameModeVal, 0);
TANK_STATIC_STATE(OldUIManager, currentLevelInvincible, false);
TANK_STATIC_STATE(OldUIManager, isShowWaveTip, false);
TANK_STATIC_STATE(OldUIManager, bossInvincible, false);
TANK_STATIC_STATE(OldUIManager, UIMANAGER);
TANK_STATIC_STATE(OldUIManager, UIManagerScript);
TANK_STATIC_STATE(OldUIManager, useSkill, false);
TANK_STATIC_STATE(OldUIManager, selectPlayerTarget);

void OldUIManager::ResetStatics() { platform::StaticStates::reset("OldUIManager"); }

void OldUIManager::StartPowerUp(PowerUp p) {
    switch (p) {
    case PowerUp::FirePower:
        firePowerProp = 1.0f;
        break;
    case PowerUp::Magnet:
        magnetProp = 1.0f;
        break;
    case PowerUp::Shield:
        shieldProp = 1.0f;
        break;
    case PowerUp::Speed:
        speedProp = 1.0f;
        break;
    }
}

void OldUIManager::ClearPowerUps() {
    firePowerProp = 0.0f;
    magnetProp = 0.0f;
    shieldProp = 0.0f;
    speedProp = 0.0f;
}

void OldUIManager::Revive() {
    ++ResurrectionNum;
    gameState = GameState::run;
    useSkill = true;
}

void OldUIManager::awake() {
    entity().setSurvivesSceneLoads(true);
    // The player manager, a layer above, replaces its two tank records and loads their levels.
    RaiseBattleEvent(world(), BattleStateCreated{});
    UIManagerScript = this;
    gameState = GameState::Init;
    preGameState = gameState;
}

void OldUIManager::start() {
    // Each table loads on its own: a broken file leaves the others usable.
    LevelConfig::Instance().Load();
    NpcPropConfig::Instance().Load();
    MoneyPropConfig::Instance().Load();
    // Looked up once, in the world as it is at this moment; the lookup is not repeated when
    // another scene loads.
    SpecialEffect = world().findWithTag("specialEffect");
}

namespace {

// Pairs the first part of a preference key with the attribute it stores, so loading and saving
// cannot drift apart.
struct LevelKey {
    const char* prefix;
    int PlayerAttribute::*field;
};

// A row added here is both loaded and saved. The prefixes are part of the stored keys: after a
// rename the old values are no longer found and the levels read 0.
constexpr LevelKey kTankKeys[] = {
    {"armorLevel", &PlayerAttribute::armorLevel},
    {"weaponsLevel", &PlayerAttribute::weaponsLevel},
    {"moveSpeedLevel", &PlayerAttribute::moveSpeedLevel},
    {"attackSpeedLevel", &PlayerAttribute::attackSpeedLevel},
    {"turretSpeedLevel", &PlayerAttribute::turretSpeedLevel},
    {"propsAdsorptionLevel", &PlayerAttribute::propsAdsorptionLevel},
};

} // namespace

void OldUIManager::GetData(std::span<PlayerAttribute> tanks) {
    platform::PrefsStore& store = platform::PrefsStore::instance();
    // The position in the span becomes the key's last part: tanks[1] reads "armorLevel1". Callers
    // must therefore keep the tanks in the same order for loading and saving.
    for (std::size_t t = 0; t < tanks.size(); ++t)
        for (const LevelKey& k : kTankKeys)
            tanks[t].*k.field = store.getInt(k.prefix + std::to_string(t), 0, tanks[t].max_level);
}

void OldUIManager::SaveData(std::span<const PlayerAttribute> tanks) {
    platform::PrefsStore& store = platform::PrefsStore::instance();
    for (std::size_t t = 0; t < tanks.size(); ++t)
        for (const LevelKey& k : kTankKeys)
            store.setInt(k.prefix + std::to_string(t), tanks[t].*k.field);
}

// The argument only selects the overload. Names are indexed by the state's number, so their order
// must follow the enum: entry 6 is "run". The array is static because the returned span only
// points into it.
std::span<const std::string_view> enumNames(OldUIManager::GameState) {
    static constexpr std::string_view kNames[] = {
        "Init", "MainMenu",    "SelectTank", "SelectLevel", "Guide",    "Loading", "run",
        "Shop", "Pause",       "Bomb",       "WaitStart",   "GameOver", "GameWin", "Resurrection",
        "Buy",  "GameSetting", "Info",       "GameMenu",    "About",    "Help"};
    return kNames;
}

TANK_REGISTER_COMPONENT(OldUIManager)
