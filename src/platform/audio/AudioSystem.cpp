/*
 * Loads clips by resource path through a cache and passes master volume and frame time on to the
 * current backend. A first request finds the file, reads it whole and picks the decoder by
 * extension; later requests share the same clip. A backend is present from construction on, so the
 * other methods use it without a null check.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

bool readBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

AudioSystem::AudioSystem(World& world)
    : world_(world), backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

std::shared_ptr<const AudioClip> AudioSystem::loadClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;

    std::shared_ptr<const AudioClip> clip;
    // Returned without a cache entry or a search.
    if (path.empty()) return AudioClip::empty({});
    // A refused path is logged as an error by find; a missing file is not an error here.
    const auto file = world_.resources().find(path, {".wav", ".ogg"}, false);
    std::vector<std::uint8_t> bytes;
    if (!file) {
        Log::debug("audio clip '{}' not found; it plays nothing", path);
        clip = AudioClip::empty(std::string(path));
    } else if (!readBytes(*file, bytes)) {
        Log::error("audio clip '{}': cannot read '{}'; it plays nothing", path, file->string());
        clip = AudioClip::empty(std::string(path));
    } else if (file->extension() == ".ogg") {
        clip = AudioClip::fromOgg(std::string(path), std::move(bytes), file->string());
    } else {
        clip = AudioClip::fromWav(std::string(path), std::move(bytes), file->string());
    }
    // Empty clips are cached as well, so a missing or broken file is searched for and logged only
    // once; a file added later is not picked up under that path.
    clips_.emplace(std::string(path), clip);
    return clip;
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    backend_ = std::move(backend);
    // A new backend does not know the volume set so far, so it is handed over at once.
    backend_->setMasterVolume(masterVolume_);
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMasterVolume(masterVolume_);
}

void AudioSystem::onFrameStart(World& world) { backend_->update(world.time().unscaledDeltaTime()); }

} // namespace platform
