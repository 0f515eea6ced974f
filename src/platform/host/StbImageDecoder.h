#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::stb_decoder {

// PNG and JPEG decoding by a private copy of stb_image that survives its own assertions: the
// library's internal checks, which abort the process in the build Debian ships, end the decode
// with a failure instead, and every allocation of that decode is released. One decode at a time
// on each thread; decodes on different threads are independent.

struct Size {
    int width = 0;
    int height = 0;
};

struct Result {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // 4 bytes a pixel, rows from the top
    std::string failure;            // stb's reason when !ok
};

// The size from the header alone; !ok with a reason when the header does not read.
Result info(std::span<const std::uint8_t> bytes);
// The whole picture as RGBA.
Result decode(std::span<const std::uint8_t> bytes);

} // namespace platform::stb_decoder
