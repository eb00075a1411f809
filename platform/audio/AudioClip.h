// AudioClip: a decoded sound, interleaved float samples in [-1, 1].
#pragma once
#include <string>
#include <vector>

namespace platform {

struct AudioClipData {
    std::string name;     // path under content/audio without extension, e.g. "punch/punch01"
    int sampleRate = 44100;
    int channels = 1;     // 1 or 2
    std::vector<float> samples;  // interleaved
    std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double seconds() const { return sampleRate ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

using AudioClip = const AudioClipData*;

}  // namespace platform
