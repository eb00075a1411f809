// SpritesNumbers: the digit pictures of the score pop-up, looked up by magnitude and gain or loss (first match wins).
#pragma once
#include <cstdint>
#include <vector>

#include "config/SpriteNumberDefinition.h"

namespace thwackery {

struct SpritesNumbers {
    std::vector<SpriteNumberDefinition> spriteDefinition;

    // The first entry with this `number` and `success`; throws platform::ConfigError when there is none.
    const SpriteNumberDefinition& Find(int32_t number, bool success) const;

    template <class V>
    void Reflect(V& v) {
        v("spriteDefinition", spriteDefinition);
    }
};

}  // namespace thwackery
