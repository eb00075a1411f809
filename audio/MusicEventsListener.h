// MusicEventsListener: plays the game's music on the one music object that survives scene loads, switching
// clips on the channel's music requests and following the music switch.
#pragma once
#include "audio/CommunicationChannel.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {
class AudioSource;
}

namespace thwackery {

class MusicEventsListener : public platform::Component {
public:
    static constexpr const char* kTag = "music";

    // Configured.
    const CommunicationChannel* comm = nullptr;
    const SoundManager* soundManager = nullptr;

    template <class V>
    void Reflect(V& v) {
        v("comm", comm);
        v("soundManager", soundManager);
    }

    // Filled in before the first frame: the source is required on its own object.
    platform::Ref<platform::AudioSource> musicSource;
    platform::AudioClip defaultAudioClip = nullptr;

    // Channel handlers.
    void OnToggleMusic(bool isActive);
    void OnToggleLevelMusic(platform::AudioClip audioClip);
    void OnDefaultMusic();

    // A newcomer that found a music object already playing and removed itself.
    bool duplicate() const { return duplicate_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void PlayIfDifferent(platform::AudioClip audioClip);
    bool duplicate_ = false;
};

}  // namespace thwackery
