// LevelEstimate: how many moles a level brings up, the yardstick its one-star target is balanced against.
#pragma once
#include <cstdint>

#include "config/LevelDefinition.h"

namespace thwackery::level_estimate {

// A level is winnable when its one-star target is at most this share of the scorable moles of EstimatedMoles.
inline constexpr double kMaxOneStarShare = 0.65;

// Average pause, in seconds, between a mole going down and the next one: whole seconds in [min, max).
inline double AveragePause(const DifficultyObject& d) {
    if (d.maxSpawnRate <= d.minSpawnRate) return d.minSpawnRate;
    return (d.minSpawnRate + d.maxSpawnRate - 1) / 2.0;
}

inline double StaySeconds(const LevelDefinition& level) {
    return level.stayOutsideTime > 0 ? level.stayOutsideTime : 2.0;
}

// A cautious count of the moles that come up: holes x countdown / (stay + average pause + 1.5), the 1.5 s
// standing for the first delay, the rise and the time a player needs to react.
inline double EstimatedMoles(const LevelDefinition& level) {
    const double holes = static_cast<double>(level.holes().size());
    return holes * level.countdownStart / (StaySeconds(level) + AveragePause(*level.difficulty) + 1.5);
}

// The share of the mix, in percent of the total chance, that scores when punched (everything but Prussian).
inline double ScorableShare(const LevelDefinition& level) {
    double total = 0, scorable = 0;
    for (const MoleTypeDefinition& d : level.molesDefinitions) {
        total += d.chance;
        if (d.moleType != MoleType::Prussian) scorable += d.chance;
    }
    return total > 0 ? scorable / total : 0;
}

// The one-star target as a share of the scorable moles of EstimatedMoles.
inline double OneStarShare(const LevelDefinition& level) {
    const double scorable = EstimatedMoles(level) * ScorableShare(level);
    return scorable > 0 ? level.GetTargetScore() / scorable : 1e9;
}

}  // namespace thwackery::level_estimate
