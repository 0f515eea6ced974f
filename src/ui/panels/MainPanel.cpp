#include "ui/panels/MainPanel.h"

#include "host/AdShow.h"
#include "host/ChannelObj.h"
#include "host/ClientIdeSystem.h"
#include "language/LanguageImageComponent.h"
#include "language/LanguageManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/tween/Tweens.h"
#include "progress/BrawnManager.h"
#include "progress/LocalClock.h"
#include "progress/UserData.h"
#include "ui/PanelButtons.h"
#include "ui/UIManager.h"
#include "ui/panels/UpgradePanel.h"

#include <cmath>
#include <vector>

namespace {
// Panels of other screens, shown by type name.
constexpr std::string_view kLevelPanel = "LevelPanel";
constexpr std::string_view kSettingPanel = "SettingPanel";
constexpr std::string_view kGetCoinsPanel = "GetCoinsPanel";
constexpr std::string_view kSignPanel = "SignPanel";
constexpr std::string_view kTurnPanel = "TurnPanel";
constexpr std::string_view kPackPanel = "PackPanel";

// Going by type name spares this file the headers of the panels it opens.
void show(std::string_view typeName) { UIManager::Instance().ShowPanel(typeName); }
} // namespace

void MainPanel::Init() {
    platform::PrefsStore& store = platform::PrefsStore::instance();
    // Zero means the setup has not finished. FirstStart writes the 1 as its last step, so a setup
    // that is cut short runs again from the beginning at the next Init.
    if (store.getInt(firstValueName) == 0) FirstStart();

    // Init does not set the visibility of the two host buttons itself; they stay as the scene has
    // them until this answer reaches ApplyChannel.
    ClientIdeSystem::Control(
        "onChannelInfo", [this](const ChannelObj& options) { ApplyChannel(options); }, this);

    PanelButtons::Bind(*this, playBtn, "playBtn", [] { show(kLevelPanel); });
    PanelButtons::Bind(*this, privacyBtn, "privacyBtn", [] { AdShow::AdYscl(); });
    PanelButtons::Bind(*this, moveBtn, "moveBtn", [] { AdShow::AdMore(); });
    PanelButtons::Bind(*this, settingBtn, "settingBtn", [] { show(kSettingPanel); });
    PanelButtons::Bind(*this, coinsBtn, "coinsBtn", [] { show(kGetCoinsPanel); });
    PanelButtons::Bind(*this, brawnBtn, "brawnBtn", [] { show(PanelButtons::kBrawnPanel); });
    PanelButtons::Bind(*this, signBtn, "signBtn", [] { show(kSignPanel); });
    PanelButtons::Bind(*this, shopBtn, "shopBtn", [] { show(PanelButtons::kShopPanel); });
    PanelButtons::Bind(*this, upgradeBtn, "upgradeBtn", [] { show(PanelButtons::kUpgradePanel); });
    PanelButtons::Bind(*this, turnBtn, "turnBtn", [] { show(kTurnPanel); });
    PanelButtons::Bind(*this, packBtn, "packBtn", [] { show(kPackPanel); });

    ChangeCoins();
    ChangeBrawn();
    // The language reaches pictures only at scene loads, and this panel comes after its
    // scene's load: the logo takes the language here.
    std::vector<LanguageImageComponent*> pictures;
    entity().getComponentsInChildren(pictures, true);
    for (LanguageImageComponent* picture : pictures)
        picture->ChangLanguage(LanguageManager::mLanguage);
}

void MainPanel::FirstStart() {
    BrawnManager& wallet = BrawnManager::Instance();
    platform::PrefsStore& store = platform::PrefsStore::instance();
    wallet.Brawns(wallet.BrawnsMax);
    wallet.GetBrawnsTime(LocalClock::ToText(LocalClock::Now()));
    wallet.Levels(1);
    if (UpgradePanel* upgrades = UIManager::Instance().GetPanel<UpgradePanel>()) {
        for (const auto& ref : upgrades->upgradeItems) {
            const UpgradeItem* item = ref.get();
            if (!item) continue;
            store.setInt(wallet.SaveUpgradeNum + std::to_string(item->id), 1);
            UserData::Instance().player_attribute.RefreshAttributes();
        }
    } else {
        platform::Log::error("MainPanel: no UpgradePanel; the upgrade levels of a fresh "
                             "installation are not set");
    }
    store.setInt(firstValueName, 1);
}

void MainPanel::ShowPanel() {
    entity().setActive(true);
    // The background is made transparent before the picture is requested. An answer that arrives
    // at once is then not overwritten, and the fade in OnPicture starts from zero alpha.
    if (platform::Image* bg = bgImg.get()) bg->setColor({0.0f, 0.0f, 0.0f, 0.0f});
    ClientIdeSystem::Control(
        "CustomizeImg", kPictureSlot, [this](platform::SpritePtr picture) { OnPicture(picture); },
        this);
    AdShow::AdHome();
    RefreshPack();
}

void MainPanel::HidePanel(std::function<void()> cellBack) {
    entity().setActive(false);
    BasePanel::HidePanel(std::move(cellBack));
}

void MainPanel::update() { GetBrawn(); }

void MainPanel::OnPicture(const platform::SpritePtr& picture) {
    platform::Image* bg = bgImg.get();
    if (!picture) platform::Log::info("未获得主菜单页面图片");
    if (!bg) return;
    // A picture switches the colour to white at zero alpha; without one the transparent black from
    // ShowPanel stays. The fade below brings either of them to full opacity, so it has to run in
    // both cases.
    if (picture) {
        bg->setColor({1.0f, 1.0f, 1.0f, 0.0f});
        bg->setSprite(picture);
    }
    platform::Tweens::fade(*bg, 1.0f, kBackgroundFade).ease(platform::Ease::OutCirc);
}

void MainPanel::ApplyChannel(const ChannelObj& options) {
    SetVisible(moveBtn, options.moreGames);
    SetVisible(privacyBtn, options.ysclBtn);
}

void MainPanel::ChangeCoins() {
    if (platform::TextLabel* label = coins.get())
        label->setText(std::to_string(BrawnManager::Instance().Coins()));
    RefreshPack();
}

void MainPanel::ChangeBrawn() {
    BrawnManager& wallet = BrawnManager::Instance();
    if (platform::TextLabel* label = brawns.get())
        label->setText(std::to_string(wallet.Brawns()) + "/" + std::to_string(wallet.BrawnsMax));
    if (platform::TextLabel* label = brawnsTime.get())
        label->entity().setActive(wallet.Brawns() < wallet.BrawnsMax);
    RefreshPack();
}

void MainPanel::GetBrawn() {
    BrawnManager& wallet = BrawnManager::Instance();
    const LocalClock::TimePoint now = LocalClock::Now();
    const std::string stored = wallet.GetBrawnsTime();
    const auto reference = LocalClock::FromText(stored);
    if (!reference || *reference > now) {
        // A clock set back (or a reference that cannot be read) would hold the refill for as
        // long as the clock takes to catch up: start counting afresh instead.
        if (!reference)
            platform::Log::warn("MainPanel: the refill reference time '{}' cannot be read; the "
                                "refill clock starts again now",
                                stored);
        else
            platform::Log::info("MainPanel: the refill reference time {} lies in the future; the "
                                "refill clock starts again now",
                                stored);
        // Storing the current time replaces the unusable reference, so later frames have a
        // readable time to measure from.
        wallet.GetBrawnsTime(LocalClock::ToText(now));
        timeSpan = std::chrono::seconds{0};
        wallet.nextGetBrawnsTime = timeSpan;
        if (platform::TextLabel* label = brawnsTime.get()) label->setText(SpanText(timeSpan));
        return;
    }
    const double elapsed = std::chrono::duration<double>(now - *reference).count();
    // The reference is not later than now at this point, so the span cannot be negative. Rounding
    // down means 125.7 seconds count as 125.
    timeSpan = std::chrono::seconds{static_cast<long long>(std::floor(elapsed))};
    if (platform::TextLabel* label = brawnsTime.get()) label->setText(SpanText(timeSpan));
    if (elapsed > wallet.BrawnsTime) {
        // Whole periods only: if BrawnsTime were 300, 650 elapsed seconds would give n = 2, and
        // the other 50 seconds would be lost when the reference moves to now.
        const int n = static_cast<int>(timeSpan.count() / wallet.BrawnsTime);
        wallet.AddBrawnByTime(n);
        // Whatever lies beyond whole periods is dropped, as is a refill that would overfill.
        wallet.GetBrawnsTime(LocalClock::ToText(now));
        ChangeBrawn();
    } else {
        // Despite its name, this receives the time already elapsed in the current period, not the
        // time left until the next stamina.
        wallet.nextGetBrawnsTime = timeSpan;
    }
}

// Minutes wrap at the hour, so 125 seconds and 3725 seconds both give "2:5". A negative span is
// treated as zero and gives "0:0".
std::string MainPanel::SpanText(std::chrono::seconds span) {
    const long long total = span.count() < 0 ? 0 : span.count();
    return std::to_string((total / 60) % 60) + ":" + std::to_string(total % 60);
}

// Runs on each show and with both label refreshes, so a pack taken in another panel loses its
// button here the next time one of those happens.
void MainPanel::RefreshPack() { SetVisible(packBtn, !BrawnManager::Instance().IsGetPack()); }

void MainPanel::SetVisible(const platform::Ref<platform::Button>& button, bool visible) {
    if (platform::Button* b = button.get()) b->entity().setActive(visible);
}

TANK_REGISTER_COMPONENT(MainPanel)
