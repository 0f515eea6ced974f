#include "scenes/GameStatics.h"

#include "audio/BKMusic.h"
#include "battle/BattleTally.h"
#include "battle/GameLevel.h"
#include "battle/LevelConfig.h"
#include "battle/MoneyPropConfig.h"
#include "battle/NpcPropConfig.h"
#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "enemies/NPCManager.h"
#include "language/LanguageManager.h"
#include "player/OldJoystick.h"
#include "player/PlayerManager.h"
#include "progress/BrawnManager.h"
#include "progress/LocalClock.h"
#include "progress/UserData.h"
#include "ui/UIManager.h"

void ResetGameStatics() {
    OldUIManager::ResetStatics();
    BattleTally::ResetStatics();
    GameLevel::ResetStatics();
    LevelConfig::ResetStatics();
    NpcPropConfig::ResetStatics();
    MoneyPropConfig::ResetStatics();
    ObjectBuffer::ResetStatics();
    NPCManager::ResetStatics();
    PlayerManager::ResetStatics();
    OldJoystick::ResetStatics();
    BrawnManager::ResetStatics();
    UserData::ResetStatics();
    LocalClock::ResetStatics();
    UIManager::ResetStatics();
    BKMusic::ResetStatics();
    LanguageManager::ResetStatics();
}
