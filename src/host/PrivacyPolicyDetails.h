#pragma once

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLabel.h"

#include <string>
#include <string_view>

// A view that asks the host for the policy text and shows it in a scrolling text. It answers
// the named messages "show" and "hide" (for buttons configured with a GameButton).
class PrivacyPolicyDetails : public platform::Component {
    TANK_COMPONENT(PrivacyPolicyDetails)
public:
    static constexpr std::string_view kNoText = "-1";

    template <class V>
    void describe(V& v) {
        v("contetText", contetText);
        v("View", View);
        v("scrollView", scrollView);
    }

    bool onMessage(std::string_view name, const platform::MessageArg& arg) override;
    void show();
    void hide();
    // The host's policy text; "-1" keeps what the view showed before.
    void OnText(const std::string& text);

    platform::Ref<platform::TextLabel> contetText;
    platform::Ref<platform::Entity> View;
    platform::Ref<platform::ScrollView> scrollView;
};
