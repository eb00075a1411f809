// AudioClip: a sound, interleaved float samples in [-1, 1], decoded from its file when loaded, or as it plays
// for a long one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Constants.h"

namespace platform {

struct AudioClipData {
    std::string name;     // path under content/audio without extension, e.g. "punch/punch01"
    int sampleRate = kSampleRate;
    int channels = 1;     // 1 or 2
    // Interleaved; empty for a streamed clip.
    std::vector<float> samples;
    // A long compressed clip (music) is never decoded whole: it keeps its file bytes and the frame count its
    // header states, and each voice playing it decodes its own ClipStream from them.
    std::vector<uint8_t> encoded;
    std::size_t statedFrames = 0;

    bool streamed() const { return !encoded.empty(); }
    std::size_t frames() const {
        if (streamed()) return statedFrames;
        return channels ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double seconds() const { return sampleRate ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

using AudioClip = const AudioClipData*;

}  // namespace platform
