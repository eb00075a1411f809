/*
 * Lets the sound switch enable or disable the audio source on the same object, failing at start if
 * a needed reference is absent.
 */
#include "audio/SfxEventsListener.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ConfigError.h"
#include "platform/core/GameObject.h"

namespace thwackery {

void SfxEventsListener::Start() {
    sfxSource = GetComponent<platform::AudioSource>();
    if (!sfxSource) throw platform::ConfigError(gameObject().Path() + ": SfxEventsListener has no AudioSource beside it");
    if (!soundManager) throw platform::ConfigError(gameObject().Path() + ": SfxEventsListener has no soundManager");
    if (!comm) throw platform::ConfigError(gameObject().Path() + ": SfxEventsListener has no comm");
    // The event reports only later changes, so the stored setting is applied once here before
    // listening.
    sfxSource->SetEnabled(soundManager->SFXActive());
    comm->OnToggleSfx.AddListener(lifeWatch(), [this](bool on) { OnToggleSfx(on); });
}

void SfxEventsListener::OnToggleSfx(bool isActive) {
    if (sfxSource) sfxSource->SetEnabled(isActive);
}

}  // namespace thwackery
