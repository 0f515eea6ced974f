#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

// Hit flash and tint of one model. "_Color" carries the tint, "_Color1" the flash brightness:
// rest grey while idle, white for 0.1 s of game time after a hit. Each renderer gets its own
// material instance on first use, so flashing one unit never touches another.
class MaterialFlash : public platform::Component {
    TANK_COMPONENT(MaterialFlash)
public:
    template <class V>
    void describe(V& v) {
        v("myRender", myRender);
        v("skinRender", skinRender);
    }

    static constexpr float kFlashSeconds = 0.1f;
    static constexpr glm::vec4 kRestBrightness{0.6f, 0.6f, 0.6f, 1.0f};
    static constexpr glm::vec4 kFlashBrightness{1.0f, 1.0f, 1.0f, 1.0f};

    // Starts one flash unless one is running: overlapping hits do not restart it.
    void Flash();
    // Sets "_Color" of every skinned, then every plain renderer to color[colorIndex] (0..4).
    void ChangeColor(int colorIndex);

    // A flash cut short by deactivation never leaves the model bright.
    void onEnable() override;

    // From the free lists: a unit cloned mid-battle (its pool has none free) copies them.
    std::vector<platform::Ref<platform::MeshRenderer>,
                platform::PoolAllocator<platform::Ref<platform::MeshRenderer>>>
        myRender;
    std::vector<platform::Ref<platform::SkinnedMeshRenderer>,
                platform::PoolAllocator<platform::Ref<platform::SkinnedMeshRenderer>>>
        skinRender;
    bool _isFlash = false;
    // White (no tint), red, blue, green, magenta.
    std::array<glm::vec4, 5> color{glm::vec4{1, 1, 1, 1}, glm::vec4{1, 0, 0, 1},
                                   glm::vec4{0, 0, 1, 1}, glm::vec4{0, 1, 0, 1},
                                   glm::vec4{1, 0, 1, 1}};

private:
    platform::Routine flashRoutine();
    void setAll(std::string_view param, const glm::vec4& value);
};
