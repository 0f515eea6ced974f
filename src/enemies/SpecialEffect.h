#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/ui/TextLabel.h"

#include <glm/glm.hpp>

#include <string>

// A screen banner or floating label. "warn" and "boss" banners sit at fixed places on the
// canvas; a "warn" banner destroys itself kWarnSeconds after it starts. A "gold" label reads
// "+10"; it and an untyped label follow createPos while the battle runs. Every kind destroys
// itself once the battle state is MainMenu or GameMenu.
class SpecialEffect : public platform::Component {
    TANK_COMPONENT(SpecialEffect)
public:
    static constexpr float kWarnSeconds = 2.0f; // game time
    static constexpr glm::vec3 kBossPosition{0.0f, 106.0f, 2.0f};
    static constexpr glm::vec3 kWarnPosition{0.0f, -69.0f, 2.0f};
    static constexpr float kLabelDepth = 1.0f; // world z of a following label

    template <class V>
    void describe(V& v) {
        v("createPos", createPos);
        v("warnSprite", warnSprite);
        v("effectType", type); // "type" names the component in templates
        v("gold", gold);
    }

    void start() override;
    void update() override;
    // Destroys the entity.
    void DestroyThis();

    glm::vec3 createPos{0.0f}; // world point a label follows
    std::string warnSprite;    // picture path; kept for content, no effect
    std::string type;          // "boss", "warn", "gold" or empty
    platform::Ref<platform::TextLabel> gold;
    platform::Ref<platform::Entity> _thisTransform;

private:
    bool follows() const { return type.empty() || type == "gold"; }
};
