#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The languages of the game's texts and pictures.
enum class Language : std::int32_t { English = 0, Chinese = 1 };
std::span<const std::string_view> enumNames(Language);

// Holds the process's language, decided once when the first manager is made (from the system
// language, or the --lang override), and pushes it to every language-aware label and picture
// after each scene load. Only the first manager of a process lives; later ones remove
// themselves. Lives on a scene-surviving entity of the first scene.
//
// Developer keys (--dev-keys): R deletes every stored value, a clean-slate reset for testing.
// Off by default, so a stray press next to the driving keys erases nothing.
class LanguageManager : public platform::Component {
    TANK_COMPONENT(LanguageManager)
public:
    static Language mLanguage; // read directly by every component that shows a message
    static bool isLoad;        // a manager already exists in this process
    static bool devKeys;       // the R reset is live

    // Chinese for a Chinese system language (simplified or traditional, "zh_CN", "zh-Hant",
    // "zh_TW.UTF-8", "Chinese"), English for everything else, the empty and "C" locales too.
    static Language LanguageOfLocale(std::string_view locale);
    // Given by --lang: used instead of the system language by the next manager made.
    static void SetOverride(std::optional<Language> language);

    // Applies mLanguage to every loaded LanguageImageComponent, then LanguageTextComponent,
    // inactive ones included.
    void ChangLanguge();

    // Back to the state of a fresh process (test fixtures).
    static void ResetStatics();

    void awake() override;
    void update() override;

private:
    void loadedEve(std::string_view scene);
};
