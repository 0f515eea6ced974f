#pragma once

#include "battle/GameLevel.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <string_view>

// What the panels may know of a scene's starter (GameScene, MenuScene), which composes the
// whole scene and so sits above them: the level holder it found, which takes the sub-level
// the player picks.
class SceneStarter : public platform::Component {
public:
    // The starter of that type the world finds first, as findComponent of the type would.
    static SceneStarter* Find(platform::World& world, std::string_view typeName) {
        for (SceneStarter* s : world.findComponents<SceneStarter>())
            if (s->typeName() == typeName) return s;
        return nullptr;
    }

    platform::Ref<GameLevel> gameLevel;
};
