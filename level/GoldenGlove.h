// GoldenGlove: the power-up that makes every punch a kill for half the level's countdown, with its timer indicator.
#pragma once
#include "level/PowerUps.h"
#include "platform/ui/Ui.h"

namespace thwackery {

class GoldenGlove : public PowerUps {
public:
    platform::Ref<platform::GameObject> indicatorContainer;  // its first image shows the time left as its fill
    int32_t countdownStart = 0;  // the level's countdownStart, set before each switch-on
    platform::RoutineHandle timerRoutine;

    template <class V>
    void Reflect(V& v) {
        ReflectBase(v);
        v("indicatorContainer", indicatorContainer);
    }

protected:
    void Awake() override;
    void Start() override;
    void EnablePowerUpMethod() override;
    void DisablePowerUpMethod() override;

private:
    platform::Routine GoldenGloveTimerRoutine();
};

}  // namespace thwackery
