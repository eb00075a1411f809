// StreamFuzz: libFuzzer target for the streamed music path: an OGG file read as the game reads a clip
// (platform::LoadAudioFile; one of 8 s or more streams as it plays), played looped by the mixer
// (platform::Mixer, each voice decoding its own platform::ClipStream, resampled to another rate) and decoded
// to its end as the content check does (platform::ClipStream::DecodeToEnd). Besides the sanitizers'
// findings, it aborts when a refused file or a failed stream says nothing, or when the mix holds a sample
// that is no number or reaches past the master bus's ceiling.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/ScratchDir.h"
#include "platform/audio/AudioDecode.h"
#include "platform/audio/ClipStream.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Context.h"

namespace {
constexpr int kOutputRate = 11025;                  // not the clips' rate, so the mixer resamples
constexpr std::size_t kMixFrames = 12 * kOutputRate;  // past the 8 s a streamed clip lasts at the least
constexpr std::size_t kChunk = 1024;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::ScratchDir dir("thwackery-stream-fuzz");
    const std::filesystem::path file = dir.Write("Fuzz.ogg", data, size);
    const auto clip = platform::LoadAudioFile(file);
    if (!clip) {
        if (clip.error().empty()) std::abort();
        return 0;
    }
    platform::Context context;  // the warnings a failed stream logs go to this run's own log
    platform::Mixer mixer(kOutputRate);
    const platform::Mixer::VoiceId voice = mixer.CreateVoice();
    mixer.Play(voice, &*clip, 4.0f, true);  // loud enough for the limiter to work
    std::vector<float> out(kChunk * 2);
    for (std::size_t done = 0; done < kMixFrames; done += kChunk) {
        mixer.Mix(out.data(), kChunk);
        for (float s : out)
            if (!std::isfinite(s) || std::fabs(s) > platform::Mixer::kCeiling * 1.0001f) std::abort();
    }
    if (!clip->streamed()) return 0;
    if (const platform::Status played = platform::ClipStream::DecodeToEnd(*clip); !played && played.error().empty())
        std::abort();
    return 0;
}
