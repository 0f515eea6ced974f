#pragma once

#include "platform/ui/Sprite.h"
#include "ui/BasePanel.h"

#include <functional>
#include <string>

// The reward dialog: a picture, an amount or title, and a confirm button that runs the
// filler's callback at most once per fill.
class TipsPanel : public BasePanel {
    TANK_COMPONENT(TipsPanel)
public:
    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
    }

    void Init() override;

    // Amount form: type 2 shows the stamina picture, any other type the coins picture.
    void UpdateContext(int type, int count, std::function<void()> cellBack);
    // Title form.
    void UpdateContext(const std::string& name, platform::SpritePtr icon);
    void UpdateContext(const std::string& name, platform::SpritePtr icon,
                       std::function<void()> cellBack);

    std::function<void()> GetAction; // run on confirm, then cleared
};
