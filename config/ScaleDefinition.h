// ScaleDefinition: one row of the mole scale table: a quantity of holes and a scale.
#pragma once
#include <cstdint>

namespace thwackery {

struct ScaleDefinition {
    int32_t quantity = 0;
    float scale = 0;

    template <class V>
    void Reflect(V& v) {
        v("quantity", quantity);
        v("scale", scale);
    }
};

}  // namespace thwackery
