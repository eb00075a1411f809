// MolesScaleSettings: a settings asset with a table of mole scales by quantity; held by the level controller, read by nothing.
#pragma once
#include <vector>

#include "config/ScaleDefinition.h"

namespace thwackery {

struct MolesScaleSettings {
    std::vector<ScaleDefinition> scaleDefinition;

    template <class V>
    void Reflect(V& v) {
        v("scaleDefinition", scaleDefinition);
    }
};

}  // namespace thwackery
