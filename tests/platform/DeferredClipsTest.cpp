// Short clips whose decoding is put off: loaded with their headers checked and no samples, decoded on their
// first play, by the content check or when asked, to the same samples as decoding them at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioDecode.h"
#include "platform/audio/Mixer.h"
#include "platform/content/Content.h"
#include "tests/ResultText.h"

namespace {
using testsupport::Succeeded;

using namespace platform;
namespace fs = std::filesystem;

// A content folder of the case's own with a shipped short clip in it.
class DeferredClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("thwackery-deferred-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "audio");
        fs::copy_file(fs::path(THWACKERY_CONTENT_DIR) / "audio/hehehe.ogg", dir_ / "audio/tone.ogg");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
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
