#include "ui/BasePanel.h"

#include "host/ClientIdeSystem.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "ui/ButtonAnime.h"

#include <cassert>

using platform::AlphaGroup;
using platform::Ease;
using platform::Tweens;

namespace {
AlphaGroup& groupOn(platform::Entity& e) {
    if (auto* g = e.getComponent<AlphaGroup>()) return *g;
    return e.addComponent<AlphaGroup>();
}
} // namespace

void BasePanel::awake() {
    panelCanvasGroup = groupOn(entity());
    platform::Entity* form = entity().child(0);
    assert(form && "a panel template needs a first child holding its form");
    if (form)
        canvasGroup = groupOn(*form);
    else
        platform::Log::error("panel '{}' has no first child for its form", entity().name());
    ClientIdeSystem::Control(
        "onChannelInfo", [this](const ChannelObj& options) { ApplySafeArea(options.safeSize); },
        this);
}

void BasePanel::start() {
    // Init runs first, so a derived panel can still fill the buttons or switch their animation on.
    Init();
    ButtonsAnime();
}

void BasePanel::ShowPanel() { PanelFadeIn(); }

void BasePanel::HidePanel(std::function<void()> cellBack) {
    PanelFadeOut();
    // The fade's completion reads this member when it fires, so storing it after the fade has
    // started is enough. A second hide before then replaces the earlier callback.
    hideCellBack = std::move(cellBack);
}

void BasePanel::ApplySafeArea(int v) {
    platform::RectTransform* form = formTransForm.get();
    // The size is stored even without a form. In landscape, 40 gives x offsets of -40 and 40, the
    // same inset on both sides.
    if (IsPortrait) {
        hight = v;
        if (!form) return;
        form->setOffsetMax({0.0f, static_cast<float>(v)});
        form->setOffsetMin({0.0f, 0.0f});
    } else {
        width = v;
        if (!form) return;
        form->setOffsetMax({static_cast<float>(-v), 0.0f});
        form->setOffsetMin({static_cast<float>(v), 0.0f});
    }
}

void BasePanel::PanelFadeIn() {
    entity().setActive(true);
    if (auto* g = panelCanvasGroup.get()) g->setBlocksRaycasts(true);
    if (auto* g = canvasGroup.get()) g->setAlpha(0.0f);
    if (auto* g = panelCanvasGroup.get()) g->setAlpha(0.0f);
    if (auto* g = canvasGroup.get()) Tweens::fade(*g, 1.0f, 0.3f).unscaled();
    if (auto* g = panelCanvasGroup.get()) Tweens::fade(*g, 1.0f, 0.3f).unscaled();
    if (platform::RectTransform* form = formTransForm.get()) {
        platform::Entity& fe = form->entity();
        fe.transform().setLocalPosition({0, 0, 0});
        Tweens::sequence(fe)
            .append(Tweens::scale(fe, 1.5f, 0.1f))
            .append(Tweens::scale(fe, 0.8f, 0.12f))
            .append(Tweens::scale(fe, 1.0f, 0.1f))
            .unscaled();
    }
}

void BasePanel::PanelFadeOut() {
    hiding_ = true;
    // A panel on its way out lets touches through to what lies under it.
    if (auto* g = panelCanvasGroup.get()) g->setBlocksRaycasts(false);
    if (auto* g = canvasGroup.get()) g->setAlpha(1.0f);
    if (platform::RectTransform* form = formTransForm.get()) {
        platform::Entity& fe = form->entity();
        fe.transform().setLocalPosition({0, 0, 0});
        hideTweens_[0] = Tweens::moveLocalY(fe, -1100.0f, 0.5f).ease(Ease::OutQuint).unscaled();
        fe.transform().setLocalScale(glm::vec3(1.0f));
        hideTweens_[1] = Tweens::scale(fe, 0.0f, 0.3f).unscaled();
    }
    // Every part of the hide runs on the unscaled clock: a panel hidden over a paused game
    // (time scale 0) must still go away.
    platform::Sequence fades = Tweens::sequence(entity()).unscaled();
    if (auto* g = canvasGroup.get()) fades.append(Tweens::fade(*g, 0.0f, 0.5f));
    if (auto* g = panelCanvasGroup.get()) {
        auto fade = Tweens::fade(*g, 0.0f, 0.5f).onComplete(*this, [this] {
            entity().setActive(false);
            if (hideCellBack) hideCellBack();
        });
        if (canvasGroup)
            fades.join(fade);
        else
            fades.append(fade);
    }
    hideTweens_[2] = fades;
}

void BasePanel::CancelHide() {
    if (!hiding_) return;
    for (platform::TweenHandleBase& t : hideTweens_) t.kill();
    hiding_ = false;
    hideCellBack = nullptr;
    if (auto* g = panelCanvasGroup.get()) g->setBlocksRaycasts(true);
    if (platform::RectTransform* form = formTransForm.get()) {
        form->entity().transform().setLocalPosition({0, 0, 0});
        form->entity().transform().setLocalScale(glm::vec3(1.0f));
    }
}

void BasePanel::ButtonsAnime() {
    if (buttons.empty() || !OpenButtnAnime) return;
    for (const auto& ref : buttons) {
        platform::Entity* b = ref.get();
        if (!b) continue;
        b->transform().setLocalScale(glm::vec3(0.0f));
        // Unscaled, so that buttons of a panel opened over a paused game pop in too.
        Tweens::scale(*b, 1.0f, fadeTime).ease(Ease::OutBounce).unscaled().onComplete([ref] {
            if (platform::Entity* btn = ref.get(); btn && !btn->getComponent<ButtonAnime>())
                btn->addComponent<ButtonAnime>();
        });
    }
}
