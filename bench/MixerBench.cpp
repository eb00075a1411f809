// Benchmarks of the mixer: one audio block of 16 voices, at the output rate and resampled.
#include "platform/audio/Mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

platform::AudioClipData Tone(int rate, int channels, double seconds, double hz) {
    platform::AudioClipData clip;
    clip.sampleRate = rate;
    clip.channels = channels;
    const auto frames = static_cast<std::size_t>(rate * seconds);
    clip.samples.resize(frames * static_cast<std::size_t>(channels));
    // Samples are interleaved, so k / channels is the frame index: in stereo, k = 6 and k = 7 both
    // give frame 3 and the same value in both channels.
    for (std::size_t k = 0; k < clip.samples.size(); ++k)
        clip.samples[k] = static_cast<float>(0.2 * std::sin(6.283185307 * hz * static_cast<double>(k / channels) / rate));
    return clip;
}

// Arguments: block size in frames, and whether the clips need resampling (22050 Hz into 44100 Hz).
void BM_Mix16Voices(benchmark::State& state) {
    const auto block = static_cast<std::size_t>(state.range(0));
    const bool resample = state.range(1) != 0;
    platform::Mixer mixer(44100);
    const int rate = resample ? 22050 : 44100;
    const platform::AudioClipData mono = Tone(rate, 1, 2.0, 440);
    const platform::AudioClipData stereo = Tone(rate, 2, 2.0, 330);
    // Voices 0, 4, 8 and 12 get the stereo clip and the other twelve the mono one, so both layouts
    // are measured together.
    for (int v = 0; v < 16; ++v) {
        const auto id = mixer.CreateVoice();
        mixer.Play(id, v % 4 == 0 ? &stereo : &mono, 0.7f, true);
    }
    std::vector<float> out(block * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), block);
        // Nothing reads the buffer, so these two calls keep the compiler from dropping the writes
        // to it.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block));
    // Counts frames times voices, so the 16 must match the voice loop above: a 1024-frame block
    // adds 16384 here but 1024 to the items processed.
    state.counters["voice_frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(block) * 16,
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix16Voices)->Args({1024, 0})->Args({1024, 1})->Args({3528, 1});

}  // namespace
