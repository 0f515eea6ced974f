#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace platform::desktop {

// The game window with its OpenGL 3.3 core context. Sizes are in window units (what the
// mouse reports) or in drawable pixels (what GL draws into); they differ on high-DPI screens.
class DesktopWindow {
public:
    struct Config {
        std::string title = "Tank";
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        bool vsync = true;
        bool hidden = false; // tests draw without showing anything
    };

    // Initialises SDL video (once per process) and opens the window; null, with a log line
    // saying why, when there is no usable display or no GL 3.3 context.
    static std::unique_ptr<DesktopWindow> open(const Config& config);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    glm::ivec2 windowSize() const;
    glm::ivec2 drawableSize() const;
    // Drawable pixels per window unit.
    glm::vec2 pixelScale() const;

    // Desktop fullscreen (the desktop's own mode, no mode switch).
    bool fullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }

    // Adaptive vsync where the driver offers it, else plain; false when neither took.
    [[nodiscard]] bool setVsync(bool on);
    bool vsync() const { return vsync_; }

    void swap();
    // "GL 4.5 (Core Profile) Mesa ... / llvmpipe ..."
    std::string glDescription() const;

private:
    DesktopWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};

} // namespace platform::desktop
