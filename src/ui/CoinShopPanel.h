#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"

#include <functional>
#include <vector>

// Base of the two coin shops over their rows (`Row` has an `id`, matching its place in the
// list, and `refNum()`): the coin label, the close and free-coins buttons, the ad commands of
// showing and hiding. What a purchase buys is the shop's own.
template <class Row>
class CoinShopPanel : public BasePanel {
public:
    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("coins", coins);
        v("CloseBtn", CloseBtn);
        v("GetCoinsBtn", GetCoinsBtn);
    }
    void Init() override;
    platform::Button* BackButton() override { return CloseBtn.get(); }
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void ChangeCoins();
    void RefItem();

    platform::Ref<platform::TextLabel> coins;
    platform::Ref<platform::Button> CloseBtn;
    platform::Ref<platform::Button> GetCoinsBtn;

protected:
    virtual std::vector<platform::Ref<Row>>& rows() = 0;
    // The row of `id`, or null (logged) when the list has none.
    Row* row(int id);
};
