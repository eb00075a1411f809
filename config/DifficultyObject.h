// DifficultyObject: a settings asset shared by levels: spawn interval bounds, feint and Revezaz pickup odds, music class.
#pragma once
#include <cstdint>

#include "config/DifficultyType.h"

namespace thwackery {

struct DifficultyObject {
    int32_t minSpawnRate = 0;  // whole seconds between a mole going down and the next one, inclusive
    int32_t maxSpawnRate = 0;  // whole seconds, exclusive; also the divisor of the target scores
    DifficultyType type = DifficultyType::Easy;
    int32_t feintProbability = 0;              // a feint-capable mole feints when a 0..99 draw is <= this
    int32_t revezazRewardProbability = 0;      // a punched Revezaz drops a good pickup when a 0..99 draw is <= this
    int32_t revezazPunishmentProbability = 0;  // width of the band above it that drops a bad pickup

    template <class V>
    void Reflect(V& v) {
        v("minSpawnRate", minSpawnRate);
        v("maxSpawnRate", maxSpawnRate);
        v("type", type);
        v("feintProbability", feintProbability);
        v("revezazRewardProbability", revezazRewardProbability);
        v("revezazPunishmentProbability", revezazPunishmentProbability);
    }
};

}  // namespace thwackery
