#pragma once

// The shops and the reward dialogs over the shipped templates, for a returning player, with
// the receiver of the host's answers that the first scene brings.

#include "ui/PanelWorldFixture.h"

#include <string>

class ShopFixture : public PanelWorldTest {
protected:
    void SetUp() override {
        PanelWorldTest::SetUp();
        if (HasFatalFailure()) return;
        returningPlayer();
        world.instantiate("Prefabs/Managers/GameManagers");
        world.step(0.0f);
    }

    static int stored(const std::string& key) {
        return platform::PrefsStore::instance().getInt(key);
    }
};
