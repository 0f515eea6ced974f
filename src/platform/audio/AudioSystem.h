#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/System.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class World;

// The audio of one world: the backend (a NullAudioBackend until the desktop sets a device
// backend), the clip cache and the master volume. Each frame it moves the backend on by the
// real frame time, so sound keeps playing while the game clock is paused.
class AudioSystem : public System {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // The clip at a resource path without extension (".wav" is tried, then ".ogg"), loaded
    // once. Never null: a missing clip is an empty one, noted only as a debug line.
    std::shared_ptr<const AudioClip> loadClip(std::string_view path);

    AudioBackend& backend() { return *backend_; }
    // Meant for start-up: voices already started on the old backend are dropped with it.
    void setBackend(std::unique_ptr<AudioBackend> backend);

    // Scales everything the listener hears, 0 to 1.
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);

    void onFrameStart(World& world) override;

private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    float masterVolume_ = 1.0f;
};

} // namespace platform
