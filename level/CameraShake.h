// CameraShake: shakes the main camera for a while on real time, then puts it back exactly at rest.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace thwackery {

class CameraShake : public platform::Component {
public:
    platform::Vec3 _originalPos;   // the camera's rest position
    float _timeAtCurrentFrame = 0;  // seconds of real time
    float _timeAtLastFrame = 0;
    float _fakeDelta = 0;

    template <class V>
    void Reflect(V&) {}

    void Shake(float duration, float amount);

protected:
    void Update() override;

private:
    platform::Routine ShakeRoutine(float duration, float amount);
};

}  // namespace thwackery
