/*
 * Steps a world's clock by one frame and answers the static clock calls from whichever world is
 * current; with no current world they throw, because World::Current does.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/World.h"

namespace platform {

void TimeState::Advance(double realDelta) {
    // A negative delta counts as 0 and a long one as kMaxDelta: a 2 s stall moves real time by
    // 0.25 s, and game time by 0.125 s at scale 0.5.
    const float real = static_cast<float>(std::clamp(realDelta, 0.0, static_cast<double>(kMaxDelta)));
    unscaledDeltaTime = real;
    deltaTime = real * timeScale;
    time += deltaTime;
    timeSinceLevelLoad += deltaTime;
    realtimeSinceStartup += real;
}

// Static clock facade.
float Time::time() { return static_cast<float>(World::Current().time().time); }
float Time::deltaTime() { return World::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(World::Current().time().realtimeSinceStartup); }
float Time::timeSinceLevelLoad() { return static_cast<float>(World::Current().time().timeSinceLevelLoad); }
float Time::timeScale() { return World::Current().time().timeScale; }
void Time::SetTimeScale(float scale) { World::Current().time().timeScale = scale < 0 ? 0 : scale; }
uint64_t Time::frameCount() { return World::Current().time().frameCount; }

}  // namespace platform
