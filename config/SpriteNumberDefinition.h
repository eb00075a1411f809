// SpriteNumberDefinition: one digit picture of the score pop-up, green for a gain or red for a loss.
#pragma once
#include <cstdint>

#include "platform/render/Sprite.h"

namespace thwackery {

struct SpriteNumberDefinition {
    int32_t number = 0;    // the magnitude shown
    bool success = false;  // true: green digit of a gain; false: red digit of a loss
    platform::Sprite sprite = nullptr;

    template <class V>
    void Reflect(V& v) {
        v("number", number);
        v("success", success);
        v("sprite", sprite);
    }
};

}  // namespace thwackery
