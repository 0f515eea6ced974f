#pragma once

#include <string_view>

// How the current battle stands, read from the battle state alone (never from which result
// panel is up, so that it holds whatever the UI templates are): won once the last wave is gone
// (`NPCManager::enemyState` Win) or the win is shown (`OldUIManager::gameState` GameWin); lost
// once the tank's death has been handled (`PlayerManager::playerState` back to wait with no
// life left after a birth) or the loss is shown (GameOver).
class BattleOutcome {
public:
    enum class Result { none, win, lose };

    static Result Current();
    static std::string_view Name(Result result); // "none", "win", "lose"
};
