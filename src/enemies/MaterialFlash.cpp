/*
 * Drives two colour parameters on a model's renderers. Flash raises the brightness through a timed
 * routine, ChangeColor picks the tint from a table, and both write through setAll. _isFlash is set
 * before the routine starts and cleared at its end, which is how overlapping flashes are turned
 * away.
 */
#include "enemies/MaterialFlash.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"

#include <cassert>

namespace {
constexpr std::string_view kTint = "_Color";
constexpr std::string_view kBrightness = "_Color1";
} // namespace

void MaterialFlash::Flash() {
    if (_isFlash) return;
    // Routines cannot run on an inactive model; nothing would end the flash.
    if (!entity().activeInHierarchy()) return;
    _isFlash = true;
    startRoutine(flashRoutine());
}

platform::Routine MaterialFlash::flashRoutine() {
    setAll(kBrightness, kFlashBrightness);
    co_await platform::waitSeconds(kFlashSeconds);
    setAll(kBrightness, kRestBrightness);
    _isFlash = false;
}

void MaterialFlash::ChangeColor(int colorIndex) {
    assert(colorIndex >= 0 && colorIndex < static_cast<int>(color.size()) &&
           "MaterialFlash colour index outside 0..4");
    if (colorIndex < 0 || colorIndex >= static_cast<int>(color.size())) {
        platform::Log::error("MaterialFlash '{}': colour index {} outside 0..4; tint unchanged",
                             entity().path(), colorIndex);
        return;
    }
    setAll(kTint, color[static_cast<std::size_t>(colorIndex)]);
}

void MaterialFlash::onEnable() {
    // A routine cut off midway never reaches its last line; with the flag left set, Flash would
    // return early on each later hit.
    _isFlash = false;
    setAll(kBrightness, kRestBrightness);
}

void MaterialFlash::setAll(std::string_view param, const glm::vec4& value) {
    // References that resolve to nothing are skipped, so either list may be empty or have gaps.
    for (const auto& ref : skinRender)
        if (platform::SkinnedMeshRenderer* r = ref.get()) r->material().setColor(param, value);
    for (const auto& ref : myRender)
        if (platform::MeshRenderer* r = ref.get()) r->material().setColor(param, value);
}

TANK_REGISTER_COMPONENT(MaterialFlash)
