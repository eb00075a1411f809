// MoleTypeDefinition: one kind of mole in a level's mix and its share of appearances.
#pragma once
#include "config/MoleType.h"

namespace thwackery {

struct MoleTypeDefinition {
    MoleType moleType = MoleType::Dumb;
    float chance = 0;  // percent; a relative weight for Choose, a percentage for the punch budget

    template <class V>
    void Reflect(V& v) {
        v("moleType", moleType);
        v("chance", chance);
    }
};

}  // namespace thwackery
