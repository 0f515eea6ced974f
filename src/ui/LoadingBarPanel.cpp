/*
 * PrepareScreen puts the widgets in their starting state, RequestPicture may swap the background
 * at any later moment, and SliderUpdate reveals and fills the bar before running the given action.
 * Preparing must come before the routine, since it hides the bar and resets what the routine
 * animates.
 */
#include "ui/LoadingBarPanel.h"

#include "host/ClientIdeSystem.h"
#include "language/LanguageImageComponent.h"
#include "language/LanguageManager.h"
#include "platform/core/Entity.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

using platform::Ease;
using platform::Tweens;

namespace {
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// White with zero alpha, so that raising the alpha alone turns the fill and caption opaque white.
constexpr glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};
} // namespace

void LoadingBarPanel::PrepareScreen() {
    // The language manager relabels pictures after scene loads; a screen made later picks its
    // language pictures here.
    std::vector<LanguageImageComponent*> pictures;
    entity().getComponentsInChildren(pictures, true);
    for (LanguageImageComponent* picture : pictures)
        picture->ChangLanguage(LanguageManager::mLanguage);
    if (platform::Slider* s = slider.get()) {
        s->setValue(0.0f);
        s->entity().setActive(false);
    }
    if (platform::Image* bg = bgImg.get()) bg->setColor(kBlack);
    if (platform::Image* fill = fillImg.get()) fill->setColor(kClear);
    if (platform::TextLabel* text = loadText.get()) text->setColor(kClear);
}

void LoadingBarPanel::RequestPicture(int slot) {
    ClientIdeSystem::Control(
        "CustomizeImg", slot, [this](platform::SpritePtr picture) { OnPicture(picture); }, this);
}

void LoadingBarPanel::OnPicture(const platform::SpritePtr& picture) {
    platform::Image* bg = bgImg.get();
    if (!picture) {
        platform::Log::info("{}", NoPictureLine());
        return;
    }
    if (!bg) return;
    bg->setSprite(picture);
    // The colour tints the sprite, so the black set during preparation would hide the picture.
    bg->setColor(kWhite);
}

// The action is taken by value because the coroutine must keep it across the wait. With loadSpeed
// 2 it runs after 0.5 + 1 + 2 x 2 = 5.5 s.
platform::Routine LoadingBarPanel::SliderUpdate(bool whiteFirst, std::function<void()> done) {
    if (whiteFirst)
        if (platform::Image* bg = bgImg.get()) bg->setColor(kWhite);
    co_await platform::waitRealSeconds(0.5);
    platform::Slider* bar = slider.get();
    if (bar) bar->entity().setActive(true);
    // Kept outside the sequence, so the caption fades in alongside the fill instead of delaying
    // the bar.
    if (platform::TextLabel* text = loadText.get())
        Tweens::fade(*text, 1.0f, 1.0f).ease(Ease::OutCirc);
    platform::Sequence steps = Tweens::sequence(*this);
    // A missing fill or bar is replaced by an interval of equal length, so the action still runs
    // at the same time.
    if (platform::Image* fill = fillImg.get())
        steps.append(Tweens::fade(*fill, 1.0f, 1.0f).ease(Ease::OutCirc));
    else
        steps.appendInterval(1.0f);
    if (bar) {
        // Both steps last equally long but cover 0.6 and then 0.4 of the bar, so the second half
        // of the time looks slower.
        steps.append(Tweens::value(*bar, kFirstStep, loadSpeed));
        steps.append(Tweens::value(*bar, 1.0f, loadSpeed));
    } else {
        steps.appendInterval(2.0f * loadSpeed);
    }
    steps.onComplete(std::move(done));
}
