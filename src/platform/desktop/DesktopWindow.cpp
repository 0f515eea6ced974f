#include "platform/desktop/GlApi.h"

#include "platform/desktop/DesktopWindow.h"

#include "platform/log/Log.h"

#include <SDL.h>

namespace platform::desktop {

std::unique_ptr<DesktopWindow> DesktopWindow::open(const Config& config) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::warn("no display for a window (SDL video: {})", SDL_GetError());
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto w = std::unique_ptr<DesktopWindow>(new DesktopWindow());
    w->window_ =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(config.width, 1), std::max(config.height, 1), flags);
    if (!w->window_) {
        Log::warn("cannot open a window on video driver '{}': {}",
                  SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none",
                  SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        Log::warn("cannot create an OpenGL 3.3 core context: {}", SDL_GetError());
        return nullptr;
    }
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 33) {
        Log::warn("OpenGL {}.{} is too old; 3.3 is needed", epoxy_gl_version() / 10,
                  epoxy_gl_version() % 10);
        return nullptr;
    }
#endif
    if (!w->setVsync(config.vsync))
        Log::warn("vsync is not available from this driver; frames are not tied to the display");
    return w;
}

// The context goes before the window it draws to.
DesktopWindow::~DesktopWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

glm::ivec2 DesktopWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 DesktopWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

// A 1080x1920 drawable in a 540x960 window gives (2, 2). Both sizes are at least 1, so this never
// divides by zero.
glm::vec2 DesktopWindow::pixelScale() const {
    return glm::vec2(drawableSize()) / glm::vec2(windowSize());
}

// The desktop flag is made of several bits and shares one with plain fullscreen, so the whole mask
// is compared.
bool DesktopWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void DesktopWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warn("cannot {} fullscreen: {}", on ? "enter" : "leave", SDL_GetError());
}

bool DesktopWindow::setVsync(bool on) {
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        vsync_ = false;
        return true;
    }
    // Adaptive vsync tears a late frame instead of halving the rate.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    // Interval -1 asks for adaptive vsync; only if that is refused is the plain interval 1 tried.
    return vsync_;
}

void DesktopWindow::swap() { SDL_GL_SwapWindow(window_); }

std::string DesktopWindow::glDescription() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

} // namespace platform::desktop
