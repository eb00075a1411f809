/*
 * Shows an indicator when the power-up is switched on and starts a coroutine that drains it once a
 * second, then switches the power-up off.
 */
#include "level/GoldenGlove.h"

#include "platform/core/Found.h"

namespace thwackery {
using platform::WaitForSeconds;

void GoldenGlove::Awake() {
    IsEnabled = false;
    Type = PowerUpType::GoldenGlove;
    audioSource = platform::RefTo(GetComponent<platform::AudioSource>());
}

void GoldenGlove::Start() {
    if (auto* i = indicatorContainer.get()) i->SetActive(false);
    if (auto* c = powerUpContainer.get()) c->SetActive(false);
}

void GoldenGlove::EnablePowerUpMethod() {
    if (auto* i = indicatorContainer.get()) i->SetActive(true);
    // Switching on again restarts the full time; two timers would otherwise run and the older one
    // would end the effect early.
    if (timerRoutine) StopCoroutine(timerRoutine);
    timerRoutine = StartCoroutine(GoldenGloveTimerRoutine());
}

void GoldenGlove::DisablePowerUpMethod() {
    IsEnabled = false;
    if (auto* i = indicatorContainer.get()) i->SetActive(false);
}

platform::Routine GoldenGlove::GoldenGloveTimerRoutine() {
    // Half the countdown, fraction kept: a countdownStart of 15 gives 7.5, so the loop waits eight
    // whole seconds.
    const float total = static_cast<float>(countdownStart) * 0.5f;
    int32_t t = 0;
    platform::Image* indicator = indicatorContainer ? indicatorContainer->GetComponentInChildren<platform::Image>() : nullptr;
    if (indicator) indicator->SetFillAmount(1);
    while (total > static_cast<float>(t)) {
        co_await WaitForSeconds(1);
        t += 1;
        if (indicator) indicator->SetFillAmount(1.0f - static_cast<float>(t) / total);
    }
    timerRoutine = {};
    DisablePowerUp();
}

}  // namespace thwackery
