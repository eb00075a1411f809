// LevelSettings: the settings asset holding every level, in the order of the level-selection grid.
#pragma once
#include <cstdint>
#include <vector>

#include "config/LevelDefinition.h"

namespace thwackery {

struct LevelSettings {
    std::vector<LevelDefinition> levels;

    // The highest level number (not the count nor the last entry's number).
    // Throws platform::ConfigError when there are no levels.
    int32_t LastLevel() const;
    // The one entry numbered `level`; throws platform::ConfigError when there is none or more than one.
    // Used where a level must be defined exactly once (the play scene, the selection screen).
    const LevelDefinition& Single(int32_t level) const;
    // The first entry numbered `level`; throws platform::ConfigError when there is none (the results screen).
    const LevelDefinition& First(int32_t level) const;

    template <class V>
    void Reflect(V& v) {
        v("levels", levels);
    }
};

}  // namespace thwackery
