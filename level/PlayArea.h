// PlayArea: a settings asset with the part of the lawn, in world units, that the HUD and the screen edges leave free.
#pragma once
#include "platform/core/Math.h"

namespace thwackery {

// Every hole of every level, with its mole at its highest, lies inside this rectangle: below the HUD's top band
// (countdown, punches, star bar, level plank, pause button) and inside the screen at the reference resolution.
struct PlayArea {
    platform::Vec2 min;  // bottom-left corner, world units
    platform::Vec2 max;  // top-right corner, world units

    template <class V>
    void Reflect(V& v) {
        v("min", min);
        v("max", max);
    }
};

}  // namespace thwackery
