// Bot: plays the lawn by itself for tests, benchmarks and soak runs. It looks at the risen moles and taps
// the screen point of one after a reaction time, missing now and then; SKILL 0..1 sets both.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Input.h"

namespace platform {
class World;
}

namespace thwackery {

class Bot {
public:
    explicit Bot(float skill, uint64_t seed);
    // The pointer events of this frame (a tap: down now, up on the next frame).
    std::vector<platform::PointerEvent> Play(platform::World& world, double dt);
    int taps() const { return taps_; }

private:
    uint32_t Next();
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

    float reaction_;  // seconds between seeing a mole and tapping it
    float missRate_;  // chance a tap lands beside the mole
    double waited_ = 0;
    bool lifting_ = false;
    float lastX_ = 0, lastY_ = 0;  // where the finger went down
    int taps_ = 0;
    uint64_t state_;
};

}  // namespace thwackery
