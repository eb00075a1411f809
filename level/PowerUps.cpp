/*
 * Wraps each overridable step in a fixed order: the subclass hook runs first, then the matching
 * event.
 */
#include "level/PowerUps.h"

namespace thwackery {
using platform::WaitForSeconds;

void PowerUps::EnablePowerUp() {
    // Enabling again while on skips the announcement, yet the hook and event still run.
    if (!IsEnabled) StartCoroutine(EnablePowerUpContainer());
    EnablePowerUpMethod();
    IsEnabled = true;
    enableAction.Invoke();
}

void PowerUps::DisablePowerUp() {
    DisablePowerUpMethod();
    disableAction.Invoke();
}

void PowerUps::OnPowerUp() {
    OnPowerUpMethod();
    onPowerUpAction.Invoke();
}

platform::Routine PowerUps::EnablePowerUpContainer() {
    if (auto* c = powerUpContainer.get()) c->SetActive(true);
    co_await WaitForSeconds(1);
    if (auto* c = powerUpContainer.get()) c->SetActive(false);
}

}  // namespace thwackery
