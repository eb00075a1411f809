// LevelDefinition: target scores, punch budget and weighted mole choice, in the exact integer and
// single-precision arithmetic the balance of the levels is tuned to.
#include "config/LevelDefinition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "config/MolesSettings.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Random.h"

namespace thwackery {

namespace {

// Rounds a float result to single precision through memory, so that a product is never fused with the
// addition that follows it (FMA contraction) nor kept in a wider register.
float Exact(float x) {
    volatile float stored = x;
    return stored;
}

// 32-bit integer arithmetic that wraps instead of overflowing.
int32_t Wrap(int64_t x) { return static_cast<int32_t>(x); }

// Float to 32-bit integer, truncating toward zero; saturates out of range and maps NaN to 0.
int32_t TruncateToInt32(float x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483648.0f) return INT32_MAX;
    if (x < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(x);
}

bool IsHole(const LevelObjectPosition& entry) { return entry.type == LevelObjectType::HoleAndMole; }

}  // namespace

std::vector<LevelObjectPosition> LevelDefinition::holes() const {
    std::vector<LevelObjectPosition> result;
    std::copy_if(levelObjectPositions.begin(), levelObjectPositions.end(), std::back_inserter(result), IsHole);
    return result;
}

int32_t LevelDefinition::GetTargetScore3() const {
    if (difficulty == nullptr)
        throw platform::ConfigError("level " + std::to_string(level) + ": no difficulty asset");
    const int32_t c = countdownStart;
    const int32_t m = difficulty->maxSpawnRate;
    const auto h = static_cast<int32_t>(std::count_if(levelObjectPositions.begin(), levelObjectPositions.end(), IsHole));
    int32_t q = 0;
    if (m != 0) q = Wrap(static_cast<int64_t>(Wrap(static_cast<int64_t>(c) - m)) / m);
    return Wrap(static_cast<int64_t>(q) * h);
}

int32_t LevelDefinition::GetTargetScore() const { return GetTargetScore3() / 2; }

int32_t LevelDefinition::GetTargetScore2() const {
    const int32_t half = GetTargetScore3() / 2;  // halved before the multiplication: an odd T3 loses its half
    const float scaled = static_cast<float>(half) * 1.5f;
    return TruncateToInt32(std::floor(scaled));
}

int32_t LevelDefinition::GetInitialPunches(const MolesSettings& molesSettings) const {
    const float target = static_cast<float>(GetTargetScore3());
    float sum = 0.0f;
    for (const MoleTypeDefinition& definition : molesDefinitions) {
        const MoleTypeSprites* entry = nullptr;
        try {
            entry = &molesSettings.Find(definition.moleType);
        } catch (const platform::ConfigError& e) {
            throw platform::ConfigError("level " + std::to_string(level) + " punch budget: " + e.what());
        }
        const float share = Exact(definition.chance * target) / 100.0f;
        const float term = Exact(share * static_cast<float>(entry->punchesRequired));
        sum = Exact(sum + term);
    }
    return TruncateToInt32(sum);
}

const MoleTypeDefinition& LevelDefinition::Choose(const std::vector<MoleTypeDefinition>& probs) {
    const float u = platform::Random::Value();  // drawn on every call, even when the walk cannot succeed
    return Choose(probs, u);
}

const MoleTypeDefinition& LevelDefinition::Choose(const std::vector<MoleTypeDefinition>& probs, float u) {
    float total = 0.0f;
    for (const MoleTypeDefinition& entry : probs) total = Exact(total + entry.chance);
    float r = Exact(total * u);
    for (const MoleTypeDefinition& entry : probs) {
        if (r < entry.chance) return entry;
        r = Exact(r - entry.chance);
    }
    throw platform::ConfigError("Choose cant choose");
}

}  // namespace thwackery
