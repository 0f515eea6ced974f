#include <epoxy/gl.h>

#include "platform/desktop/GlRenderer.h"

#include "platform/core/World.h"
#include "platform/desktop/TtfTextMeasurer.h"

namespace platform::desktop {

GlRenderer::GlRenderer(std::optional<std::filesystem::path> font)
    : fonts_(std::move(font)), scene_(meshes_, textures_), ui_(fonts_, textures_) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::render(World& world, glm::ivec2 framebuffer) {
    if (world.sceneName() != warmedScene_) {
        warmedScene_ = world.sceneName();
        scene_.warmUp(world);
        ui_.warmUp(world);
    }
    scene_.render(world, framebuffer);
    ui_.render(world, framebuffer);
    // GPU copies of meshes and textures that are gone go every few seconds, not every frame.
    if (++frames_ % 300 == 0) {
        meshes_.collect();
        textures_.collect();
    }
}

std::unique_ptr<TextMeasurer> GlRenderer::makeTextMeasurer() {
    return std::make_unique<TtfTextMeasurer>(fonts_);
}

} // namespace platform::desktop
