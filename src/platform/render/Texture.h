#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A picture a material samples: either a resource path the backend loads ("Textures/Ground1")
// or pixels already in memory (RGBA, 8 bits a channel, rows from the top). Shared by pointer.
class Texture {
public:
    static std::shared_ptr<Texture> fromPath(std::string path);
    // Null, with a log line, when the pixel count does not match the size.
    static std::shared_ptr<Texture> fromPixels(int width, int height,
                                               std::vector<std::uint8_t> rgba);

    const std::string& path() const { return path_; }
    bool inMemory() const { return path_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

private:
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace platform
