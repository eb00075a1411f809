// AnimationCurve: a keyframed curve with Hermite tangents (the editor's easing curves); may overshoot.
#pragma once
#include <vector>

namespace platform {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
    template <class V>
    void Reflect(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
};

struct AnimationCurve {
    std::vector<CurveKey> keys;  // in time order
    // The curve's value at t; before the first key and after the last it holds their values.
    float Evaluate(float t) const;
    template <class V>
    void Reflect(V& v) {
        v("keys", keys);
    }
};

}  // namespace platform
