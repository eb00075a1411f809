/*
 * Stores the music and sound switches as 0 or 1 in the preferences and announces changes on the
 * channel, so listeners need not poll.
 */
#include "audio/SoundManager.h"

#include "platform/services/Preferences.h"
#include "services/AnalyticsCatalogue.h"

namespace thwackery {
using platform::Preferences;

platform::AudioClip SoundManager::GetDifficultyClip(DifficultyType difficulty) const {
    switch (difficulty) {
        case DifficultyType::Easy: return difficultyEasy;
        case DifficultyType::Normal: return difficultyNormal;
        case DifficultyType::Hard: return difficultyHard;
    }
    // Reached only by a value outside the three listed cases.
    return backgroundClip;
}

void SoundManager::OnEnable() const {
    bool wrote = false;
    if (!Preferences::HasKey(kSfxKey)) {
        Preferences::SetInt(kSfxKey, 1);
        wrote = true;
    }
    if (!Preferences::HasKey(kMusicKey)) {
        Preferences::SetInt(kMusicKey, 1);
        wrote = true;
    }
    if (wrote) Preferences::Save();
}

bool SoundManager::MusicActive() const {
    // Fills in missing keys first; otherwise the fallback 0 would make a first run read as off
    // instead of the default 1.
    OnEnable();
    return Preferences::GetInt(kMusicKey, 0) == 1;
}

bool SoundManager::SFXActive() const {
    OnEnable();
    return Preferences::GetInt(kSfxKey, 0) == 1;
}

void SoundManager::SetMusicActive(bool active) const {
    Preferences::SetInt(kMusicKey, active ? 1 : 0);
    // Saved before the event goes out, so a listener that reads the setting back sees the new
    // value.
    Preferences::Save();
    if (communicationChannel) communicationChannel->OnToggleMusic.Invoke(active);
}

void SoundManager::SetSFXActive(bool active) const {
    Preferences::SetInt(kSfxKey, active ? 1 : 0);
    Preferences::Save();
    if (communicationChannel) communicationChannel->OnToggleSfx.Invoke(active);
}

void SoundManager::ToggleMusic() const {
    SetMusicActive(!MusicActive());
    // Read again after the change, so analytics receives the new state.
    AnalyticsCatalogue::ToggleMusic(MusicActive());
}

void SoundManager::ToggleSFX() const {
    SetSFXActive(!SFXActive());
    AnalyticsCatalogue::ToggleSfx(SFXActive());
}

}  // namespace thwackery
