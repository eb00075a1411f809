// Random: the one seedable generator of the game. Integers in [lo, hi), floats in [0, 1] with both ends included.
#pragma once
#include <cstdint>

namespace platform {

struct Vec3;

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform integer in [lo, hi); returns lo when hi <= lo.
    static int Range(int lo, int hi);
    // Uniform float in [lo, hi], both ends included.
    static float Range(float lo, float hi);
    // Uniform float in [0, 1], both ends included.
    static float Value();
    // Uniform point inside the sphere of radius 1.
    static Vec3 InsideUnitSphere();
    // Next raw 32 bits (for tests of the mapping).
    static uint32_t NextU32();
};

}  // namespace platform
