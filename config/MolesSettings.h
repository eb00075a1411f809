// MolesSettings: the mole catalogue, one MoleTypeSprites entry per kind, looked up by kind (first match wins).
#pragma once
#include <vector>

#include "config/MoleTypeSprites.h"

namespace thwackery {

struct MolesSettings {
    std::vector<MoleTypeSprites> moleSprites;

    // The first entry for `type`; throws platform::ConfigError naming the kind when there is none.
    const MoleTypeSprites& Find(MoleType type) const;
    // The same lookup over a catalogue array as the holes hold it.
    static const MoleTypeSprites& Find(const std::vector<MoleTypeSprites>& moleSprites, MoleType type);

    template <class V>
    void Reflect(V& v) {
        v("moleSprites", moleSprites);
    }
};

}  // namespace thwackery
