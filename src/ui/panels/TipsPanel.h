#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "ui/BasePanel.h"

#include <functional>
#include <string>
#include <vector>

// The reward dialog: a picture, an amount or title, and a confirm button that runs the
// filler's callback at most once per fill. Confirming without a callback only hides it.
class TipsPanel : public BasePanel {
    TANK_COMPONENT(TipsPanel)
public:
    // Reward types of the amount form.
    static constexpr int kCoins = 1;
    static constexpr int kStamina = 2;

    template <class V>
    void describe(V& v) {
        BasePanel::describe(v);
        v("image", image);
        v("countText", countText);
        v("getBtn", getBtn);
        v("sprites", sprites);
    }

    void Init() override;
    void ShowPanel() override;

    // Amount form: type 2 shows the stamina picture, any other type the coins picture, at the
    // picture's native size.
    void UpdateContext(int type, int count, std::function<void()> cellBack);
    // Title form.
    void UpdateContext(const std::string& name, platform::SpritePtr icon);
    void UpdateContext(const std::string& name, platform::SpritePtr icon,
                       std::function<void()> cellBack);

    // The confirm button: the callback (once), then the dialog hides.
    void Confirm();

    platform::Ref<platform::Image> image;
    platform::Ref<platform::TextLabel> countText;
    platform::Ref<platform::Button> getBtn;
    std::vector<std::string> sprites; // picture paths: 0 coins, 1 stamina
    std::function<void()> GetAction;  // run on confirm, then cleared
};
