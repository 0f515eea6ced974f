// Ogg Vorbis clips: the page check, the stream header, then the PCM decode.
#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto clip =
        platform::AudioClip::fromOgg("Sounds/Fuzz", std::vector(data, data + size), "fuzz.ogg");
    if (!clip->isEmpty() && clip->decodePcm16().size() % std::size_t(clip->channels()) != 0)
        std::abort();
    platform::Log::drain();
    return 0;
}
