// Time: the frame clock. Scaled game time stands still at time scale 0; real time does not.
#pragma once
#include <cstdint>

namespace platform {

struct TimeState {
    double time = 0;                 // seconds of scaled game time since start
    double timeSinceLevelLoad = 0;   // seconds of scaled game time since the scene loaded
    double realtimeSinceStartup = 0; // seconds of real time since start
    float deltaTime = 0;             // scaled delta of this frame
    float unscaledDeltaTime = 0;     // real delta of this frame, clamped
    float timeScale = 1;
    uint64_t frameCount = 0;
    static constexpr float kMaxDelta = 0.25f;  // a longer real frame counts as this long

    // One frame's step: the real delta clamped to kMaxDelta, then scaled into game time.
    void Advance(double realDelta);
};

class World;

// Static access to the current world's clock, as components use it.
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float timeSinceLevelLoad();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
};

}  // namespace platform
