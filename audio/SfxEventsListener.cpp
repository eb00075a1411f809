/*
 * Start sets the audio source from the saved switch, because the channel's events announce only
 * later flips, which OnToggleSfx then applies.
 */
#include "audio/SfxEventsListener.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Found.h"
#include "platform/core/GameObject.h"

namespace thwackery {

void SfxEventsListener::Start() {
    sfxSource = platform::Require(GetComponent<platform::AudioSource>(), gameObject(), "on it");
    if (!soundManager) throw platform::ConfigError(gameObject().Path() + ": SfxEventsListener has no soundManager");
    if (!comm) throw platform::ConfigError(gameObject().Path() + ": SfxEventsListener has no comm");
    sfxSource->SetEnabled(soundManager->SFXActive());
    // The lambda holds a raw this and the channel is a shared asset, so the listener is registered
    // with this component's lifeWatch.
    comm->OnToggleSfx.AddListener(lifeWatch(), [this](bool on) { OnToggleSfx(on); });
}

void SfxEventsListener::OnToggleSfx(bool isActive) {
    sfxSource->SetEnabled(isActive);
}

}  // namespace thwackery
