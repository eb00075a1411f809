// MoleTypeSprites: the catalogue entry of one mole kind: its three pictures, whether it feints, punches to kill it.
#pragma once
#include <cstdint>

#include "config/MoleType.h"
#include "platform/render/Sprite.h"

namespace thwackery {

struct MoleTypeSprites {
    MoleType moleType = MoleType::Dumb;
    platform::Sprite sprite = nullptr;         // as it comes up
    platform::Sprite punchedSprite = nullptr;  // after a killing punch
    platform::Sprite burntSprite = nullptr;    // after the dynamite
    bool canFeint = false;
    int32_t punchesRequired = 0;  // also weights the level's punch budget

    template <class V>
    void Reflect(V& v) {
        v("moleType", moleType);
        v("sprite", sprite);
        v("punchedSprite", punchedSprite);
        v("burntSprite", burntSprite);
        v("canFeint", canFeint);
        v("punchesRequired", punchesRequired);
    }
};

}  // namespace thwackery
