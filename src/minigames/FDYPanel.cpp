#include "minigames/FDYPanel.h"

#include "host/AdShow.h"
#include "host/HostOperate.h"
#include "language/LanguageManager.h"
#include "minigames/LuckyReward.h"
#include "minigames/PrizeItem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "ui/ClockStop.h"
#include "ui/PanelButtons.h"
#include "ui/PanelSound.h"
#include "ui/UIManager.h"

#include <fmt/format.h>

TANK_REGISTER_COMPONENT(FDYPanel)

void FDYPanel::Init() {
    btnMax = platform::Random::range(3, 8);
    startRoutine(showBtns());
    if (platform::Entity* e = OpenForm.get()) e->setActive(true);
    if (platform::Entity* e = FDYForm.get()) e->setActive(false);
    PanelButtons::Bind(*this, closeBtn, "closeBtn",
                       [] { UIManager::Instance().HidePanel<FDYPanel>(); });
    PanelButtons::Bind(*this, openBtn, "openBtn", [this] { open(); });
    PanelButtons::Bind(*this, formBtn, "formBtn", [this] { open(); });
    if (RainAnime* rain = rainAnime.get()) {
        rain->bagTapped.addListener(*this, [this] { OnBtnClick(); });
        rain->rainOver.addListener(*this, [] { UIManager::Instance().HidePanel<FDYPanel>(); });
    }
}

void FDYPanel::open() {
    if (platform::Entity* e = OpenForm.get()) e->setActive(false);
    if (platform::Entity* e = FDYForm.get()) e->setActive(true);
    ShowCaught();
}

void FDYPanel::ShowCaught() {
    platform::TextLabel* text = caughtText.get();
    if (!text) return;
    const bool chinese = LanguageManager::mLanguage == Language::Chinese;
    text->setText(chinese ? fmt::format("接住 {}/{}", btnNum, btnMax)
                          : fmt::format("Caught {}/{}", btnNum, btnMax));
}

void FDYPanel::ShowPanel() {
    BasePanel::ShowPanel();
    startRoutine(ShowItem());
    ClockStop::Apply(world());
}

void FDYPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    // However it ends, no bag falls over the panel on its way out.
    if (RainAnime* rain = rainAnime.get()) {
        rain->stopAllRoutines();
        rain->ClearBtn();
    }
    if (platform::Entity* root = world().findWithTag(kTag)) world().destroy(*root);
    ClockStop::Apply(world());
}

platform::Routine FDYPanel::ShowItem() {
    platform::Entity* item = fdItem.get();
    if (!item) co_return;
    item->setActive(true);
    PrizeItem::Hide(*item);
    co_await platform::waitRealSeconds(0.1);
    // Resolved afresh, as the bag may have gone during the wait.
    if (platform::Entity* again = fdItem.get()) PrizeItem::Grow(*again);
}

platform::Routine FDYPanel::showBtns() {
    platform::Button* b = closeBtn.get();
    if (!b) co_return;
    platform::Entity& e = b->entity();
    e.setActive(true);
    e.transform().setLocalScale(glm::vec3(0.0f));
    co_await platform::waitRealSeconds(closeBtnTime);
    PrizeItem::PopIn(e, fadeTime);
}

void FDYPanel::OnBtnClick() {
    if (hiding()) return; // the request is out; the panel is on its way
    ++btnNum;
    platform::Log::info("福袋雨:{}", btnNum);
    AdShow::AdVibShort();
    PanelSound::Play("Sounds/FDBtn");
    ShowCaught();
    if (btnNum < btnMax) return;
    btnNum = 0;
    LuckyReward::RequestVideo(HostOperate::LBR, &FDYPanel::GetReward);
    onDele();
}

void FDYPanel::onDele() {
    if (RainAnime* rain = rainAnime.get()) rain->ClearBtn();
    UIManager::Instance().HidePanel<FDYPanel>();
}

// Names no panel to hide, so Grant goes from crediting straight to the reward dialog.
void FDYPanel::GetReward() { LuckyReward::Grant(); }
