/*
 * Evaluates a keyframed curve by finding the two keys around a time and blending their values and
 * slopes.
 */
#include "platform/animation/AnimationCurve.h"

namespace platform {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    std::size_t i = 1;
    while (keys[i].time < t) ++i;
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    float dt = b.time - a.time;
    // Keeps the division below away from a span of zero.
    if (dt <= 0) return b.value;
    // Cubic Hermite between the two keys, tangents scaled to the segment's length.
    float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
    // Halfway, at s = 0.5, the two values weigh 0.5 each and the slopes 0.125 * dt and -0.125 *
    // dt.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace platform
