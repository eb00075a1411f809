// PowerUps: the base of the two power-ups: switching on and off, the one-second announcement, and the
// three events the play scene connects to the level controller.
#pragma once
#include "audio/SoundManager.h"
#include "level/PowerUpType.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace thwackery {

class PowerUps : public platform::Component {
public:
    const SoundManager* soundManager = nullptr;
    platform::Ref<platform::GameObject> powerUpContainer;  // the announcement, shown for one second
    PowerUpType Type = PowerUpType::None;
    bool IsEnabled = false;
    platform::Event<> enableAction;
    platform::Event<> disableAction;
    platform::Event<> onPowerUpAction;
    platform::OptionalRef<platform::AudioSource> audioSource;  // on the power-up's object, when it has one

    virtual void EnablePowerUp();
    virtual void DisablePowerUp();
    virtual void OnPowerUp();

    template <class V>
    void ReflectBase(V& v) {
        v("soundManager", soundManager);
        v("powerUpContainer", powerUpContainer);
        v("enableAction", enableAction);
        v("disableAction", disableAction);
        v("onPowerUpAction", onPowerUpAction);
    }

protected:
    virtual void EnablePowerUpMethod() {}
    virtual void DisablePowerUpMethod() {}
    virtual void OnPowerUpMethod() {}

private:
    platform::Routine EnablePowerUpContainer();
};

}  // namespace thwackery
