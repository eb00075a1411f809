// PowerUpManager: registers the scene's golden glove and dynamite and tells whether one is on.
#pragma once
#include <vector>

#include "level/PowerUps.h"

namespace thwackery {

class PowerUpManager : public platform::Component {
public:
    std::vector<platform::Ref<PowerUps>> powerUps;  // registration order: those found below it at Awake

    template <class V>
    void Reflect(V&) {}

    // The first registered power-up of that type; throws a configuration error when there is none.
    PowerUps* GetPowerUp(PowerUpType type) const;
    template <class T>
    T* GetPowerUp(PowerUpType type) const {
        return dynamic_cast<T*>(GetPowerUp(type));
    }
    bool IsEnabled(PowerUpType type) const;
    void DisableAll();

protected:
    void Awake() override;
};

}  // namespace thwackery
