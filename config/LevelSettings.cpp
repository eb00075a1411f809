// LevelSettings: the highest level number and the lookups of a level by number.
#include "config/LevelSettings.h"

#include <string>

#include "platform/core/ConfigError.h"

namespace thwackery {

int32_t LevelSettings::LastLevel() const {
    if (levels.empty()) throw platform::ConfigError("LevelSettings: LastLevel of an empty level list");
    // Starting from the first entry instead of 0 gives the true maximum even if every number is
    // negative; the check above is needed because front() on an empty vector is undefined.
    int32_t last = levels.front().level;
    for (const LevelDefinition& entry : levels)
        if (entry.level > last) last = entry.level;
    return last;
}

const LevelDefinition& LevelSettings::Single(int32_t level) const {
    const LevelDefinition* found = nullptr;
    int matches = 0;
    // The walk goes on after a match so that the error can give the full count. With levels
    // numbered 1, 2, 2, Single(2) throws "is defined 2 times", while First(2) returns the earlier
    // of the two.
    for (const LevelDefinition& entry : levels) {
        if (entry.level != level) continue;
        if (found == nullptr) found = &entry;
        ++matches;
    }
    if (matches == 0) throw platform::ConfigError("LevelSettings: no level numbered " + std::to_string(level));
    if (matches > 1)
        throw platform::ConfigError("LevelSettings: level " + std::to_string(level) + " is defined " +
                                    std::to_string(matches) + " times");
    return *found;
}

const LevelDefinition& LevelSettings::First(int32_t level) const {
    for (const LevelDefinition& entry : levels)
        if (entry.level == level) return entry;
    throw platform::ConfigError("LevelSettings: no level numbered " + std::to_string(level));
}

}  // namespace thwackery
