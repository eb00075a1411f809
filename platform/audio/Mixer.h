// Mixer: the engine's software mixer. Voices play decoded clips into one interleaved stereo float stream.
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipStream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One voice per audio source. A streamed clip (AudioClipData::streamed) plays through a ClipStream of the voice's
// own, opened by Play; the others were decoded when loaded. Everything runs on the main thread: the desktop device pulls
// samples by calling Mix from its per-frame pump, headless runs call nothing and read the play log.
// Mixing is deterministic: the same calls give the same samples on every run.
class Mixer {
public:
    using VoiceId = int;  // 0 is never a valid voice

    // What Play was asked to do; headless tests read these to see which sounds a scene played.
    struct PlayRecord {
        VoiceId voice = 0;
        std::string clip;  // the clip's name, empty for an unnamed clip
        float volume = 1.0f;
        bool loop = false;
    };

    // The play log keeps at most this many records between two TakePlayLog calls; older ones are dropped.
    static constexpr std::size_t kPlayLogLimit = 4096;

    explicit Mixer(int sampleRate = kSampleRate);

    int sampleRate() const { return sampleRate_; }

    // A new, silent voice. A destroyed voice's id is never handed out again.
    VoiceId CreateVoice();
    // Stops and frees the voice; later calls with its id are ignored.
    void DestroyVoice(VoiceId voice);

    // The master bus: the voices' sum is taken down by the headroom (a power of two, so exactly), and a
    // limiter holds what is left at or under the ceiling, so the output never reaches full scale. The
    // limiter turns the whole mix down at once (both channels, every voice alike, so relative volumes
    // stay) the moment a frame would pass the ceiling, and lets it back up over the release time.
    static constexpr float kHeadroom = 0.5f;          // -6 dB
    static constexpr float kCeiling = 0.8912509f;     // -1 dBFS
    static constexpr float kReleaseSeconds = 0.15f;   // time constant of the way back to unity

    // Called with each clip Play is given before it looks at its samples: the owner of clips whose decoding
    // was put off decodes one here on its first play.
    std::function<void(AudioClip)> beforePlay;
    // Plays the clip from its beginning, replacing whatever the voice was playing.
    // Volume may exceed 1 (the master bus keeps the sum under full scale). A null or empty clip only stops the voice.
    // The clip must outlive its playing.
    void Play(VoiceId voice, AudioClip clip, float volume, bool loop);
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    void SetLoop(VoiceId voice, bool loop);
    // True from Play until Stop or the end of a non-looping clip; a global pause does not change it.
    bool IsPlaying(VoiceId voice) const;
    // The clip last given to Play (null before any), kept after the voice stops.
    AudioClip CurrentClip(VoiceId voice) const;
    // How many times Play started a clip on this voice.
    int PlayCount(VoiceId voice) const;

    // Global pause: Mix gives silence and every voice keeps its position until resumed.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // Writes frames × 2 floats (left, right): the sum of the playing voices times their volumes,
    // through the master bus (headroom, then the limiter). Mono clips go to both channels; clips at
    // another rate are resampled linearly. Advances the voices; a non-looping voice stops at its clip's
    // end. Does not allocate, unless a stream reports an error (logged as a warning naming its clip).
    void Mix(float* outStereoInterleaved, std::size_t frames);
    // Moves every voice on as Mix would, to the same positions and stops, without making samples:
    // for runs with no device where nobody listens.
    void Advance(std::size_t frames);

    // Every Play since the previous call, oldest first.
    std::vector<PlayRecord> TakePlayLog();

private:
    struct Voice {
        VoiceId id = 0;
        AudioClip clip = nullptr;
        float volume = 1.0f;
        bool loop = false;
        bool playing = false;
        int playCount = 0;
        // Position in the clip: frame + remainder / output rate. Each output frame advances it by
        // clip rate / output rate exactly, so resampled lengths never drift.
        std::size_t frame = 0;
        uint32_t remainder = 0;
        uint32_t stepFrames = 1;     // whole frames per output frame
        uint32_t stepRemainder = 0;  // and the fraction, in units of 1 / output rate
        std::unique_ptr<ClipStream> stream;  // a streamed clip's decoder, from Play to the voice's stop
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    void MixVoice(Voice& v, float* out, std::size_t frames);
    void MasterBus(float* out, std::size_t frames);

    int sampleRate_;
    float limiterCut_ = 0.0f;  // how far the limiter's gain is below 1 now; 0 while nothing needs limiting
    float releaseKeep_;        // share of the cut left after each frame of release
    bool paused_ = false;
    VoiceId nextId_ = 1;
    std::vector<Voice> voices_;  // sorted by id: new voices always carry the largest id
    std::vector<PlayRecord> playLog_;
};

}  // namespace platform
