// LevelScore: one stored result, the best score recorded for a level.
#pragma once
#include <cstdint>

struct LevelScore {
    int32_t level = 0;  // the level number
    int32_t score = 0;  // the best score recorded for that level
    bool operator==(const LevelScore&) const = default;
};
