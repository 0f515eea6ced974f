#include "language/LanguageManager.h"

#include "language/LanguageImageComponent.h"
#include "language/LanguageTextComponent.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/StaticState.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/locale/SystemLocale.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <array>
#include <cctype>
#include <string>

TANK_REGISTER_COMPONENT(LanguageManager)

using platform::Log;

namespace {

constexpr std::array<std::string_view, 2> kLanguageNames = {"English", "Chinese"};

// Registered on first use, like the class's own statics.
std::optional<Language>& languageOverride() {
    static std::optional<Language> value = platform::StaticStates::add(
        "LanguageManager", [] { languageOverride().reset(); }, std::optional<Language>{});
    return value;
}

} // namespace

std::span<const std::string_view> enumNames(Language) { return kLanguageNames; }

TANK_STATIC_STATE(LanguageManager, mLanguage, Language::English);
TANK_STATIC_STATE(LanguageManager, isLoad, false);
TANK_STATIC_STATE(LanguageManager, devKeys, false);

void LanguageManager::ResetStatics() { platform::StaticStates::reset("LanguageManager"); }

void LanguageManager::SetOverride(std::optional<Language> language) {
    languageOverride() = language;
}

Language LanguageManager::LanguageOfLocale(std::string_view locale) {
    // The language part ends where the territory, code set or modifier begins.
    std::string lang;
    // "zh_CN.UTF-8" is cut to "zh" and "Chinese (Simplified)" to "chinese", both Chinese; "en-US"
    // gives "en", and an empty locale also ends as English.
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@' || c == ' ' || c == '(') break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const bool chinese =
        lang == "zh" || lang == "zho" || lang == "chi" || lang.starts_with("chinese");
    return chinese ? Language::Chinese : Language::English;
}

void LanguageManager::awake() {
    // A scene that holds its own manager brings a duplicate when loaded. It leaves before
    // subscribing, so the language is not applied twice per load.
    if (isLoad) {
        world().destroy(entity());
        return;
    }
    isLoad = true;
    entity().setSurvivesSceneLoads(true);
    if (languageOverride()) {
        mLanguage = *languageOverride();
        Log::info("language set by the command line: {}", platform::enumName(mLanguage));
    } else {
        const std::string locale = platform::SystemLocale::language();
        mLanguage = LanguageOfLocale(locale);
        Log::info("system language '{}': {}", locale, platform::enumName(mLanguage));
    }
    world().onSceneLoaded(platform::Ref<LanguageManager>(this),
                          [this](const std::string& scene) { loadedEve(scene); });
}

void LanguageManager::loadedEve(std::string_view) { ChangLanguge(); }

void LanguageManager::ChangLanguge() {
    Log::info("{}=======================", platform::enumName(mLanguage));
    for (LanguageImageComponent* image : world().findComponents<LanguageImageComponent>(true))
        image->ChangLanguage(mLanguage);
    for (LanguageTextComponent* text : world().findComponents<LanguageTextComponent>(true))
        text->ChangLanguage(mLanguage);
}

void LanguageManager::update() {
    if (!devKeys) return;
    if (!world().service<platform::Input>().getKeyDown(platform::Key::R)) return;
    platform::PrefsStore& store = platform::PrefsStore::instance();
    store.deleteAll();
    Log::warn("developer key R: every stored value deleted");
}
