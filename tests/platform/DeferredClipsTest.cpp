// Short clips whose decoding is put off: loaded with their headers checked and no samples, decoded on their
// first play, by the content check or when asked, to the same samples as decoding them at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioDecode.h"
#include "platform/audio/ClipFacts.h"
#include "platform/audio/ClipStream.h"
#include "platform/audio/Mixer.h"
#include "platform/content/Content.h"
#include "tests/ResultText.h"
#include "tests/TempFolder.h"

namespace {
using testsupport::Succeeded;

using namespace platform;
namespace fs = std::filesystem;

// A content folder of the case's own with a shipped short clip in it.
class DeferredClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "audio");
        fs::copy_file(fs::path(THWACKERY_CONTENT_DIR) / "audio/hehehe.ogg", dir_ / "audio/tone.ogg");
    }
    testsupport::TempFolder folder_{"thwackery-deferred"};
    const fs::path dir_ = folder_.path();
};

TEST_F(DeferredClipsTest, AClipPutOffDecodesToTheSamplesOfDecodingItAtOnce) {
    const auto eager = LoadAudioFile(dir_ / "audio/tone.ogg");
    ASSERT_TRUE(Succeeded(eager));
    ASSERT_FALSE(eager->streamed());

    Content content(dir_);
    content.SetDeferClipDecoding(true);
    const AudioClip clip = content.Clip("tone");
    EXPECT_EQ(clip->frames(), 0u) << "not decoded when loaded";
    EXPECT_EQ(clip->sampleRate, eager->sampleRate) << "its header read";
    EXPECT_EQ(clip->channels, eager->channels);
    EXPECT_EQ(content.deferredClips(), 1u);

    content.DecodeDeferred(clip);
    EXPECT_EQ(content.deferredClips(), 0u);
    EXPECT_EQ(content.Clip("tone"), clip) << "the same clip, decoded in place";
    EXPECT_EQ(clip->name, "tone");
    EXPECT_EQ(clip->samples, eager->samples);
}

// The check decodes what it put off, so that a clip damaged past its headers fails it as before.
TEST_F(DeferredClipsTest, TheContentCheckDecodesTheClipsPutOff) {
    Content content(dir_);
    content.SetDeferClipDecoding(true);
    const AudioClip clip = content.Clip("tone");
    ASSERT_EQ(clip->frames(), 0u);
    content.CheckClips();
    EXPECT_GT(clip->frames(), 0u);
    EXPECT_EQ(content.deferredClips(), 0u);
}

// Streamed instead, it keeps its bytes, takes its length from its header and plays the whole decode's samples.
TEST_F(DeferredClipsTest, AClipPutOffAndStreamedPlaysTheSamplesOfDecodingItAtOnce) {
    const auto eager = LoadAudioFile(dir_ / "audio/tone.ogg");
    ASSERT_TRUE(Succeeded(eager));

    Content content(dir_);
    content.SetDeferClipDecoding(true);
    const AudioClip clip = content.Clip("tone");
    content.StreamDeferred(clip);
    EXPECT_EQ(content.deferredClips(), 0u);
    ASSERT_TRUE(clip->streamed());
    EXPECT_TRUE(clip->samples.empty());
    ASSERT_EQ(clip->frames(), eager->frames());
    auto stream = ClipStream::Open(*clip);
    ASSERT_TRUE(Succeeded(stream));
    const auto channels = static_cast<std::size_t>(eager->channels);
    std::size_t differing = 0;
    for (std::size_t f = 0; f < eager->frames(); ++f) {
        const float* frame = (*stream)->Frame(f);
        for (std::size_t c = 0; c < channels; ++c) differing += frame[c] != eager->samples[f * channels + c];
    }
    EXPECT_EQ(differing, 0u);
}

// Bytes whose facts come from the manifest had no header check when loaded; a stream would hand them to
// stb_vorbis as they are. Damaged headers listed by a matching entry, as a file made to match it would be, get
// the whole decode instead, which refuses them (logged): the clip stays silent and never streams.
TEST_F(DeferredClipsTest, ClipBytesTrustedByTheirFactsAreCheckedBeforeTheyStream) {
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(dir_ / "audio/tone.ogg", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto facts = ReadOggFacts(bytes, "tone.ogg");
    ASSERT_TRUE(Succeeded(facts));
    bytes[30] ^= 0x20;  // in the identification header's "vorbis"
    facts->hash = ClipHash(bytes);
    std::ofstream(dir_ / "audio/tone.ogg", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir_ / "audio" / kClipFactsFile, std::ios::binary) << FormatClipFacts({{"tone.ogg", *facts}});

    Content content(dir_);
    content.SetDeferClipDecoding(true);
    const AudioClip clip = content.Clip("tone");
    ASSERT_EQ(content.deferredClips(), 1u) << "loaded on its facts";
    content.StreamDeferred(clip);
    EXPECT_FALSE(clip->streamed());
    EXPECT_EQ(clip->frames(), 0u);
    EXPECT_EQ(content.deferredClips(), 0u);
}

TEST(MixerBeforePlay, AClipDecodedByTheHookPlaysAtOnce) {
    AudioClipData clip;  // no samples yet, as a clip put off is
    clip.sampleRate = 44100;
    Mixer mixer(44100);
    std::vector<AudioClip> asked;
    mixer.beforePlay = [&](AudioClip c) {
        asked.push_back(c);
        clip.samples.assign(441, 0.5f);
    };
    const auto voice = mixer.CreateVoice();
    mixer.Play(voice, &clip, 1.0f, false);
    EXPECT_EQ(asked, std::vector<AudioClip>{&clip});
    EXPECT_TRUE(mixer.IsPlaying(voice));
}

}  // namespace
