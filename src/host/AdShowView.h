#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

// The settings' host buttons: policy, more games, customer service, and the mail line, each
// shown where the channel allows it.
class AdShowView : public platform::Component {
    TANK_COMPONENT(AdShowView)
public:
    template <class V>
    void describe(V& v) {
        v("ysclBtn", ysclBtn);
        v("moreGamesBtn", moreGamesBtn);
        v("logoutBtn", logoutBtn);
        v("mailText", mailText);
    }
    void start() override;

    platform::Ref<platform::Button> ysclBtn;      // the privacy policy
    platform::Ref<platform::Button> moreGamesBtn; // more games
    platform::Ref<platform::Button> logoutBtn;    // customer service
    platform::Ref<platform::TextLabel> mailText;
};
