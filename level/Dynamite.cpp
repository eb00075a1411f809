/*
 * Offers a button while the power-up is on, and answers its use with particles, sound and a camera
 * shake. Awake must find the button before Start can attach the click, and OnPowerUpMethod ends by
 * withdrawing the offer.
 */
#include "level/Dynamite.h"

namespace thwackery {

void Dynamite::Awake() {
    IsEnabled = false;
    Type = PowerUpType::Dynamite;
    audioSource = GetComponent<platform::AudioSource>();
    cameraShake = GetComponent<CameraShake>();
    explosion = GetComponentInChildren<platform::ParticleSystem>();
    if (explosion) explosion->Stop();
    // Stays null when no button object is assigned, and Start then adds no listener.
    button = powerUpButton ? powerUpButton->GetComponent<platform::Button>() : nullptr;
}

void Dynamite::Start() {
    if (auto* c = powerUpContainer.get()) c->SetActive(false);
    if (auto* b = powerUpButton.get()) b->SetActive(false);
    if (button) button->onClick.AddListener(lifeWatch(), [this] { OnPowerUp(); });
}

void Dynamite::EnablePowerUpMethod() {
    if (auto* b = powerUpButton.get()) b->SetActive(true);
}

void Dynamite::DisablePowerUpMethod() {
    IsEnabled = false;
    if (auto* b = powerUpButton.get()) b->SetActive(false);
}

void Dynamite::OnPowerUpMethod() {
    if (explosion) explosion->Play();
    if (audioSource && soundManager) {
        audioSource->clip = soundManager->explosion;
        audioSource->Play();
    }
    // One second of shaking, at most 0.1 units from the stored position.
    if (cameraShake) cameraShake->Shake(1, 0.1f);
    DisablePowerUpMethod();
}

}  // namespace thwackery
