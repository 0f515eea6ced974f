#include "platform/desktop/GlApi.h"

#include "platform/desktop/Screenshot.h"

#include "platform/log/Log.h"

#include <stb/stb_image_write.h>

#include <algorithm>

namespace platform::desktop {

Screenshot Screenshot::capture(glm::ivec2 size) {
    Screenshot s;
    s.width = std::max(size.x, 1);
    s.height = std::max(size.y, 1);
    const std::size_t row = std::size_t(s.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * std::size_t(s.height));
    // Rows must follow each other without padding, since the copy below steps by exactly width * 4
    // bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    s.rgba.resize(bottomUp.size());
    for (int y = 0; y < s.height; ++y)
        std::copy_n(bottomUp.data() + row * std::size_t(s.height - 1 - y), row,
                    s.rgba.data() + row * std::size_t(y));
    // The window is opaque whatever alpha the drawing left behind.
    for (std::size_t i = 3; i < s.rgba.size(); i += 4) s.rgba[i] = 255;
    return s;
}

bool Screenshot::writePng(const std::filesystem::path& file) const {
    std::error_code ec;
    // With the error code, a failed creation does not throw; the write below then fails and logs
    // it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (width <= 0 || height <= 0 ||
        !stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::error("screenshot: cannot write {}", file.string());
        return false;
    }
    Log::info("screenshot: wrote {} ({} x {})", file.string(), width, height);
    return true;
}

glm::u8vec4 Screenshot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    // In a 4 x 3 picture, (1, 0) lies in stored row 2: (2 * 4 + 1) * 4 = 36.
    const std::size_t i = (std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

} // namespace platform::desktop
