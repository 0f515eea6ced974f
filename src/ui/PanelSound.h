#pragma once

#include <string_view>

// The one way panels play their sounds, so that moving them onto the audio player is one edit.
class PanelSound {
public:
    static constexpr std::string_view kButton = "Sounds/Button";

    // A one-shot sound at the user's sound volume.
    static void Play(std::string_view clip);
    // A one-shot sound whose player is removed after `seconds` (the result jingles).
    static void Play(std::string_view clip, float seconds);
    // Loops a music clip on a player that survives scene loads; the same clip already playing
    // goes on undisturbed.
    static void PlayMusic(std::string_view clip);
};
