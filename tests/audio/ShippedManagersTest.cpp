/*
 * Instantiates the shipped managers prefab, steps the world once and then loads the battle scene
 * over it. The music player has to be the same object before and after the load, and exactly one
 * language manager has to remain.
 */
#include "audio/BKMusic.h"
#include "battle/GameStaticsFixture.h"
#include "language/LanguageManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

namespace {

// The scene-surviving managers as the first scene places them, with the shipped resources.
TEST(ShippedManagersTest, TheAudioPlayerAndLanguageManagerComeWithTheManagersAndSurviveLoads) {
    resetGameStatics();
    // Forced before the prefab is instantiated, so that the language expected below is already
    // settled when the managers come up.
    LanguageManager::SetOverride(Language::Chinese);
    {
        platform::World world;
        world.resources().setRoot(TANK_RESOURCE_DIR);
        ASSERT_NE(world.instantiate("Prefabs/Managers/GameManagers"), nullptr);
        world.step(0.0f);
        BKMusic* music = BKMusic::Instance();
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(LanguageManager::isLoad);
        EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);
        ASSERT_TRUE(music->bgmSource);
        EXPECT_TRUE(music->bgmSource->loop()) << "the music loops";
        // Fatal, because the loop below indexes entries 0 to 3 without a check of its own.
        ASSERT_GE(music->talkVoiceRes.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_FALSE(world.service<platform::AudioSystem>()
                             .loadClip("Sounds/" + music->talkVoiceRes[i])
                             ->isEmpty())
                << music->talkVoiceRes[i];

        world.loadScene("GameScene");
        world.step(0.0f);
        ASSERT_EQ(world.sceneName(), "GameScene");
        EXPECT_EQ(BKMusic::Instance(), music) << "the same player after the load";
        // The count fails both ways: 0 if the load dropped the manager, 2 if the load added
        // another one.
        EXPECT_EQ(world.findComponents<LanguageManager>().size(), 1u);
    }
    // The block above has ended the world by now, so its components are gone before the statics
    // are reset.
    resetGameStatics();
    platform::PrefsStore::setInstance(nullptr);
}

} // namespace
