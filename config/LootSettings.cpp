// LootSettings: good and bad pickup groups and the pick of one of the first two entries of a group.
#include "config/LootSettings.h"

#include <string>

#include "platform/core/ConfigError.h"
#include "platform/core/Random.h"

namespace thwackery {

bool LootSettings::IsGood(LootType type) { return type == LootType::ExtraTime || type == LootType::ExtraPunches; }

bool LootSettings::IsBad(LootType type) { return type == LootType::TimeDown || type == LootType::PunchesDown; }

const LootDefinition& LootSettings::Pick(const std::vector<LootDefinition>& lootDefinition, bool good,
                                         int32_t position) {
    const char* group = good ? "good" : "bad";
    if (position < 0 || position > 1)
        throw platform::ConfigError(std::string("LootSettings: ") + group + " pickup position " +
                                    std::to_string(position) + " is not 0 or 1");
    int32_t seen = 0;
    for (const LootDefinition& entry : lootDefinition) {
        // Entries outside the wanted group are skipped without being counted, so position is an
        // index within the group. For TimeDown, ExtraTime, ExtraPunches, the good pickup at
        // position 1 is ExtraPunches, the third entry.
        if (!(good ? IsGood(entry.lootType) : IsBad(entry.lootType))) continue;
        if (seen == position) return entry;
        ++seen;
    }
    // Reached only after the whole list was walked, so seen is the size of the group, either 0 or
    // 1 here.
    throw platform::ConfigError(std::string("LootSettings: lootDefinition has ") + std::to_string(seen) + " " + group +
                                " pickups, none at position " + std::to_string(position));
}

const LootDefinition& LootSettings::PickRandom(const std::vector<LootDefinition>& lootDefinition, bool good) {
    // A group needs two entries, since a draw of 1 throws with fewer; a third is never drawn.
    return Pick(lootDefinition, good, platform::Random::Range(0, 2));
}

}  // namespace thwackery
