#include "audio/MusicEventsListener.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Found.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace thwackery {

void MusicEventsListener::Awake() {
    // A music object carried over from an earlier scene keeps playing; the scene's own copy goes.
    std::size_t count = 0;
    for (platform::GameObject* o : world().FindGameObjectsWithTag(kTag))
        if (!o->destroying()) ++count;
    if (count >= 2) {
        duplicate_ = true;
        world().Destroy(&gameObject());
        return;
    }
    world().DontDestroyOnLoad(&gameObject());
}

void MusicEventsListener::Start() {
    if (duplicate_) return;
    world().DontDestroyOnLoad(&gameObject());
    musicSource = platform::Require(GetComponent<platform::AudioSource>(), gameObject(), "on it");
    if (!soundManager) throw platform::ConfigError(gameObject().Path() + ": MusicEventsListener has no soundManager");
    if (!comm) throw platform::ConfigError(gameObject().Path() + ": MusicEventsListener has no comm");
    defaultAudioClip = soundManager->backgroundClip;
    musicSource->SetEnabled(soundManager->MusicActive());
    comm->OnToggleMusic.AddListener(lifeWatch(), [this](bool on) { OnToggleMusic(on); });
    comm->OnLevelToggleMusic.AddListener(lifeWatch(), [this](platform::AudioClip clip) { OnToggleLevelMusic(clip); });
    comm->OnDefaultMusic.AddListener(lifeWatch(), [this] { OnDefaultMusic(); });
}

void MusicEventsListener::OnToggleMusic(bool isActive) {
    // A disabled source is silent; enabling it again starts its clip (the source plays on enable).
    musicSource->SetEnabled(isActive);
}

void MusicEventsListener::OnToggleLevelMusic(platform::AudioClip audioClip) { PlayIfDifferent(audioClip); }

void MusicEventsListener::OnDefaultMusic() { PlayIfDifferent(defaultAudioClip); }

void MusicEventsListener::PlayIfDifferent(platform::AudioClip audioClip) {
    if (musicSource->clip == audioClip) return;
    musicSource->clip = audioClip;
    musicSource->Play();  // silent while the music switch is off; the clip is heard once it is on again
}

}  // namespace thwackery
