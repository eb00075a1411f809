/*
 * Displaces the main camera at random around a stored position until a countdown runs out. Update
 * measures the real seconds between frames, and ShakeRoutine counts down by that figure instead of
 * game time.
 */
#include "level/CameraShake.h"

#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace thwackery {
using platform::Camera;

void CameraShake::Update() {
    float now = platform::Time::realtimeSinceStartup();
    _timeAtCurrentFrame = now;
    _fakeDelta = now - _timeAtLastFrame;
    _timeAtLastFrame = now;
}

void CameraShake::Shake(float duration, float amount) {
    if (Camera* cam = Camera::main()) _originalPos = cam->gameObject().localPosition();
    StopAllCoroutines();
    StartCoroutine(ShakeRoutine(duration, amount));
}

platform::Routine CameraShake::ShakeRoutine(float duration, float amount) {
    float remaining = duration;
    while (remaining > 0) {
        // Offsets start from the stored position, not the current one, so they never add up beyond
        // amount.
        if (Camera* cam = Camera::main()) cam->gameObject().SetLocalPosition(_originalPos + platform::Random::InsideUnitSphere() * amount);
        // With duration 1 and frames of 0.02 seconds this gives about 50 jumps.
        remaining -= _fakeDelta;
        co_await platform::NextFrame();
    }
    if (Camera* cam = Camera::main()) cam->gameObject().SetLocalPosition(_originalPos);
}

}  // namespace thwackery
