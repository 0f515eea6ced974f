#pragma once

#include <cstdint>

// The languages of the game's texts and pictures.
enum class Language : std::int32_t { English = 0, Chinese = 1 };

// Holds the process's language, read by every component that shows a message.
class LanguageManager {
public:
    static Language mLanguage;

    // Back to the state of a fresh process (test fixtures).
    static void ResetStatics();
};
