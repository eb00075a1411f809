// thwackery_synth: renders every sound clip of the game and writes them as 16-bit WAV files.
// Usage: thwackery_synth OUTPUT_DIR [CLIP_NAME...]   (names limit the run to those clips)
#include "platform/audio/AudioDecode.h"
#include "platform/core/Context.h"
#include "tools/synth/Clips.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds the full list of clips in memory, then writes the selected ones and prints length, rate
// and peak for each. A clip that cannot be written is counted and skipped, so the others still
// come out and the exit code is 1. A mistake in a tune's score ends the program while the list is
// being built, before any file is written.
double PeakDb(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p > 0 ? 20.0 * std::log10(p) : -200.0;
}

// The jump from a loop's last sample to its first, against the largest jump inside the loop.
double SeamRatio(const std::vector<float>& s) {
    if (s.size() < 2) return 0;
    float largest = 0;
    for (std::size_t k = 1; k < s.size(); ++k) largest = std::max(largest, std::fabs(s[k] - s[k - 1]));
    // A largest inner step of 0.2 and a jump of 0.05 at the join give 0.25; values up to 1 mean
    // the join is no rougher than the clip itself. A constant signal gives 0 instead of a division
    // by zero.
    return largest > 0 ? std::fabs(s.front() - s.back()) / largest : 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Context context;  // everything process-wide lives in it until the program ends
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [CLIP_NAME...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    const std::vector<std::string> only(argv + 2, argv + argc);

    std::vector<synth::Clip> clips;
    synth::AddPunches(clips);
    synth::AddCries(clips);
    synth::AddEffects(clips);
    synth::AddAmbience(clips);
    synth::AddTunes(clips);

    int failures = 0;
    double totalBytes = 0;
    for (const synth::Clip& clip : clips) {
        if (!only.empty() && std::find(only.begin(), only.end(), clip.data.name) == only.end()) continue;
        const std::filesystem::path file = outDir / (clip.data.name + ".wav");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (const platform::Status written = platform::WriteWav16(file, clip.data); !written) {
            std::fprintf(stderr, "thwackery_synth: %s\n", written.error().c_str());
            ++failures;
            continue;
        }
        totalBytes += 44.0 + 2.0 * static_cast<double>(clip.data.samples.size());
        std::printf("%-16s %6.2f s  %5d Hz  peak %6.2f dBFS", clip.data.name.c_str(), clip.data.seconds(),
                    clip.data.sampleRate, PeakDb(clip.data.samples));
        if (clip.loop) std::printf("  loop seam %.3f of the largest step", SeamRatio(clip.data.samples));
        std::printf("\n");
    }
    for (const std::string& name : only) {
        if (std::none_of(clips.begin(), clips.end(), [&](const synth::Clip& c) { return c.data.name == name; })) {
            std::fprintf(stderr, "thwackery_synth: no clip named %s\n", name.c_str());
            ++failures;
        }
    }
    std::printf("%.1f MB written to %s\n", totalBytes / 1e6, outDir.string().c_str());
    return failures ? 1 : 0;
}
