#include "minigames/RainAnime.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "ui/UIManager.h"

#include <algorithm>

using platform::Ease;
using platform::Entity;
using platform::Ref;
using platform::Tweens;

TANK_REGISTER_COMPONENT(RainAnime)

void RainAnime::start() {
    startRoutine(DownType ? BtnRain() : BtnDownRain());
    startRoutine(TimeDown());
}

// The bags are children of the canvas, not of this entity, so they have to be destroyed
// explicitly.
void RainAnime::onDestroy() { ClearBtn(); }

Entity* RainAnime::InitBtn() {
    const auto& points = DownType ? italicPostions : downPostions;
    if (points.empty()) {
        platform::Log::error("RainAnime '{}': no {} spawn points; no bag falls", entity().path(),
                             DownType ? "italicPostions" : "downPostions");
        return nullptr;
    }
    Entity* parent = bagParent.get();
    if (!parent) parent = UIManager::Instance().canvasTrans.get();
    Entity* bag = parent ? world().instantiate(kBagTemplate, parent) : nullptr;
    if (!bag) {
        platform::Log::error("RainAnime '{}': no bag template '{}'", entity().path(), kBagTemplate);
        return nullptr;
    }
    bag->setName("FDBtn"); // sessions tap the bags by this name
    const float s = platform::Random::range(0.8f, 1.2f);
    // The depth scale stays 1: a flat bag must still invert for hit tests.
    bag->transform().setLocalScale({s, s, 1.0f});
    if (index >= static_cast<int>(points.size())) index = 0;
    if (const Entity* point = points[static_cast<std::size_t>(index)].get())
        bag->transform().setPosition(point->transform().position());
    const Ref<Entity> bagRef(bag);
    if (auto* button = bag->getComponent<platform::Button>())
        button->onClick().addListener(*this, [this, bagRef] {
            bagTapped.invoke();
            if (Entity* b = bagRef.get()) DieBtn(*b);
        });
    const glm::vec3 at = bag->transform().localPosition();
    DownLine = {at.x - DidLine, at.y - DidLine, 0.0f};
    buttons.push_back(bagRef);
    ++spawned;
    return bag;
}

void RainAnime::DieBtn(Entity& btn) {
    // References whose bag no longer exists are dropped in the same pass.
    std::erase_if(buttons, [&](const Ref<Entity>& b) { return b.get() == &btn || !b; });
    world().destroy(btn);
}

void RainAnime::ClearBtn() {
    for (const Ref<Entity>& b : buttons)
        if (Entity* e = b.get()) world().destroy(*e);
    buttons.clear();
}

platform::Routine RainAnime::fall(bool slanting) {
    while (time > 0) {
        if (Entity* bag = InitBtn()) {
            const float d = platform::Random::range(minDownSpeed, maxDownSpeed);
            const Ref<Entity> bagRef(bag);
            // The tween can outlive this component, so its callback tests a reference before
            // calling DieBtn.
            const Ref<RainAnime> self(this);
            auto done = [bagRef, self] {
                Entity* b = bagRef.get();
                if (!b) return;
                if (RainAnime* rain = self.get())
                    rain->DieBtn(*b);
                else
                    b->world().destroy(*b); // the rain is gone; its bags go with it
            };
            if (slanting)
                Tweens::moveLocal(*bag, DownLine, d).ease(Ease::Linear).unscaled().onComplete(done);
            else
                Tweens::moveLocalY(*bag, DownLine.y, d)
                    .ease(Ease::Linear)
                    .unscaled()
                    .onComplete(done);
        }
        // Advances even when no bag was made, so a failed spawn does not hold the index in place.
        ++index;
        co_await platform::waitRealSeconds(createSpeed);
    }
}

platform::Routine RainAnime::BtnRain() { return fall(true); }

platform::Routine RainAnime::BtnDownRain() { return fall(false); }

platform::Routine RainAnime::TimeDown() {
    while (time > 0) {
        const int before = time;
        --time;
        if (platform::TextLabel* t = timeText.get())
            Tweens::counter(*t, before, time, 1.0f).unscaled();
        co_await platform::waitRealSeconds(1.0);
    }
    platform::Log::info("红包雨结束");
    rainOver.invoke();
    ClearBtn();
}
