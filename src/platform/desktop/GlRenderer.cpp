#include "platform/desktop/GlApi.h"

#include "platform/desktop/GlRenderer.h"

#include "platform/core/World.h"
#include "platform/desktop/TtfTextMeasurer.h"

namespace platform::desktop {

GlRenderer::GlRenderer(std::optional<std::filesystem::path> font)
    : fonts_(std::move(font)), scene_(meshes_, textures_), ui_(fonts_, textures_) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::render(World& world, glm::ivec2 framebuffer) {
    prepare(world, framebuffer);
    present(true);
}

void GlRenderer::prepare(World& world, glm::ivec2 framebuffer) {
    // A scene's first frame shows only what it draws; the warm-up comes with the second, so
    // that the first picture (the program's, a battle's) is not held up by it.
    warmedUp_ = false;
    if (world.sceneName() != shownScene_) {
        shownScene_ = world.sceneName();
        warmUpDue_ = true;
    } else if (warmUpDue_) {
        warmUpDue_ = false;
        scene_.warmUp(world);
        ui_.warmUp(world);
        warmedUp_ = true;
    }
    textures_.pump();
    scene_.prepare(world, framebuffer);
    ui_.collect(world, framebuffer);
}

bool GlRenderer::present(bool force) {
    const bool repeat = drawn_ && !force && !warmedUp_ && meshes_.uploads() == drawnMeshes_ &&
                        textures_.revision() == drawnTextures_ && scene_.repeatsLast() &&
                        ui_.repeatsLast();
    if (repeat) {
        ui_.skip();
        return false;
    }
    scene_.draw();
    ui_.end();
    drawn_ = true;
    // GPU copies of meshes and textures that are gone go every few seconds, not every frame.
    if (++frames_ % 300 == 0) {
        meshes_.collect();
        textures_.collect();
    }
    drawnMeshes_ = meshes_.uploads();
    drawnTextures_ = textures_.revision();
    return true;
}

std::unique_ptr<TextMeasurer> GlRenderer::makeTextMeasurer() {
    return std::make_unique<TtfTextMeasurer>(fonts_);
}

} // namespace platform::desktop
