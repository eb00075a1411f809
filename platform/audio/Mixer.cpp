// Mixer: voices, the play log and the mixing loop.
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"

namespace platform {

namespace {

// Where a voice is in its clip and how fast it moves: frame + remainder / denominator.
struct Cursor {
    std::size_t& frame;
    uint32_t& remainder;
    uint32_t stepFrames, stepRemainder, denominator;
};

// A clip's frames, from its samples in memory or from a stream.
struct MemoryFrames {
    const float* samples;
    std::size_t stride;
    const float* operator()(std::size_t frame) const { return samples + frame * stride; }
};
struct StreamFrames {
    ClipStream& stream;
    const float* operator()(std::size_t frame) const { return stream.Frame(frame); }
};

// Adds frames of one clip into the stereo buffer, interpolating linearly between neighbouring
// source frames; the neighbour of the last frame is the first when looping, else the last itself.
// Returns false when a non-looping clip has ended.
template <bool Stereo, class Frames>
bool Accumulate(const AudioClipData& clip, Frames at, float volume, bool loop, Cursor c, float* out, std::size_t frames) {
    const std::size_t n = clip.frames();
    const float toFraction = 1.0f / static_cast<float>(c.denominator);
    std::size_t frame = c.frame;
    uint32_t remainder = c.remainder;
    bool ended = false;
    for (std::size_t f = 0; f < frames; ++f) {
        if (frame >= n) {
            if (!loop) {
                ended = true;
                break;
            }
            frame %= n;
        }
        const std::size_t i = frame;
        std::size_t j = i + 1;
        if (j >= n) j = loop ? 0 : i;
        const float t = static_cast<float>(remainder) * toFraction;
        // Frame i is read before frame j is asked for: a stream may move its window for j.
        const float* a = at(i);
        const float a0 = a[0], a1 = Stereo ? a[1] : 0.0f;
        const float* b = at(j);
        if constexpr (Stereo) {
            out[2 * f] += (a0 + (b[0] - a0) * t) * volume;
            out[2 * f + 1] += (a1 + (b[1] - a1) * t) * volume;
        } else {
            const float x = (a0 + (b[0] - a0) * t) * volume;
            out[2 * f] += x;
            out[2 * f + 1] += x;
        }
        frame += c.stepFrames;
        remainder += c.stepRemainder;
        if (remainder >= c.denominator) {
            remainder -= c.denominator;
            ++frame;
        }
    }
    c.frame = frame;
    c.remainder = remainder;
    return !ended && (loop || frame < n);
}

}  // namespace

Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate),
      releaseKeep_(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate_)))) {
    voices_.reserve(64);
    playLog_.reserve(64);
}

Mixer::VoiceId Mixer::CreateVoice() {
    Voice v;
    v.id = nextId_++;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void Mixer::DestroyVoice(VoiceId voice) {
    auto it = std::lower_bound(voices_.begin(), voices_.end(), voice,
                               [](const Voice& v, VoiceId id) { return v.id < id; });
    if (it != voices_.end() && it->id == voice) voices_.erase(it);
}

Mixer::Voice* Mixer::Find(VoiceId voice) {
    auto it = std::lower_bound(voices_.begin(), voices_.end(), voice,
                               [](const Voice& v, VoiceId id) { return v.id < id; });
    return it != voices_.end() && it->id == voice ? &*it : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId voice) const {
    return const_cast<Mixer*>(this)->Find(voice);
}

void Mixer::Play(VoiceId voice, AudioClip clip, float volume, bool loop) {
    Voice* v = Find(voice);
    if (!v) return;
    v->clip = clip;
    v->volume = volume;
    v->loop = loop;
    v->frame = 0;
    v->remainder = 0;
    v->stream.reset();
    if (clip && beforePlay) beforePlay(clip);
    bool playable = clip && clip->channels > 0 && clip->frames() > 0;
    if (playable && clip->streamed()) {
        Result<std::unique_ptr<ClipStream>> opened = ClipStream::Open(*clip);
        if (opened) {
            v->stream = std::move(*opened);
        } else {
            Debug::LogWarning(opened.error());
            playable = false;
        }
    }
    if (!playable) {
        v->playing = false;
        return;
    }
    const auto rate = static_cast<uint32_t>(clip->sampleRate > 0 ? clip->sampleRate : sampleRate_);
    const auto out = static_cast<uint32_t>(sampleRate_);
    v->stepFrames = rate / out;
    v->stepRemainder = rate % out;
    v->playing = true;
    ++v->playCount;
    if (playLog_.size() >= kPlayLogLimit) playLog_.erase(playLog_.begin(), playLog_.begin() + kPlayLogLimit / 2);
    playLog_.push_back(PlayRecord{voice, clip->name, volume, loop});
}

void Mixer::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->playing = false;
        v->frame = 0;
        v->remainder = 0;
        v->stream.reset();
    }
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}

void Mixer::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

bool Mixer::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->playing;
}

AudioClip Mixer::CurrentClip(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->clip : nullptr;
}

int Mixer::PlayCount(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->playCount : 0;
}

void Mixer::MixVoice(Voice& v, float* out, std::size_t frames) {
    const Cursor cursor{v.frame, v.remainder, v.stepFrames, v.stepRemainder, static_cast<uint32_t>(sampleRate_)};
    const AudioClipData& clip = *v.clip;
    const bool stereo = clip.channels >= 2;
    bool stillPlaying;
    if (v.stream) {
        const StreamFrames at{*v.stream};
        stillPlaying = stereo ? Accumulate<true>(clip, at, v.volume, v.loop, cursor, out, frames)
                              : Accumulate<false>(clip, at, v.volume, v.loop, cursor, out, frames);
        if (std::string error = v.stream->TakeError(); !error.empty()) Debug::LogWarning(error);
    } else {
        const MemoryFrames at{clip.samples.data(), static_cast<std::size_t>(clip.channels)};
        stillPlaying = stereo ? Accumulate<true>(clip, at, v.volume, v.loop, cursor, out, frames)
                              : Accumulate<false>(clip, at, v.volume, v.loop, cursor, out, frames);
    }
    if (!stillPlaying) {
        v.playing = false;
        v.frame = 0;
        v.remainder = 0;
        v.stream.reset();
    }
}

void Mixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    if (paused_) return;
    for (Voice& v : voices_) {
        if (v.playing) MixVoice(v, out, frames);
    }
    MasterBus(out, frames);
}

void Mixer::MasterBus(float* out, std::size_t frames) {
    // Instant attack (no frame ever passes the ceiling), exponential release. The gain is kept as its cut
    // below unity, which decays with full precision all the way back to exactly 1; below the ceiling with
    // no cut the bus only applies the headroom, exactly.
    float cut = limiterCut_;
    for (std::size_t f = 0; f < frames; ++f) {
        const float left = out[2 * f] * kHeadroom;
        const float right = out[2 * f + 1] * kHeadroom;
        const float peak = std::max(std::fabs(left), std::fabs(right));
        cut *= releaseKeep_;
        if (cut < 1e-6f) cut = 0;
        float gain = 1.0f - cut;
        if (peak * gain > kCeiling) {
            gain = kCeiling / peak;
            cut = 1.0f - gain;
        }
        out[2 * f] = left * gain;
        out[2 * f + 1] = right * gain;
    }
    limiterCut_ = cut;
}

void Mixer::Advance(std::size_t frames) {
    if (paused_ || frames == 0) return;
    const auto den = static_cast<std::uint64_t>(sampleRate_);
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        // Positions in units of 1 / output rate. Mix checks the position against the clip's end before
        // each output frame (wrapping a looping clip, stopping another) and steps after it.
        const std::uint64_t end = static_cast<std::uint64_t>(v.clip->frames()) * den;
        const std::uint64_t step = static_cast<std::uint64_t>(v.stepFrames) * den + v.stepRemainder;
        const std::uint64_t start = static_cast<std::uint64_t>(v.frame) * den + v.remainder;
        const std::uint64_t lastCheck = start + (frames - 1) * step;
        std::uint64_t after;
        if (v.loop) {
            after = lastCheck % end + step;
        } else {
            after = start + frames * step;
            if (lastCheck >= end || after >= end) {
                v.playing = false;
                v.frame = 0;
                v.remainder = 0;
                v.stream.reset();
                continue;
            }
        }
        v.frame = static_cast<std::size_t>(after / den);
        v.remainder = static_cast<std::uint32_t>(after % den);
    }
}

std::vector<Mixer::PlayRecord> Mixer::TakePlayLog() {
    std::vector<PlayRecord> taken;
    taken.swap(playLog_);
    playLog_.reserve(64);
    return taken;
}

}  // namespace platform
