#pragma once

#include "battle/SubLevelInfo.h"
#include "platform/core/Component.h"

#include <memory>

// The level holder, on an entity that survives scene loads. Its statics name the current and
// the next sub-level and hold the shared configuration record of the one being played.
class GameLevel : public platform::Component {
    TANK_COMPONENT(GameLevel)
public:
    static int current_level_id;
    static int next_level_id;     // level of the first sub-level not yet passed
    static int next_sub_level_id; // that sub-level
    static int current_sub_level_id;
    // Never null: an empty record until a sub-level is entered.
    static std::shared_ptr<const SubLevelInfo> current_sub_level_info;

    static void ResetStatics();

    void awake() override;
    // Recomputes the tank's attributes, empties the current record and points the current ids
    // at the sub-level after the user's highest passed one.
    void start() override;

    // Makes the configured sub-level current. Ids the configuration does not hold are logged
    // and change nothing.
    void EnterSubLevel(int level_id, int sub_level_id);
    // Whether the sub-level is at or before the first one the user has not passed.
    bool isSubLevelOpenForUser(int level_id, int sub_level_id) const;
};
