// LevelObjectPosition: one entry of a level's lawn layout, a hole or a grass tuft at a world position.
#pragma once
#include "config/LevelObjectType.h"
#include "platform/core/Math.h"

namespace thwackery {

struct LevelObjectPosition {
    platform::Vec2 position;  // world units; the object is placed at (x, y, 0)
    LevelObjectType type = LevelObjectType::HoleAndMole;

    template <class V>
    void Reflect(V& v) {
        v("position", position);
        v("type", type);
    }
};

}  // namespace thwackery
