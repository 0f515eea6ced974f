/*
 * Copies the stored sound volume to the entity's AudioSource once, in awake; later changes to the
 * setting are not followed.
 */
#include "audio/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/log/Log.h"
#include "progress/UserData.h"

#include <cassert>

TANK_REGISTER_COMPONENT(SoundManager)

void SoundManager::awake() {
    auto* source = getComponent<platform::AudioSource>();
    assert(source && "SoundManager needs an AudioSource on its entity");
    // With NDEBUG the assert vanishes, and this branch keeps a null source from being used.
    if (!source) {
        platform::Log::error("SoundManager on '{}': no AudioSource on the entity", entity().path());
        return;
    }
    source->setVolume(UserData::Instance().user_setting.sound_volume);
}
