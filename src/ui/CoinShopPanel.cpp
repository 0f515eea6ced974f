/*
 * Init checks the row order, fills the coin label, binds the two buttons and refreshes the rows,
 * which the derived shop supplies through rows(). Showing and hiding first run the base animation
 * and then send their ad command. Neither refreshes the label or the rows, so a change of balance
 * needs ChangeCoins and RefItem called again.
 */
#include "ui/CoinShopPanel.h"

#include "host/AdShow.h"
#include "platform/log/Log.h"
#include "progress/BrawnManager.h"
#include "ui/PanelButtons.h"
#include "ui/UIManager.h"
#include "ui/panels/GetCoinsPanel.h"
#include "ui/panels/SkinItem.h"
#include "ui/panels/UpgradeItem.h"

#include <cassert>
#include <string>

using platform::Log;

template <class Row>
void CoinShopPanel<Row>::Init() {
    const std::vector<platform::Ref<Row>>& list = rows();
    // Ids must equal indexes because row() uses the id as an index: the third entry needs id 2.
    // Empty references are skipped.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Row* r = list[i].get();
        assert((!r || r->id == static_cast<int>(i)) && "shop row ids follow their order");
        // A row's id names its stored key: a mismatch buys for another row than it shows.
        if (r && r->id != static_cast<int>(i))
            Log::error("{} '{}': row {} has id {}", typeName(), entity().path(), i, r->id);
    }
    ChangeCoins();
    PanelButtons::Bind(*this, CloseBtn, "CloseBtn",
                       [name = typeName()] { UIManager::Instance().HidePanel(name); });
    PanelButtons::Bind(*this, GetCoinsBtn, "GetCoinsBtn",
                       [] { UIManager::Instance().ShowPanel<GetCoinsPanel>(); });
    RefItem();
}

template <class Row>
void CoinShopPanel<Row>::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

template <class Row>
void CoinShopPanel<Row>::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

template <class Row>
void CoinShopPanel<Row>::ChangeCoins() {
    // Copies the balance as it is now; the label does not follow later changes.
    if (platform::TextLabel* t = coins.get())
        t->setText(std::to_string(BrawnManager::Instance().Coins()));
}

template <class Row>
void CoinShopPanel<Row>::RefItem() {
    for (const auto& ref : rows())
        if (Row* r = ref.get()) r->refNum();
}

template <class Row>
Row* CoinShopPanel<Row>::row(int id) {
    std::vector<platform::Ref<Row>>& list = rows();
    // A negative id, an id past the end and an empty reference all give null: with four rows, id 4
    // fails the bound.
    Row* r = id >= 0 && static_cast<std::size_t>(id) < list.size()
                 ? list[static_cast<std::size_t>(id)].get()
                 : nullptr;
    if (!r) Log::error("{} '{}': no row for id {}", typeName(), entity().path(), id);
    return r;
}

// The member bodies are visible only in this source file, so a shop over another row type needs
// its own instantiation here to link.
template class CoinShopPanel<SkinItem>;
template class CoinShopPanel<UpgradeItem>;
