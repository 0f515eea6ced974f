#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class PlayerAttribute;

// The battle-state holder, on an entity that survives scene loads. Its static fields are the
// battle state every battle component reads and writes directly. When created it sets the
// state to Init; when started it loads the three configuration files.
class OldUIManager : public platform::Component {
    TANK_COMPONENT(OldUIManager)
public:
    enum class GameState : std::int32_t {
        Init = 0,
        MainMenu = 1,
        SelectTank = 2,
        SelectLevel = 3,
        Guide = 4,
        Loading = 5,
        run = 6,
        Shop = 7,
        Pause = 8,
        Bomb = 9,
        WaitStart = 10,
        GameOver = 11,
        GameWin = 12,
        Resurrection = 13,
        Buy = 14,
        GameSetting = 15,
        Info = 16,
        GameMenu = 17,
        About = 18,
        Help = 19,
    };

    // Power-up timers are charges: 1 fresh, above 0 active, losing 0.1 per second of running
    // game time (a fresh one lasts 10 s).
    static int ResurrectionNum;
    static GameState gameState;
    static platform::Ref<platform::Entity> SpecialEffect; // the entity tagged "specialEffect"
    static int showQuality;
    static float firePowerProp;
    static float magnetProp;
    static float shieldProp;
    static float speedProp;
    static std::array<int, 50> level; // [wave number] = 1 when a sub-level is won
    static std::array<int, 2> tank;
    static std::string currentLang;
    static int gameModeVal;
    static bool currentLevelInvincible;
    static bool isShowWaveTip;
    static bool bossInvincible;
    static platform::Ref<platform::Entity> UIMANAGER;
    static platform::Ref<OldUIManager> UIManagerScript;
    static bool useSkill;
    static platform::Ref<platform::Entity> selectPlayerTarget; // the touched enemy

    // Back to the values before anything writes them (test fixtures).
    static void ResetStatics();

    // The four power-ups whose charges live here.
    enum class PowerUp { FirePower, Magnet, Shield, Speed };
    // A fresh charge (1) of one power-up, from a pickup or an item.
    static void StartPowerUp(PowerUp p);
    // Every charge at 0: a new tank starts with none running.
    static void ClearPowerUps();
    // A granted revive: counts it and puts the battle back into play with the skill ready.
    static void Revive();

    // Per-tank levels under "armorLevel0", "weaponsLevel0", ... "propsAdsorptionLevel1";
    // missing keys read 0. Values are not computed. The battle does not read this table.
    static void GetData(std::span<PlayerAttribute> tanks);
    static void SaveData(std::span<const PlayerAttribute> tanks);
    static void InitTankAtt() {}

    void awake() override;
    void start() override;

    GameState preGameState = GameState::Init;
};

std::span<const std::string_view> enumNames(OldUIManager::GameState);
