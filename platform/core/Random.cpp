#include "platform/core/Random.h"

#include <cmath>

#include "platform/core/Math.h"

namespace platform {
namespace {
// xoshiro128** seeded through splitmix64: small, fast, and the same numbers on every platform.
struct Generator {
    uint32_t s[4];
    void Seed(uint64_t seed) {
        for (int i = 0; i < 2; ++i) {
            uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            s[2 * i] = static_cast<uint32_t>(z);
            s[2 * i + 1] = static_cast<uint32_t>(z >> 32);
        }
    }
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t Next() {
        uint32_t result = Rotl(s[1] * 5, 7) * 9;
        uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};
Generator& gen() {
    static Generator g = [] {
        Generator x{};
        x.Seed(0);
        return x;
    }();
    return g;
}
}  // namespace

void Random::Seed(uint64_t seed) { gen().Seed(seed); }
uint32_t Random::NextU32() { return gen().Next(); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Multiply-shift maps 32 random bits onto [0, span) without a division.
    uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps: exactly 0 and exactly 1 are both reachable.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

// std::lerp is exact at both ends and never leaves [lo, hi]; lo + (hi - lo) * v can round past hi.
float Random::Range(float lo, float hi) { return std::lerp(lo, hi, Value()); }

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace platform
