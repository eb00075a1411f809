/*
 * Runs a button-driven power-up: Awake finds the parts, Start hides the button and hooks its
 * click, and enabling shows it. A press plays the effects, then takes the same path as disabling.
 */
#include "level/Dynamite.h"

#include "platform/core/Found.h"

namespace thwackery {

void Dynamite::Awake() {
    IsEnabled = false;
    Type = PowerUpType::Dynamite;
    audioSource = platform::RefTo(GetComponent<platform::AudioSource>());
    cameraShake = platform::RefTo(GetComponent<CameraShake>());
    explosion = platform::RefTo(GetComponentInChildren<platform::ParticleSystem>());
    // Keeps the explosion from showing before a press.
    if (auto* e = explosion.get()) e->Stop();
    if (auto* b = powerUpButton.get()) button = platform::RefTo(b->GetComponent<platform::Button>());
}

void Dynamite::Start() {
    if (auto* c = powerUpContainer.get()) c->SetActive(false);
    if (auto* b = powerUpButton.get()) b->SetActive(false);
    if (auto* b = button.get()) b->onClick.AddListener(lifeWatch(), [this] { OnPowerUp(); });
}

void Dynamite::EnablePowerUpMethod() {
    if (auto* b = powerUpButton.get()) b->SetActive(true);
}

// Also called at the end of a press, so each showing of the button gives one use.
void Dynamite::DisablePowerUpMethod() {
    IsEnabled = false;
    if (auto* b = powerUpButton.get()) b->SetActive(false);
}

void Dynamite::OnPowerUpMethod() {
    if (auto* e = explosion.get()) e->Play();
    // The sound needs both the source and soundManager; without either, the rest still runs.
    if (auto* source = audioSource.get(); source && soundManager) {
        source->clip = soundManager->explosion;
        source->Play();
    }
    if (auto* shake = cameraShake.get()) shake->Shake(1, 0.1f);
    DisablePowerUpMethod();
}

}  // namespace thwackery
