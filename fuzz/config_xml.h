// One body for the three config XML targets: load the text, then read what was kept.
#pragma once

#include "platform/log/Log.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::setQuiet(true);
    return 0;
}

template <class Config, class Probe>
int fuzzConfig(const std::uint8_t* data, std::size_t size, std::string_view file, Probe probe) {
    Config::ResetStatics();
    Config& config = Config::Instance();
    // Rejected input is the common case here; the probe reads whatever was kept either way.
    (void)config.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size), file);
    probe(config);
    Config::ResetStatics();
    platform::Log::drain();
    return 0;
}
