// LootSettings: the loot catalogue, and the pick of a good or bad pickup among the first two entries of its group.
#pragma once
#include <cstdint>
#include <vector>

#include "config/LootDefinition.h"

namespace thwackery {

struct LootSettings {
    std::vector<LootDefinition> lootDefinition;

    static bool IsGood(LootType type);  // ExtraTime, ExtraPunches
    static bool IsBad(LootType type);   // TimeDown, PunchesDown

    // The entry at `position` (0 or 1) among the good (or bad) entries of `lootDefinition`, in authored order.
    // Throws platform::ConfigError when the group has no entry there or the position is not 0 or 1.
    static const LootDefinition& Pick(const std::vector<LootDefinition>& lootDefinition, bool good, int32_t position);
    // Pick with a position drawn as platform::Random::Range(0, 2): either of the group's first two entries.
    static const LootDefinition& PickRandom(const std::vector<LootDefinition>& lootDefinition, bool good);

    template <class V>
    void Reflect(V& v) {
        v("lootDefinition", lootDefinition);
    }
};

}  // namespace thwackery
