// SoundManager: the settings asset holding every audio clip of the game and the music and sound-effect
// switches, which live in the preferences store and are announced on the communication channel.
#pragma once
#include <vector>

#include "audio/CommunicationChannel.h"
#include "config/DifficultyType.h"
#include "platform/audio/AudioClip.h"

namespace thwackery {

struct SoundManager {
    std::vector<platform::AudioClip> punchAudioClips;  // at least 10; a random one of the first 10 is played
    platform::AudioClip explosion = nullptr;
    platform::AudioClip metalPunch = nullptr;
    platform::AudioClip rockerDead = nullptr;
    platform::AudioClip hehehe = nullptr;
    std::vector<platform::AudioClip> painClips;  // at least 2
    platform::AudioClip birdSounds = nullptr;
    platform::AudioClip crickets = nullptr;
    platform::AudioClip backgroundClip = nullptr;  // menu music
    platform::AudioClip filledStarClip = nullptr;
    platform::AudioClip moleAppearClip = nullptr;
    platform::AudioClip difficultyEasy = nullptr;
    platform::AudioClip difficultyNormal = nullptr;
    platform::AudioClip difficultyHard = nullptr;
    const CommunicationChannel* communicationChannel = nullptr;

    // The level music for a difficulty; the menu music for any other value.
    platform::AudioClip GetDifficultyClip(DifficultyType difficulty) const;

    // The preference keys of the two switches; a switch is on when its key holds exactly 1.
    static constexpr const char* kMusicKey = "music";
    static constexpr const char* kSfxKey = "sfx";

    // What the asset does when it loads: writes "sfx" = 1 and then "music" = 1 where absent. The switches
    // and the toggles call it first, so it has always run before they are read, whichever store is current.
    void OnEnable() const;
    bool MusicActive() const;
    bool SFXActive() const;
    // Flip a switch, store it, raise its channel event, then (outside the authoring environment) send
    // the "ToggleMusic" / "ToggleSfx" analytics event.
    void ToggleMusic() const;
    void ToggleSFX() const;

    template <class V>
    void Reflect(V& v) {
        v("punchAudioClips", punchAudioClips);
        v("explosion", explosion);
        v("metalPunch", metalPunch);
        v("rockerDead", rockerDead);
        v("hehehe", hehehe);
        v("painClips", painClips);
        v("birdSounds", birdSounds);
        v("crickets", crickets);
        v("backgroundClip", backgroundClip);
        v("filledStarClip", filledStarClip);
        v("moleAppearClip", moleAppearClip);
        v("difficultyEasy", difficultyEasy);
        v("difficultyNormal", difficultyNormal);
        v("difficultyHard", difficultyHard);
        v("communicationChannel", communicationChannel);
    }

private:
    void SetMusicActive(bool active) const;
    void SetSFXActive(bool active) const;
};

}  // namespace thwackery
