#pragma once

// epoxy must come before any SDL or GL header.
#include <epoxy/gl.h>

#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FontLocator.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/Screenshot.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace desktoptest {

// One hidden window on SDL's offscreen driver (EGL, no display needed) gives the GL tests
// their context; it is made on first use and closed when the test program ends.
class GlTestContext : public ::testing::Environment {
public:
    // The context, or null with the reason in whyNot.
    static platform::desktop::DesktopWindow* window(std::string& whyNot) {
        static bool tried = false;
        static std::string reason;
        if (!tried) {
            tried = true;
            // Before SDL starts its video: draw off screen whatever display there is.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            platform::desktop::DesktopWindow::Config c;
            c.width = 64;
            c.height = 64;
            c.hidden = true;
            c.vsync = false;
            if (SDL_Init(SDL_INIT_EVENTS) != 0)
                reason = std::string("SDL does not start: ") + SDL_GetError();
            else if (!(window_() = platform::desktop::DesktopWindow::open(c)))
                reason =
                    std::string("no OpenGL 3.3 context on the offscreen driver: ") + SDL_GetError();
        }
        whyNot = reason;
        return window_().get();
    }
    void TearDown() override {
        window_().reset();
        SDL_Quit();
    }

private:
    static std::unique_ptr<platform::desktop::DesktopWindow>& window_() {
        static std::unique_ptr<platform::desktop::DesktopWindow> w;
        return w;
    }
};

// A framebuffer object of a fixed size to draw into and read back.
class RenderTarget {
public:
    explicit RenderTarget(glm::ivec2 size) : size_(size) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  buffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  buffers_[1]);
    }
    ~RenderTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, buffers_);
        glDeleteFramebuffers(1, &fbo_);
    }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool complete() const {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glm::ivec2 size() const { return size_; }
    platform::desktop::Screenshot read() const {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        return platform::desktop::Screenshot::capture(size_);
    }

private:
    glm::ivec2 size_;
    GLuint fbo_ = 0;
    GLuint buffers_[2] = {0, 0};
};

// Fixture of the GL tests: a context (or a skip saying why there is none) and a fresh
// renderer with the default font.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // llvmpipe's shader code loses a few bytes that LeakSanitizer reports at exit, so the
        // program would fail however clean the renderer is. With leak checks off
        // (ASAN_OPTIONS=detect_leaks=0) the GL tests run under the address checks.
        const char* asan = std::getenv("ASAN_OPTIONS");
        if (!asan || std::string_view(asan).find("detect_leaks=0") == std::string_view::npos)
            GTEST_SKIP() << "GL under LeakSanitizer: Mesa's llvmpipe leaks at exit; run with "
                            "ASAN_OPTIONS=detect_leaks=0 to test it";
#endif
        std::string whyNot;
        if (!GlTestContext::window(whyNot)) GTEST_SKIP() << whyNot;
        renderer = std::make_unique<platform::desktop::GlRenderer>(
            platform::desktop::FontLocator::defaultFont());
    }
    void TearDown() override { renderer.reset(); }

    std::unique_ptr<platform::desktop::GlRenderer> renderer;
};

// True when every channel is within tolerance of the expected colour.
inline ::testing::AssertionResult near(glm::u8vec4 got, glm::ivec3 want, int tolerance = 12) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(got[i]) - want[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << int(got.x) << ", " << int(got.y) << ", " << int(got.z)
                   << ") is not near (" << want.x << ", " << want.y << ", " << want.z << ")";
    return ::testing::AssertionSuccess();
}

} // namespace desktoptest
