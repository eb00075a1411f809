// MoleHitFlash: the mole's picture flashes red and jolts sideways for a moment when a punch lands without
// finishing it (a helmet that takes two punches), so the hit is seen.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

namespace thwackery {

class MoleHitFlash : public platform::Component {
public:
    float seconds = 0.12f;  // seconds of game time the flash lasts
    float jolt = 0.08f;     // sideways jolt, local units

    template <class V>
    void Reflect(V& v) {
        v("seconds", seconds);
        v("jolt", jolt);
    }

    // Starts the flash on the sprite renderer of this object; a flash already running starts again.
    void Flash();

private:
    platform::Routine FlashRoutine();
    bool flashing_ = false;
    float restX_ = 0;
};

}  // namespace thwackery
