// SfxEventsListener: mutes or unmutes the sound-effect audio source on its scene object with the sound switch.
#pragma once
#include "audio/CommunicationChannel.h"
#include "audio/SoundManager.h"
#include "platform/core/Component.h"

namespace platform {
class AudioSource;
}

namespace thwackery {

class SfxEventsListener : public platform::Component {
public:
    // Configured.
    const CommunicationChannel* comm = nullptr;
    const SoundManager* soundManager = nullptr;

    template <class V>
    void Reflect(V& v) {
        v("comm", comm);
        v("soundManager", soundManager);
    }

    // Required on its own object, taken at Start.
    platform::Ref<platform::AudioSource> sfxSource;

    void OnToggleSfx(bool isActive);

protected:
    void Start() override;
};

}  // namespace thwackery
