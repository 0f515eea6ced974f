/*
 * Wires two buttons to AdShow commands on start, then requests the channel options; the answer
 * sets visibility and fills in the mail line.
 */
#include "host/AdShowView.h"

#include "host/AdShow.h"
#include "host/ClientIdeSystem.h"
#include "language/LanguageManager.h"
#include "platform/core/ComponentRegistry.h"

TANK_REGISTER_COMPONENT(AdShowView)

namespace {
// An unset reference gives a null object, and dynamic_cast of null stays null, so optional buttons
// are skipped.
void show(const platform::RefBase& ref, bool on) {
    if (auto* c = dynamic_cast<platform::Component*>(ref.object())) c->entity().setActive(on);
}
} // namespace

void AdShowView::start() {
    if (platform::Button* b = ysclBtn.get())
        b->onClick().addListener(*this, [] { AdShow::AdYscl(); });
    if (platform::Button* b = moreGamesBtn.get())
        b->onClick().addListener(*this, [] { AdShow::AdMore(); });
    ClientIdeSystem::Control(
        "onChannelInfo",
        [this](const ChannelObj& options) {
            show(ysclBtn, options.ysclBtn);
            show(moreGamesBtn, options.moreGames);
            // This button gets only its visibility here; no click listener is added.
            show(logoutBtn, options.showLogout);
            show(mailText, options.showMail);
            if (platform::TextLabel* mail = mailText.get())
                mail->setText(
                    (LanguageManager::mLanguage == Language::Chinese ? "客服邮箱:" : "Email:") +
                    options.mail);
        },
        this);
}
