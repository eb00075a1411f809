// Tutorial: the tutorial balloon shown at the start of one level.
#pragma once
#include <cstdint>

#include "platform/render/Sprite.h"

namespace thwackery {

struct Tutorial {
    int32_t level = 0;  // the level number it belongs to
    platform::Sprite balloon = nullptr;

    template <class V>
    void Reflect(V& v) {
        v("level", level);
        v("balloon", balloon);
    }
};

}  // namespace thwackery
