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
    CameraShake* cameraShake = nullptr;
    platform::ParticleSystem* explosion = nullptr;  // the first particle effect on the object or below it
    platform::Button* button = nullptr;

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
