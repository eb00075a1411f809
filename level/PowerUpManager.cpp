/*
 * Collects the golden glove and the dynamite found below it at Awake and answers lookups by type
 * from that list.
 */
#include "level/PowerUpManager.h"

#include "level/Dynamite.h"
#include "level/GoldenGlove.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Reflect.h"

namespace thwackery {

void PowerUpManager::Awake() {
    // Starting from an empty list keeps a repeated Awake from registering a power-up twice.
    powerUps.clear();
    if (auto* g = GetComponentInChildren<GoldenGlove>()) powerUps.push_back(g->ref<PowerUps>());
    if (auto* d = GetComponentInChildren<Dynamite>()) powerUps.push_back(d->ref<PowerUps>());
}

PowerUps* PowerUpManager::GetPowerUp(PowerUpType type) const {
    for (const auto& p : powerUps)
        if (p->Type == type) return p.get();
    throw platform::ConfigError("no power-up of type " + std::string(platform::EnumName(type)));
}

// A type that is not registered throws through GetPowerUp instead of reading as off.
bool PowerUpManager::IsEnabled(PowerUpType type) const { return GetPowerUp(type)->IsEnabled; }

void PowerUpManager::DisableAll() {
    for (const auto& p : powerUps) p->DisablePowerUp();
}

}  // namespace thwackery
