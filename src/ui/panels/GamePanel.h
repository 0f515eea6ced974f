#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The in-battle HUD, shown by the battle scene when it is created: coins, waves, the tank's
// life bar and picture, pause, shop and upgrade buttons, and four item buttons that spend
// stored items. It never fades in; the life bar follows the tank every frame, also while the
// game is paused.
class GamePanel : public BasePanel {
    TANK_COMPONENT(GamePanel)
public:
    // Item numbers: the suffix of the item-count key ("ItemNum" + number).
    enum Item { FirePower = 0, FixBox = 1, Shield = 2, Speed = 3 };
    static constexpr float kFixBoxHP = 10.0f;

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
    std::string text_; // reused, so refreshes during a battle do not allocate
};
