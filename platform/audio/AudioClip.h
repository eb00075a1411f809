// AudioClip: a sound, interleaved float samples in [-1, 1], decoded from its file when it first plays, or as it
// plays for a long one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct AudioClipData {
    std::string name;     // path under content/audio without extension, e.g. "punch/punch01"
    int sampleRate = 44100;
    int channels = 1;     // 1 or 2
    // Interleaved. A compressed clip (see LoadAudioFile) fills them from `encoded` on its first Decoded().
    mutable std::vector<float> samples;
    // A compressed clip's file bytes until it is first decoded, and the frame count its header states.
    mutable std::vector<uint8_t> encoded;
    std::size_t statedFrames = 0;
    // A long compressed clip (music) is never decoded whole to play: each voice playing it decodes its own
    // ClipStream from `encoded`, which stays.
    bool streamed = false;

    std::size_t frames() const {
        if (!encoded.empty()) return statedFrames;
        return channels ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double seconds() const { return sampleRate ? static_cast<double>(frames()) / sampleRate : 0.0; }
    // The samples, decoding a compressed clip now if it was not yet (a streamed one keeps its bytes too); a clip
    // that fails to decode has none, and `error` says why. Not safe from two threads at once; the game's thread
    // plays clips.
    const std::vector<float>& Decoded(std::string* error = nullptr) const;
};

using AudioClip = const AudioClipData*;

}  // namespace platform
