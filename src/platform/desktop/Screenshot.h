#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::desktop {

// A picture of the framebuffer: RGBA, 8 bits a channel, rows from the top.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Reads the bound framebuffer (the back buffer, before it is swapped).
    static Screenshot capture(glm::ivec2 size);
    // False, with a log line, when the file cannot be written.
    [[nodiscard]] bool writePng(const std::filesystem::path& file) const;

    // The pixel at x from the left and y from the bottom, as framebuffers count.
    glm::u8vec4 at(int x, int y) const;
};

} // namespace platform::desktop
