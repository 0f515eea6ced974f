#include "ui/panels/GamePanel.h"

#include "battle/GameLevel.h"
#include "battle/OldUIManager.h"
#include "battle/SubLevelInfo.h"
#include "enemies/NPCManager.h"
#include "language/LanguageManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "player/PlayerManager.h"
#include "progress/BrawnManager.h"
#include "progress/UserData.h"
#include "ui/PanelButtons.h"
#include "ui/UIManager.h"
#include "ui/panels/PausePanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <iterator>

using platform::Log;

void GamePanel::Init() {
    PanelButtons::Bind(*this, pauseBtn, "pauseBtn",
                       [] { UIManager::Instance().ShowPanel<PausePanel>(); });
    PanelButtons::Bind(*this, shopBtn, "shopBtn",
                       [] { UIManager::Instance().ShowPanel(PanelButtons::kShopPanel); });
    PanelButtons::Bind(*this, upgradeBtn, "upgradeBtn",
                       [] { UIManager::Instance().ShowPanel(PanelButtons::kUpgradePanel); });
    PanelButtons::BindSilent(*this, firepowerBtn, "firepowerBtn", [this] {
        Log::info("强火力");
        UseItem(FirePower);
    });
    PanelButtons::BindSilent(*this, fixboxBtn, "fixboxBtn", [this] {
        Log::info("医疗箱");
        UseItem(FixBox);
    });
    PanelButtons::BindSilent(*this, shieldBtn, "shieldBtn", [this] {
        Log::info("防护罩");
        UseItem(Shield);
    });
    PanelButtons::BindSilent(*this, speedBtn, "speedBtn", [this] {
        Log::info("强速度");
        UseItem(Speed);
    });
    // Taken before any flash recolours the bar. Each flash scales this copy and not the current
    // colour, so repeated hits do not build up brightness.
    if (const platform::Image* bar = hpBar.get()) barColor_ = bar->color();
    RefState();
    RefItem();
}

void GamePanel::ShowPanel() { entity().setActive(true); }

void GamePanel::HidePanel(std::function<void()> cellBack) {
    entity().setActive(false);
    BasePanel::HidePanel(std::move(cellBack));
}

void GamePanel::update() {
    // Nothing tells the HUD of a new wave; without this the counter moved only with a
    // pickup's refresh and could end a battle a wave behind.
    if (NPCManager::currentWaveNum != shownWave_) RefState();
    platform::Image* bar = hpBar.get();
    if (!bar) return;
    // Before the first tank spawns the maximum is 0: show an empty bar, not a division by 0.
    const float max = PlayerManager::playerMaxHP;
    bar->setFillAmount(max > 0.0f ? PlayerManager::playerHP / max : 0.0f);
    flashLifeBar(*bar);
}

void GamePanel::flashLifeBar(platform::Image& bar) {
    // Life only ever drops by a hit; it rises by repairs and with a new tank, which do not
    // flash.
    const float hp = PlayerManager::playerHP;
    // `lastHP_` starts at -1, so the first frame only records the life. A later drop from 10 to 7
    // starts a flash of 0.35 seconds, and another hit during it starts the full time again.
    if (lastHP_ >= 0.0f && hp < lastHP_) flashLeft_ = kHitFlashSeconds;
    lastHP_ = hp;
    if (flashLeft_ <= 0.0f) return;
    flashLeft_ = std::max(0.0f, flashLeft_ - world().time().unscaledDeltaTime());
    // `k` runs from 1 down to 0 and is squared below, so the brightness falls quickly at first:
    // the factor is 2.6 at k = 1, 1.4 at k = 0.5 and 1 at k = 0. The clamp above makes the last
    // step exactly 0, which writes the bar's own colour back before the early return takes over.
    const float k = flashLeft_ / kHitFlashSeconds;
    // Brighter than the picture itself (colours above 1 lighten it), fading back.
    bar.setColor(glm::vec4(glm::vec3(barColor_) * (1.0f + kHitFlashGain * k * k), barColor_.w));
}

// Saved counts are found by this number: Shield is stored under the prefix followed by 2.
// Renumbering `Item` would therefore hand one item's saved stock to another.
std::string GamePanel::ItemKey(int num) {
    return BrawnManager::Instance().SaveItemNum + std::to_string(num);
}

int GamePanel::ItemCount(int num) {
    // A damaged count reads as 0, so the HUD never shows or spends a negative stock.
    return platform::PrefsStore::instance().getInt(ItemKey(num), 0, INT_MAX);
}

void GamePanel::UseItem(int num) {
    const int count = ItemCount(num);
    if (count < 1) {
        UIManager::Instance().ShowPanel(PanelButtons::kShopPanel);
    } else {
        platform::PrefsStore& store = platform::PrefsStore::instance();
        store.setInt(ItemKey(num), count - 1);
        switch (num) {
        case FirePower:
            OldUIManager::StartPowerUp(OldUIManager::PowerUp::FirePower);
            break;
        case FixBox:
            PlayerManager::AddHP(kFixBoxHP);
            break;
        case Shield:
            OldUIManager::StartPowerUp(OldUIManager::PowerUp::Shield);
            break;
        case Speed:
            OldUIManager::StartPowerUp(OldUIManager::PowerUp::Speed);
            break;
        default:
            break;
        }
    }
    RefItem();
}

void GamePanel::RefItem() {
    const std::pair<const platform::Ref<platform::TextLabel>*, int> labels[] = {
        {&firepowerNum, FirePower}, {&fixboxNum, FixBox}, {&shieldNum, Shield}, {&speedNum, Speed}};
    for (const auto& [label, num] : labels) {
        if (platform::TextLabel* l = label->get()) {
            text_.clear();
            fmt::format_to(std::back_inserter(text_), "{}", ItemCount(num));
            l->setText(text_);
        }
    }
}

// The order of the tests decides: the check over all levels wins over the weapon level alone.
// Otherwise weapon level 8 gives 1, 7 gives 0, and a negative level gives -1.
int GamePanel::TankPictureIndex() {
    const PlayerAttribute& attribute = UserData::Instance().player_attribute;
    if (attribute.isAllReachMaxLevel(15)) return 2;
    if (attribute.weaponsLevel >= 8) return 1;
    if (attribute.weaponsLevel >= 0) return 0;
    return -1;
}

void GamePanel::RefState() {
    const bool chinese = LanguageManager::mLanguage == Language::Chinese;
    if (platform::TextLabel* l = gold.get()) {
        text_.clear();
        fmt::format_to(std::back_inserter(text_), "{}{}",
                       chinese ? "金币:" : "Coins:", BrawnManager::Instance().Coins());
        l->setText(text_);
    }
    if (platform::TextLabel* l = waver.get()) {
        const SubLevelInfo* info = GameLevel::current_sub_level_info.get();
        text_.clear();
        fmt::format_to(std::back_inserter(text_), "{}{}/{}", chinese ? "波数" : "Waver",
                       NPCManager::currentWaveNum, info ? info->wave_num : 0);
        l->setText(text_);
        shownWave_ = NPCManager::currentWaveNum;
    }
    const int picture = TankPictureIndex();
    if (picture < 0) return;
    platform::Image* image = tank.get();
    if (!image) return;
    if (static_cast<std::size_t>(picture) >= tanks.size()) {
        Log::error("GamePanel '{}': no tank picture {} in 'tanks' ({} entries)", entity().path(),
                   picture, tanks.size());
        return;
    }
    if (image->spritePath() != tanks[static_cast<std::size_t>(picture)])
        image->setSpritePath(tanks[static_cast<std::size_t>(picture)]);
}

TANK_REGISTER_COMPONENT(GamePanel)
