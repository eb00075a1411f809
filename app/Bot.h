// Bot: plays the lawn by itself for tests, benchmarks and soak runs. It looks at the risen moles and taps
// the screen point of one after a reaction time, missing now and then; SKILL 0..1 sets both. A level's
// tutorial balloon it closes with its button, after the same reaction time.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Input.h"

namespace platform {
class Button;
class World;
}

namespace thwackery {

class LevelManager;

class Bot {
public:
    static constexpr float kDefaultSkill = 0.8f;  // --bot and the bot command without a skill
    explicit Bot(float skill, uint64_t seed);
    // The pointer events of this frame (a tap: down now, up on the next frame).
    std::vector<platform::PointerEvent> Play(platform::World& world, double dt);
    // This frame's pointer events added after the frame's other input (into its buffer: nothing allocated once
    // the buffer has room).
    void AddTo(platform::RawInput& input, platform::World& world, double dt);
    int taps() const { return taps_; }
    float reaction() const { return reaction_; }  // seconds
    float missRate() const { return missRate_; }

private:
    static platform::Button* TutorialButton(const LevelManager& level);
    void PlayInto(platform::World& world, double dt, std::vector<platform::PointerEvent>& out);  // appends to out
    void Tap(const platform::Button* button, double dt, std::vector<platform::PointerEvent>& out);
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
