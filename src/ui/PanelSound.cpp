#include "ui/PanelSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "progress/BrawnManager.h"

void PanelSound::Play(std::string_view clip) { Play(clip, 1.0f); }

void PanelSound::Play(std::string_view clip, float seconds) {
    platform::World* world = platform::World::current();
    if (!world) return;
    platform::Entity& e = world->createEntity("SoundTempObj");
    e.setTag("TempSounds");
    auto& source = e.addComponent<platform::AudioSource>();
    source.setClip(clip);
    source.setVolume(BrawnManager::Instance().SoundValue());
    source.play();
    world->destroy(e, seconds);
}

void PanelSound::PlayMusic(std::string_view clip) {
    platform::World* world = platform::World::current();
    if (!world) return;
    platform::Entity* e = world->findByName("PanelMusic", true);
    if (!e) {
        e = &world->createEntity("PanelMusic");
        e->setSurvivesSceneLoads(true);
    }
    auto* source = e->getComponent<platform::AudioSource>();
    if (!source) source = &e->addComponent<platform::AudioSource>();
    // The clip playing is kept as the player's tag: the source does not report its path.
    if (e->tag() == clip && source->isPlaying()) return;
    e->setTag(std::string(clip));
    source->setClip(clip);
    source->setLoop(true);
    source->setVolume(BrawnManager::Instance().MusicValue());
    source->play();
}
