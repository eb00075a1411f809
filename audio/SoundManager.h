// SoundManager: the settings asset holding every audio clip of the game.
#pragma once
#include <vector>

#include "audio/CommunicationChannel.h"
#include "config/DifficultyType.h"
#include "platform/AudioClip.h"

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
};

}  // namespace thwackery
