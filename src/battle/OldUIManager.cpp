#include "battle/OldUIManager.h"

#include "battle/LevelConfig.h"
#include "battle/MoneyPropConfig.h"
#include "battle/NpcPropConfig.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "player/PlayerManager.h"
#include "progress/PlayerAttribute.h"

using platform::Entity;
using platform::Ref;

int OldUIManager::ResurrectionNum = 0;
OldUIManager::GameState OldUIManager::gameState = OldUIManager::GameState::Init;
Ref<Entity> OldUIManager::SpecialEffect;
int OldUIManager::showQuality = 0;
float OldUIManager::firePowerProp = 0.0f;
float OldUIManager::magnetProp = 0.0f;
float OldUIManager::shieldProp = 0.0f;
float OldUIManager::speedProp = 0.0f;
std::array<int, 50> OldUIManager::level{};
std::array<int, 2> OldUIManager::tank{};
std::string OldUIManager::currentLang;
int OldUIManager::gameModeVal = 0;
bool OldUIManager::currentLevelInvincible = false;
bool OldUIManager::isShowWaveTip = false;
bool OldUIManager::bossInvincible = false;
Ref<Entity> OldUIManager::UIMANAGER;
Ref<OldUIManager> OldUIManager::UIManagerScript;
bool OldUIManager::useSkill = false;
Ref<Entity> OldUIManager::selectPlayerTarget;

void OldUIManager::ResetStatics() {
    ResurrectionNum = 0;
    gameState = GameState::Init;
    SpecialEffect = {};
    showQuality = 0;
    firePowerProp = 0.0f;
    magnetProp = 0.0f;
    shieldProp = 0.0f;
    speedProp = 0.0f;
    level.fill(0);
    tank.fill(0);
    currentLang.clear();
    gameModeVal = 0;
    currentLevelInvincible = false;
    isShowWaveTip = false;
    bossInvincible = false;
    UIMANAGER = {};
    UIManagerScript = {};
    useSkill = false;
    selectPlayerTarget = {};
}

void OldUIManager::awake() {
    entity().setSurvivesSceneLoads(true);
    PlayerManager::playerAttribute = {PlayerAttribute{}, PlayerAttribute{}};
    GetData(PlayerManager::playerAttribute);
    UIManagerScript = this;
    gameState = GameState::Init;
    preGameState = gameState;
}

void OldUIManager::start() {
    // Each table loads on its own: a broken file leaves the others usable.
    LevelConfig::Instance().Load();
    NpcPropConfig::Instance().Load();
    MoneyPropConfig::Instance().Load();
    SpecialEffect = world().findWithTag("specialEffect");
}

namespace {

struct LevelKey {
    const char* prefix;
    int PlayerAttribute::*field;
};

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

std::span<const std::string_view> enumNames(OldUIManager::GameState) {
    static constexpr std::string_view kNames[] = {
        "Init", "MainMenu",    "SelectTank", "SelectLevel", "Guide",    "Loading", "run",
        "Shop", "Pause",       "Bomb",       "WaitStart",   "GameOver", "GameWin", "Resurrection",
        "Buy",  "GameSetting", "Info",       "GameMenu",    "About",    "Help"};
    return kNames;
}

TANK_REGISTER_COMPONENT(OldUIManager)
