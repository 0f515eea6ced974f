#pragma once

#include <string_view>

// How panels play their sounds: through the audio player when one exists (none in small test
// worlds), so a panel never needs to check.
class PanelSound {
public:
    static constexpr std::string_view kButton = "Sounds/Button";

    // A one-shot effect.
    static void Play(std::string_view clip);
    // A one-shot sound whose player is removed after `seconds` (the result jingles).
    static void Play(std::string_view clip, float seconds);
    // The music, looping.
    static void PlayMusic(std::string_view clip);
};
