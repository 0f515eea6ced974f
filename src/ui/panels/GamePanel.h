#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The in-battle HUD, shown by the battle scene when it is created: coins, waves, the tank's
// life bar and picture, pause, shop and upgrade buttons, and four item buttons that spend
// stored items. It never fades in; the life bar follows the tank every frame, also while the
// game is paused, and flashes bright for a moment whenever the tank loses life.
class GamePanel : public BasePanel {
    TANK_COMPONENT(GamePanel)
public:
    // Item numbers: the suffix of the item-count key ("ItemNum" + number).
    enum Item { FirePower = 0, FixBox = 1, Shield = 2, Speed = 3 };
    static constexpr float kFixBoxHP = 10.0f;
    // The life bar's flash on a hit: how long it lasts (real seconds, so a pause right after
    // the hit does not freeze it) and how much brighter the bar starts.
    static constexpr float kHitFlashSeconds = 0.35f;
    static constexpr float kHitFlashGain = 1.6f;

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("pauseBtn", pauseBtn);
        v("upgradeBtn", upgradeBtn);
        v("shopBtn", shopBtn);
        v("fixboxBtn", fixboxBtn);
        v("firepowerBtn", firepowerBtn);
        v("speedBtn", speedBtn);
        v("shieldBtn", shieldBtn);
        v("tank", tank);
        v("hpBar", hpBar);
        v("gold", gold);
        v("waver", waver);
        v("fixboxNum", fixboxNum);
        v("firepowerNum", firepowerNum);
        v("speedNum", speedNum);
        v("shieldNum", shieldNum);
        v("tanks", tanks);
    }

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    void update() override;

    // Coins, wave counter and tank picture.
    void RefState();
    // The four item counts.
    void RefItem();
    // Spends one item of that number, or opens the shop when none is stored.
    void UseItem(int num);

    // The stored count of an item (0 when the key is missing or the value is negative).
    static int ItemCount(int num);
    static std::string ItemKey(int num);
    // Which entry of `tanks` the user's attribute levels show; -1 leaves the picture alone.
    static int TankPictureIndex();

    platform::Ref<platform::Button> pauseBtn;
    platform::Ref<platform::Button> upgradeBtn;
    platform::Ref<platform::Button> shopBtn;
    platform::Ref<platform::Button> fixboxBtn;
    platform::Ref<platform::Button> firepowerBtn;
    platform::Ref<platform::Button> speedBtn;
    platform::Ref<platform::Button> shieldBtn;
    platform::Ref<platform::Image> tank;
    platform::Ref<platform::Image> hpBar; // filled; the fill is the life fraction
    platform::Ref<platform::TextLabel> gold;
    platform::Ref<platform::TextLabel> waver;
    platform::Ref<platform::TextLabel> fixboxNum;
    platform::Ref<platform::TextLabel> firepowerNum;
    platform::Ref<platform::TextLabel> speedNum;
    platform::Ref<platform::TextLabel> shieldNum;
    std::vector<std::string> tanks; // picture paths by progress; at least three

private:
    void flashLifeBar(platform::Image& bar);

    std::string text_;     // reused, so refreshes during a battle do not allocate
    float lastHP_ = -1.0f; // the life seen last frame; negative before the first
    int shownWave_ = -1;   // the wave the counter shows; it follows the director's each frame
    float flashLeft_ = 0.0f;
    glm::vec4 barColor_{1.0f}; // the bar's own colour, which the flash returns to
};
