#include "minigames/FDPanel.h"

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

#include <array>

TANK_REGISTER_COMPONENT(FDPanel)

namespace {
struct Texts {
    std::string_view contextZh, contextEn, buttonZh, buttonEn;
};
// Indexed by fdIndex, the same index that picks the object in FdTypeObj, so the two orders must
// match.
constexpr std::array<Texts, 4> kTexts{{
    {"连续点击助力打开福袋!", "Quick click to help open the lucky bag!", "打开福袋", "OPEN"},
    {"连续点击助力打开礼盒!", "Quickly click to help open the treasure chest!", "打开礼盒", "OPEN"},
    {"连续点击给气球充气领取道具!", "Quickly inflate the balloon to get items!", "充 气", "OPEN"},
    {"连续点击摇一摇抽取神秘道具!", "Quickly click to get items!", "摇一摇", "OPEN"},
}};
} // namespace

void FDPanel::Init() {
    btnMax = platform::Random::range(3, 8);
    startRoutine(showBtns());
    startRoutine(ReduceProgress());
    PanelButtons::BindSilent(*this, closeBtn, "closeBtn", [] {
        UIManager::Instance().HidePanel<FDPanel>();
        PanelSound::Play(PanelSound::kButton);
    });
    PanelButtons::BindSilent(*this, openBtn, "openBtn", [this] { onBtn(); });
}

void FDPanel::ShowPanel() {
    BasePanel::ShowPanel();
    for (const auto& obj : FdTypeObj)
        if (platform::Entity* e = obj.get()) e->setActive(false);
    fdIndex = platform::Random::range(0, 4);
    startRoutine(ShowItem(fdIndex));
    const Texts& t = kTexts[static_cast<std::size_t>(fdIndex)];
    const bool zh = LanguageManager::mLanguage == Language::Chinese;
    if (platform::TextLabel* l = fdContext.get()) l->setText(zh ? t.contextZh : t.contextEn);
    if (platform::TextLabel* l = fdBtnText.get()) l->setText(zh ? t.buttonZh : t.buttonEn);
    ClockStop::Apply(world());
}

void FDPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    if (platform::Entity* root = world().findWithTag(kTag)) world().destroy(*root);
    ClockStop::Apply(world());
}

platform::Routine FDPanel::ShowItem(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= FdTypeObj.size()) {
        platform::Log::error("FDPanel '{}': no prize object {} of {}", entity().path(), index,
                             FdTypeObj.size());
        co_return;
    }
    platform::Entity* obj = FdTypeObj[static_cast<std::size_t>(index)].get();
    if (!obj) co_return;
    obj->setActive(true);
    PrizeItem::Hide(*obj);
    co_await platform::waitRealSeconds(0.1);
    // The reference is resolved again because the object may have been destroyed during the wait.
    if (platform::Entity* again = FdTypeObj[static_cast<std::size_t>(index)].get())
        PrizeItem::Grow(*again);
}

platform::Routine FDPanel::showBtns() {
    platform::Button* b = closeBtn.get();
    if (!b) co_return;
    platform::Entity& e = b->entity();
    e.setActive(true);
    e.transform().setLocalScale(glm::vec3(0.0f));
    co_await platform::waitRealSeconds(closeBtnTime);
    PrizeItem::PopIn(e, fadeTime);
}

platform::Routine FDPanel::ReduceProgress() {
    // A step of 0.1 every 0.1 s costs one tap a second: with btnMax 5, a btnNum of 3 becomes 2.9
    // and the bar shows 0.58.
    while (btnNum < float(btnMax)) {
        co_await platform::waitRealSeconds(0.1);
        btnNum -= 0.1f;
        setBar(btnNum / float(btnMax));
        // Progress stops at zero, so idle time builds up no debt that later taps would have to pay
        // off.
        if (btnNum < 0.0f) {
            btnNum = 0.0f;
            setBar(0.0f);
        }
    }
}

void FDPanel::setBar(float value) {
    if (platform::Slider* s = fdSlider.get()) s->setValue(value);
}

void FDPanel::onBtn() {
    if (hiding()) return; // the request is out; the panel is on its way
    btnNum += 1.0f;
    AdShow::AdVibShort();
    PanelSound::Play("Sounds/FDBtn");
    setBar(btnNum / float(btnMax));
    if (btnNum < float(btnMax)) return;
    setBar(1.0f);
    btnNum = 0.0f;
    LuckyReward::RequestVideo(HostOperate::RP, &FDPanel::GetReward);
    onDele();
}

void FDPanel::onDele() { UIManager::Instance().HidePanel<FDPanel>(); }

// Passing the type name lets Grant hide a panel of this type that is live when the answer comes.
void FDPanel::GetReward() { LuckyReward::Grant(FDPanel::kTypeName); }
