// SpritesNumbers: first-match lookup of a pop-up digit.
#include "config/SpritesNumbers.h"

#include <string>

#include "platform/core/ConfigError.h"

namespace thwackery {

// A loss of 2 is looked up as (2, false); -2 would match only an entry that stores -2. The result
// points into spriteDefinition.
const SpriteNumberDefinition& SpritesNumbers::Find(int32_t number, bool success) const {
    for (const SpriteNumberDefinition& entry : spriteDefinition)
        if (entry.number == number && entry.success == success) return entry;
    throw platform::ConfigError("SpritesNumbers: no spriteDefinition entry for number " + std::to_string(number) +
                                (success ? " (gain)" : " (loss)"));
}

}  // namespace thwackery
