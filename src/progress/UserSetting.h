#pragma once

// Volume settings, 0 to 1.
struct UserSetting {
    float sound_volume = 1.0f;
    float music_volume = 1.0f;
};
