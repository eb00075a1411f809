// LevelDefinition: one level's data (countdown, stay time, difficulty, mole mix, lawn layout) and the
// formulas derived from it: the three target scores, the punch budget and the weighted choice of a mole.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "config/DifficultyObject.h"
#include "config/LevelObjectPosition.h"
#include "config/MoleTypeDefinition.h"

namespace thwackery {

struct MolesSettings;

struct LevelDefinition {
    int32_t level = 0;           // the level's number, from 1; unique within LevelSettings
    int32_t countdownStart = 0;  // seconds of the time budget, before any advert bonus
    float stayOutsideTime = 0;   // seconds a risen mole stays up; 0 or less means 2
    const DifficultyObject* difficulty = nullptr;
    std::vector<MoleTypeDefinition> molesDefinitions;   // the mix, in the order Choose walks it
    std::vector<LevelObjectPosition> levelObjectPositions;  // the lawn, built in this order

    // The layout entries that are holes, in authored order; a new vector on every call.
    std::vector<LevelObjectPosition> holes() const;

    // Score for one star (reaching it wins the level): GetTargetScore3() / 2, truncated toward zero.
    int32_t GetTargetScore() const;
    // Score for two stars: floor(float(GetTargetScore3() / 2) * 1.5).
    int32_t GetTargetScore2() const;
    // Score for three stars: ((countdownStart - maxSpawnRate) / maxSpawnRate) * holes, integer division
    // truncating toward zero; 0 when maxSpawnRate is 0. Not clamped: it can be 0 or negative.
    // Throws platform::ConfigError when the level has no difficulty.
    int32_t GetTargetScore3() const;
    // The one-, two- and three-star targets, in star order: {GetTargetScore(), GetTargetScore2(),
    // GetTargetScore3()}. Screens that test each star on its own compare the score with these.
    std::array<int32_t, 3> StarTargets() const;
    // Whether `score` wins the level: at least GetTargetScore() (GetTargetScore3() / 2, truncated toward
    // zero), so a score of exactly the one-star target wins.
    bool IsWon(int32_t score) const;
    // The star count of `score`: 3 at the three-star target, else 2 at the two-star target, else 1 at the
    // one-star target, else 0.
    int32_t StarsFor(int32_t score) const;
    // The punch budget: the sum over the mix of ((chance * T3) / 100) * punchesRequired in single precision,
    // truncated toward zero. Throws platform::ConfigError when a kind of the mix is not in the catalogue.
    int32_t GetInitialPunches(const MolesSettings& molesSettings) const;

    // One entry of `probs` drawn by weight with platform::Random::Value().
    // Throws platform::ConfigError("Choose cant choose") when the walk finds none (empty mix, all weights 0,
    // or a draw of exactly 1).
    static const MoleTypeDefinition& Choose(const std::vector<MoleTypeDefinition>& probs);
    // The same walk for a given draw u in [0, 1]: r = total * u; the first entry with r < chance is chosen,
    // otherwise its chance is taken off r. A draw on a boundary goes to the later entry.
    static const MoleTypeDefinition& Choose(const std::vector<MoleTypeDefinition>& probs, float u);

    template <class V>
    void Reflect(V& v) {
        v("level", level);
        v("countdownStart", countdownStart);
        v("stayOutsideTime", stayOutsideTime);
        v("difficulty", difficulty);
        v("molesDefinitions", molesDefinitions);
        v("levelObjectPositions", levelObjectPositions);
    }
};

}  // namespace thwackery
