// AudioSource: plays a clip through the world's mixer. Volume may be above 1 (the mix is clamped).
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSource : public Component {
public:
    AudioClip clip = nullptr;
    bool loop = false;
    bool playOnAwake = false;  // plays whenever the source becomes enabled
    template <class V>
    void Reflect(V& v) {
        v("clip", clip);
        v("volume", volume_);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
    }
    ~AudioSource() override;

    float volume() const { return volume_; }
    void SetVolume(float volume);
    void Play();
    void Stop();
    bool isPlaying() const;
    // Times Play has started a clip on this source (for tests and dumps).
    int playCount() const { return playCount_; }

    // The global pause of all audio.
    static void SetGlobalPause(bool paused);
    static bool globalPause();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int Voice();
    float volume_ = 1;
    int voice_ = 0;
    int playCount_ = 0;
};

}  // namespace platform
