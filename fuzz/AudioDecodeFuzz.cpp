// AudioDecodeFuzz: libFuzzer target for the audio decoder (WAV and OGG Vorbis clips under content/audio).
//
// Besides the sanitizers' findings, it aborts when a decoded clip breaks what the mixer relies on: one or
// two channels, a positive rate, whole frames, no more than the longest clip, and finite samples.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/audio/AudioDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto clip = platform::DecodeAudioBytes(std::span<const uint8_t>(data, size), "fuzz");
    if (!clip) {
        if (clip.error().empty()) std::abort();
        return 0;
    }
    if (clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0) std::abort();
    if (clip->samples.size() % static_cast<std::size_t>(clip->channels) != 0) std::abort();
    if (clip->frames() > platform::kMaxAudioFrames) std::abort();
    for (float s : clip->samples)
        if (!std::isfinite(s)) std::abort();
    return 0;
}
