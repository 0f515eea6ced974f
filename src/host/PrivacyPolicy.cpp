#include "host/PrivacyPolicy.h"

#include "host/ClientIde.h"
#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderSettings.h"

void PrivacyPolicy::start() {
    if (platform::Entity* v = view.get()) v->setActive(false);
    platform::CanvasScaler* scaler = canvasScaler.get();
    if (!scaler) scaler = entity().getComponentInParent<platform::CanvasScaler>();
    if (scaler) {
        // A square screen counts as portrait: 1920 x 1080 gives the 1024 x 576 reference, 1080 x
        // 1080 gives 576 x 1024.
        const auto& screen = world().service<platform::RenderSettings>();
        const bool landscape = screen.screenWidth() > screen.screenHeight();
        scaler->matchWidthOrHeight = landscape ? 1.0f : 0.0f;
        scaler->referenceResolution = landscape ? glm::vec2(1024, 576) : glm::vec2(576, 1024);
    }
    if (platform::Button* b = ppBtn.get()) b->onClick().addListener(*this, [this] { showPP(); });
    if (platform::Button* b = exitBtn.get()) b->onClick().addListener(*this, [this] { onExit(); });
    if (platform::Button* b = enterBtn.get())
        b->onClick().addListener(*this, [this] { onEnter(); });
    openGame();
}

bool PrivacyPolicy::onMessage(std::string_view name, const platform::MessageArg&) {
    if (name == "openGame")
        openGame();
    else if (name == "showPPScene")
        showPPScene();
    else
        return false;
    return true;
}

void PrivacyPolicy::openGame() { world().loadScene(1); }

bool PrivacyPolicy::HasConsent() {
    // The stored text must equal kAgreed exactly, so changing either constant asks players who
    // agreed earlier again.
    return platform::PrefsStore::instance().getString(kConsentKey) == kAgreed;
}

void PrivacyPolicy::showPPScene() {
    if (HasConsent()) {
        openGame();
        return;
    }
    if (platform::Entity* v = view.get()) v->setActive(true);
}

void PrivacyPolicy::showPP() { ClientIdeSystem::Control(ClientIde::Yscl); }

void PrivacyPolicy::onExit() { ClientIdeSystem::Control(ClientIde::Quit); }

void PrivacyPolicy::onEnter() {
    platform::PrefsStore& store = platform::PrefsStore::instance();
    store.setString(kConsentKey, kAgreed);
    openGame();
}

TANK_REGISTER_COMPONENT(PrivacyPolicy)
