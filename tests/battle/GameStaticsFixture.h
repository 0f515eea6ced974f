#pragma once

#include "battle/GameLevel.h"
#include "battle/LevelConfig.h"
#include "battle/MoneyPropConfig.h"
#include "battle/NpcPropConfig.h"
#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "enemies/NPCManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/random/Random.h"
#include "player/OldJoystick.h"
#include "player/PlayerManager.h"
#include "progress/BrawnManager.h"
#include "progress/LocalClock.h"
#include "progress/UserData.h"
#include "scenes/GameStatics.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

// Every static record back to its start value, over a fresh in-memory store, so tests do not
// leak state into each other.
inline void resetGameStatics() {
    ResetGameStatics();
    platform::PrefsStore::setInstance(platform::PrefsStore::openInMemory());
}

class GameStaticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameStatics();
        platform::Random::seed(20240611);
        platform::Log::drain();
    }
    void TearDown() override {
        resetGameStatics();
        platform::PrefsStore::setInstance(nullptr);
    }
};
