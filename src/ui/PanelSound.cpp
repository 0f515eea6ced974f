/*
 * Forwards each request to the BKMusic instance, or drops it when there is none; nothing is queued
 * for later.
 */
#include "ui/PanelSound.h"

#include "audio/BKMusic.h"

void PanelSound::Play(std::string_view clip) {
    if (auto* m = BKMusic::Instance()) m->PlaySound(clip);
}

void PanelSound::Play(std::string_view clip, float seconds) {
    if (auto* m = BKMusic::Instance()) m->PlaySound(clip, seconds);
}

void PanelSound::PlayMusic(std::string_view clip) {
    if (auto* m = BKMusic::Instance()) m->PlayMusic(clip);
}
