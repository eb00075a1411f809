// PlayerProgressionData: the whole stored progress record, the root of the progress file.
#pragma once
#include <optional>
#include <vector>

#include "progression/LevelScore.h"

struct PlayerProgressionData {
    // At most one entry per level, oldest stored or last improved first. A fresh record has no
    // array at all (nullopt), which is not the same as an empty one.
    std::optional<std::vector<LevelScore>> levelScore;
    bool operator==(const PlayerProgressionData&) const = default;
};
