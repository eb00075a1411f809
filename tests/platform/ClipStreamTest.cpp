// Tests of streamed clips: a voice playing a long OGG clip from its compressed bytes gives the same samples as the
// clip decoded whole, across window refills, loop seams and resampling; stream errors are reported naming the clip.
#include "platform/audio/ClipStream.h"
#include "platform/audio/AudioDecode.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Debug.h"
#include "tests/ResultText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform {
namespace {
using testsupport::Succeeded;
using testsupport::FailureOf;

namespace fs = std::filesystem;

const fs::path kAudio = fs::path(THWACKERY_CONTENT_DIR) / "audio";

// Mixes `frames` output frames in blocks of `block`, as a device pulls them.
std::vector<float> MixAll(Mixer& mixer, std::size_t frames, std::size_t block) {
    std::vector<float> out(frames * 2);
    for (std::size_t done = 0; done < frames; done += block)
        mixer.Mix(out.data() + done * 2, std::min(block, frames - done));
    return out;
}

// The index of the first sample where the two differ, or -1.
long FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::memcmp(&a[k], &b[k], sizeof(float)) != 0) return static_cast<long>(k);
    return -1;
}

TEST(ClipStreamTest, StreamedClipsPlayTheSamplesOfTheWholeDecodeThroughEveryLoop) {
    struct Case {
        const char* file;
        int outputRate;
        bool loop;
        double clipLengths;   // how much to mix, in lengths of the clip
        std::size_t block;    // frames a Mix call
        bool forceStreamed;   // a clip too short to stream by itself, streamed anyway (it fits one window)
    };
    const std::vector<Case> cases = {
        {"music/menu.ogg", 22050, true, 1.3, 1031, false},    // its own rate: every frame as decoded
        {"music/normal.ogg", 44100, true, 1.1, 4096, false},  // resampled, interpolating across the seam
        {"music/hard.ogg", 48000, false, 1.05, 777, false},    // plays once and stops at its end
        {"dig.ogg", 44100, true, 5.5, 300, true},             // short: the loop goes back inside one window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto streamed = LoadAudioFile(kAudio / c.file);
        ASSERT_TRUE(Succeeded(streamed));
        auto whole = DecodeAudioFile(kAudio / c.file);
        ASSERT_TRUE(Succeeded(whole));
        EXPECT_EQ(streamed->streamed(), !c.forceStreamed) << "music streams, short effects do not";
        if (c.forceStreamed) {  // a short clip comes decoded: give it back its file bytes to stream them
            streamed->statedFrames = streamed->frames();
            std::ifstream in(kAudio / c.file, std::ios::binary);
            streamed->encoded.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            streamed->samples.clear();
        }
        streamed->name = whole->name = c.file;
        EXPECT_EQ(streamed->frames(), whole->frames()) << "the header states the length the stream decodes to";

        Mixer fromStream(c.outputRate), fromWhole(c.outputRate);
        const Mixer::VoiceId a = fromStream.CreateVoice(), b = fromWhole.CreateVoice();
        fromStream.Play(a, &*streamed, 0.8f, c.loop);
        fromWhole.Play(b, &*whole, 0.8f, c.loop);
        const auto frames = static_cast<std::size_t>(c.clipLengths * static_cast<double>(whole->frames()) *
                                                     c.outputRate / whole->sampleRate);
        const std::vector<float> got = MixAll(fromStream, frames, c.block);
        const std::vector<float> expected = MixAll(fromWhole, frames, c.block);
        EXPECT_EQ(FirstDifference(got, expected), -1);
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](float x) { return x != 0.0f; }));
        EXPECT_EQ(fromStream.IsPlaying(a), c.loop);
        EXPECT_EQ(fromStream.IsPlaying(a), fromWhole.IsPlaying(b));
        EXPECT_TRUE(streamed->samples.empty()) << "a streamed clip is never decoded whole to play";
    }
}

TEST(ClipStreamTest, StreamFramesGoForwardAndBackLikeTheWholeDecode) {
    auto clip = LoadAudioFile(kAudio / "music/easy.ogg");
    ASSERT_TRUE(Succeeded(clip));
    clip->name = "music/easy";
    const auto whole = DecodeAudioFile(kAudio / "music/easy.ogg");
    ASSERT_TRUE(Succeeded(whole));
    auto opened = ClipStream::Open(*clip);
    ASSERT_TRUE(Succeeded(opened));
    const std::unique_ptr<ClipStream> stream = std::move(*opened);
    const std::size_t w = ClipStream::kWindowFrames, last = whole->frames() - 1;
    // Forward within and across windows, a jump far ahead, back to the start and into the middle again.
    for (const std::size_t frame : {std::size_t{0}, std::size_t{1}, w - 1, w, w + 1, 3 * w + 17, last, std::size_t{0},
                                    std::size_t{5}, w / 2, last - 1, 2 * w}) {
        EXPECT_EQ(stream->Frame(frame)[0], whole->samples[frame]) << "frame " << frame;
    }
    EXPECT_EQ(stream->Frame(last + 1)[0], 0.0f) << "past the end is silence";
    EXPECT_EQ(stream->TakeError(), "");
}

TEST(ClipStreamTest, StreamErrorsAreReportedNamingTheClip) {
    const auto good = LoadAudioFile(kAudio / "music/menu.ogg");
    ASSERT_TRUE(Succeeded(good));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::size_t statedFrames;
        std::vector<std::string> mentions;  // in the warning
        bool plays;
    };
    std::vector<uint8_t> garbage(good->encoded.begin(), good->encoded.begin() + 64);
    const std::vector<Case> cases = {
        {"a stream that cannot be opened", garbage, good->statedFrames, {"cannot open its stream"}, false},
        {"a stream shorter than its header says", good->encoded, good->statedFrames + 30000,
         {"ends at frame " + std::to_string(good->statedFrames), std::to_string(good->statedFrames + 30000)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClipData clip;
        clip.name = "music/broken";
        clip.sampleRate = good->sampleRate;
        clip.channels = good->channels;
        clip.encoded = c.bytes;
        clip.statedFrames = c.statedFrames;
        std::vector<std::string> warnings;
        const int token = Debug::AddSink([&](LogLevel level, const std::string& line) {
            if (level == LogLevel::Warning) warnings.push_back(line);
        });
        Mixer mixer(22050);
        const Mixer::VoiceId voice = mixer.CreateVoice();
        mixer.Play(voice, &clip, 1.0f, false);
        EXPECT_EQ(mixer.IsPlaying(voice), c.plays);
        const std::vector<float> out = MixAll(mixer, clip.statedFrames + 100, 2048);
        Debug::RemoveSink(token);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x) && std::fabs(x) < 1; }));
        ASSERT_EQ(warnings.size(), 1u) << "one warning, however many frames follow";
        EXPECT_NE(warnings[0].find("audio clip music/broken"), std::string::npos) << warnings[0];
        for (const std::string& m : c.mentions) EXPECT_NE(warnings[0].find(m), std::string::npos) << warnings[0];
        EXPECT_FALSE(mixer.IsPlaying(voice));
    }
}

// A stream that breaks off mid-clip: once decoding fails, every frame is silence (the frames before the failure
// included), however the mixer steps back for its interpolation or around a loop; playing it warns once.
TEST(ClipStreamTest, AFailedStreamIsSilentFromThenOn) {
    const auto good = LoadAudioFile(kAudio / "music/menu.ogg");
    ASSERT_TRUE(Succeeded(good));
    AudioClipData cut = *good;
    cut.name = "music/cut";
    cut.encoded.resize(good->encoded.size() / 2);

    auto opened = ClipStream::Open(cut);
    ASSERT_TRUE(Succeeded(opened));
    const std::unique_ptr<ClipStream> stream = std::move(*opened);
    const std::size_t w = ClipStream::kWindowFrames, past = cut.statedFrames - 1;
    EXPECT_EQ(stream->Frame(past)[0], 0.0f) << "past where the stream breaks off";
    EXPECT_NE(stream->TakeError().find("ends at frame"), std::string::npos);
    for (const std::size_t frame : {std::size_t{0}, std::size_t{1}, w - 1, w, 3 * w + 5, past / 2, past - 1, past})
        for (int ch = 0; ch < stream->channels(); ++ch) EXPECT_EQ(stream->Frame(frame)[ch], 0.0f) << "frame " << frame;

    // Looping and resampled (the voice reads each source frame twice, the one before a refill after it).
    std::vector<std::string> warnings;
    const int token = Debug::AddSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    Mixer mixer(2 * good->sampleRate);
    const Mixer::VoiceId voice = mixer.CreateVoice();
    mixer.Play(voice, &cut, 1.0f, true);
    const std::vector<float> out = MixAll(mixer, 6 * cut.statedFrames, 1000);
    Debug::RemoveSink(token);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(std::any_of(out.begin(), out.begin() + static_cast<long>(cut.statedFrames), [](float x) { return x != 0.0f; }))
        << "it plays up to the break";
    const auto fromSecondLoop = out.begin() + static_cast<long>(4 * cut.statedFrames);
    EXPECT_TRUE(std::all_of(fromSecondLoop, out.end(), [](float x) { return x == 0.0f; })) << "and is silent after it";
}

TEST(ClipStreamTest, DecodingToTheEndFindsAStreamDamagedPastItsHeaders) {
    const auto good = LoadAudioFile(kAudio / "music/normal.ogg");
    ASSERT_TRUE(Succeeded(good));
    AudioClipData clip = *good;
    clip.name = "music/normal";
    EXPECT_TRUE(Succeeded(ClipStream::DecodeToEnd(clip)));
    clip.encoded.resize(clip.encoded.size() * 3 / 4);
    const std::string error = FailureOf(ClipStream::DecodeToEnd(clip));
    EXPECT_NE(error.find("audio clip music/normal: its stream ends at frame"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
