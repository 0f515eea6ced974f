#pragma once

#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/GlMeshCache.h"
#include "platform/desktop/GlTextureCache.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/ui/TextMeasurer.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class TextMeasurer;
class World;
} // namespace platform

namespace platform::desktop {

// Everything the window draws with, for one GL context: the GPU copies of meshes and
// textures, the scene pass, the fonts and the UI pass. Needs a current GL 3.3 context for
// its whole life.
class GlRenderer {
public:
    explicit GlRenderer(std::optional<std::filesystem::path> font);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The scene through its cameras, then the UI on top, into the bound framebuffer.
    void render(World& world, glm::ivec2 framebuffer);
    // The same in two steps. prepare gathers the frame: the scene's draws and the UI pass,
    // which stays open for painting over the canvases (ui().rect, text, ...). present draws
    // it, unless `force` is false and it would repeat the last frame it drew exactly (no
    // change of draws, meshes, textures or glyphs): then the bound framebuffer is left alone
    // and it returns false.
    void prepare(World& world, glm::ivec2 framebuffer);
    bool present(bool force);

    // The measurer the world's UI should use, backed by these fonts.
    std::unique_ptr<TextMeasurer> makeTextMeasurer();

    SceneRenderer& scene() { return scene_; }
    UiRenderer& ui() { return ui_; }
    FontLibrary& fonts() { return fonts_; }
    GlMeshCache& meshes() { return meshes_; }
    GlTextureCache& textures() { return textures_; }

private:
    GlMeshCache meshes_;
    GlTextureCache textures_;
    FontLibrary fonts_;
    SceneRenderer scene_;
    UiRenderer ui_;
    std::uint64_t frames_ = 0;
    std::optional<std::string> shownScene_; // the scene of the last frame
    bool warmUpDue_ = false;                // its drawing is warmed up on its next frame
    bool warmedUp_ = false;                 // this frame's warm-up drew into the framebuffer
    bool drawn_ = false;                    // a frame has been drawn
    std::uint64_t drawnMeshes_ = 0, drawnTextures_ = 0; // the caches' revisions it saw
};

} // namespace platform::desktop
