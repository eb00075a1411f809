/*
 * Forwards play, stop and volume requests from a component to the world's mixer, and does without
 * sound when the world has none. The mixer voice is created on the first play that passes the
 * checks and is kept for later plays; until then a volume change is only stored. Enabling may
 * start the clip, disabling stops it, and destroying gives the voice back.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/GameObject.h"
#include "platform/audio/Mixer.h"
#include "platform/core/World.h"

namespace platform {

AudioSource::~AudioSource() = default;

int AudioSource::Voice() {
    Mixer* m = gameObject().world().services().mixer();
    if (!m) return 0;
    if (!voice_) voice_ = m->CreateVoice();
    return voice_;
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume < 0 ? 0 : volume;
    if (Mixer* m = gameObject().world().services().mixer(); m && voice_) m->SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    // A disabled source, or one on an inactive object, stays silent.
    if (!isActiveAndEnabled() || !clip) return;
    // Counted before the mixer is looked up, so the count rises even in a world with no mixer.
    ++playCount_;
    if (int v = Voice()) gameObject().world().services().mixer()->Play(v, clip, volume_, loop);
}

void AudioSource::Stop() {
    if (Mixer* m = gameObject().world().services().mixer(); m && voice_) m->Stop(voice_);
}

bool AudioSource::isPlaying() const {
    Mixer* m = gameObject().world().services().mixer();
    return m && voice_ && m->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() {
    if (Mixer* m = gameObject().world().services().mixer(); m && voice_) m->DestroyVoice(voice_);
    voice_ = 0;
}

void AudioSource::SetGlobalPause(bool paused) {
    if (Mixer* m = World::Current().services().mixer()) m->SetPaused(paused);
}
bool AudioSource::globalPause() {
    Mixer* m = World::Current().services().mixer();
    return m && m->paused();
}

}  // namespace platform
