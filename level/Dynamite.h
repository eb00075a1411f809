// Dynamite: the power-up that offers a button; pressing it blows up every mole above ground.
#pragma once
#include "level/CameraShake.h"
#include "level/PowerUps.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Ui.h"

namespace thwackery {

class Dynamite : public PowerUps {
public:
    platform::Ref<platform::GameObject> powerUpButton;  // the button the player presses
    // Each found at Awake, when the object has it.
    platform::OptionalRef<CameraShake> cameraShake;
    platform::OptionalRef<platform::ParticleSystem> explosion;  // the first particle effect on the object or below it
    platform::OptionalRef<platform::Button> button;              // on powerUpButton

    template <class V>
    void Reflect(V& v) {
        ReflectBase(v);
        v("powerUpButton", powerUpButton);
    }

protected:
    void Awake() override;
    void Start() override;
    void EnablePowerUpMethod() override;
    void DisablePowerUpMethod() override;
    void OnPowerUpMethod() override;
};

}  // namespace thwackery
