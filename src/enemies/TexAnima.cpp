/*
 * Chooses a sheet cell once in start, then lowers the material's opacity each frame until the
 * entity goes back to its pool. onEnable restores the opacity alone, which is what makes reuse
 * work.
 */
#include "enemies/TexAnima.h"

#include "battle/ObjectBuffer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

#include <cassert>

namespace {
// Steps of 0.1 x frame time never sum to exactly 1 in floats; less than this counts as gone.
constexpr float kTransparent = 1e-5f;
} // namespace

void TexAnima::start() {
    render_ = entity().getComponentInChildren<platform::Renderer>(true);
    assert(render_ && "TexAnima needs a renderer on its entity or a child");
    if (!render_) {
        platform::Log::error("TexAnima on '{}': no renderer; the decal cannot fade",
                             entity().path());
        return;
    }
    // Cells count from the top left, while texture v grows upwards. Index 5 is column 2, row 1,
    // giving the offset (0.66, 0.34).
    _currentIndex = platform::Random::range(0, kCells);
    platform::Material& m = render_->material();
    m.setMainTextureScale({kCellSize, kCellSize});
    m.setMainTextureOffset({kCellSize * static_cast<float>(_currentIndex % 3),
                            1.0f - kCellSize - kCellSize * static_cast<float>(_currentIndex / 3)});
}

void TexAnima::onEnable() { a = 1.0f; }

void TexAnima::update() {
    a -= kFadePerSecond * world().time().deltaTime();
    if (a <= kTransparent) {
        a = 0.0f;
        DestroyThis();
    }
    // This also runs on the last frame, so alpha 0 is written after the hand-back.
    if (platform::Renderer* r = render_.get()) r->material().setMainColor({1.0f, 1.0f, 1.0f, a});
}

void TexAnima::DestroyThis() { ObjectBuffer::DestroyBufferObject(&entity()); }

TANK_REGISTER_COMPONENT(TexAnima)
