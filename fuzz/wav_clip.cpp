// WAV clips: the header and chunk walk, then the PCM decode.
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
        platform::AudioClip::fromWav("Sounds/Fuzz", std::vector(data, data + size), "fuzz.wav");
    // Samples are counted over all channels: 100 stereo frames must decode to 200 values, and a
    // clip of no frames to none. The product is taken in 64 bits so that it cannot wrap at 32.
    if (clip->decodePcm16().size() != clip->frames() * std::uint64_t(clip->channels()))
        std::abort();
    platform::Log::drain();
    return 0;
}
