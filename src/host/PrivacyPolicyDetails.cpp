/*
 * Shows the policy text once the host has delivered it: show() sends the request with OnText as
 * its callback, and OnText, not the request, makes the view visible.
 */
#include "host/PrivacyPolicyDetails.h"

#include "host/ClientIde.h"
#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"

bool PrivacyPolicyDetails::onMessage(std::string_view name, const platform::MessageArg&) {
    if (name == "show")
        show();
    else if (name == "hide")
        hide();
    else
        return false;
    return true;
}

void PrivacyPolicyDetails::show() {
    ClientIdeSystem::Control(
        ClientIde::YsclVal, [this](const std::string& text) { OnText(text); }, this);
}

void PrivacyPolicyDetails::OnText(const std::string& text) {
    // "-1" skips just the label; the view still opens, scrolled back to the top.
    if (text != kNoText)
        if (platform::TextLabel* label = contetText.get()) label->setText(text);
    if (platform::Entity* v = View.get()) v->setActive(true);
    if (platform::ScrollView* s = scrollView.get()) s->setVerticalNormalizedPosition(1.0f);
}

void PrivacyPolicyDetails::hide() {
    if (platform::Entity* v = View.get()) v->setActive(false);
}

TANK_REGISTER_COMPONENT(PrivacyPolicyDetails)
