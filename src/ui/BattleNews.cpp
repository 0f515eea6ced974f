// What the screens do with the battle's news: the battle raises it and never calls a panel.

#include "battle/BattleEvent.h"
#include "platform/core/World.h"
#include "ui/UIManager.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/LostPanel.h"
#include "ui/panels/WinPanel.h"

#include <type_traits>

namespace {

void ShowBattleNews(platform::World& world, const BattleEvent& event) {
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, BattleWon>) {
                UIManager::Instance().ShowPanel<WinPanel>();
            } else if constexpr (std::is_same_v<E, TankDestroyed>) {
                UIManager::Instance().ShowPanel<LostPanel>();
            } else if constexpr (std::is_same_v<E, CoinPicked>) {
                // The HUD's coin and wave labels; without a HUD the wallet alone changed.
                if (GamePanel* hud = world.findComponent<GamePanel>()) hud->RefState();
            }
        },
        event);
}

} // namespace

TANK_ON_EVENT(BattleEvent, ShowBattleNews);
