#include "audio/SoundManager.h"

namespace thwackery {

platform::AudioClip SoundManager::GetDifficultyClip(DifficultyType difficulty) const {
    switch (difficulty) {
        case DifficultyType::Easy: return difficultyEasy;
        case DifficultyType::Normal: return difficultyNormal;
        case DifficultyType::Hard: return difficultyHard;
    }
    return backgroundClip;
}

}  // namespace thwackery
