// When the session decodes the shipped short clips: none before the intro's first frame, a clip the intro plays
// as it plays, and every one left before any other scene is built, so that a level never decodes at a punch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "audio/SoundManager.h"
#include "platform/Frame.h"
#include "platform/core/Storage.h"
#include "platform/headless/HeadlessBackend.h"

namespace thwackery {
namespace {

class GameSessionClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Storage::SetDataDir(dir_);
        session.Open();
        sounds = session.content.Asset<SoundManager>("SoundManager");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void Frame() {
        platform::RawInput raw;
        double dt = 0;
        backend.NextFrame(raw, dt);
        platform::RunFrame(session.world, raw, dt);
    }

    std::filesystem::path dir_ = std::filesystem::temp_directory_path() / ("thwackery-clips-" + std::to_string(::getpid()));
    GameSession session{THWACKERY_CONTENT_DIR};
    platform::HeadlessBackend backend;
    const SoundManager* sounds = nullptr;
};

TEST_F(GameSessionClipsTest, TheIntroDecodesWhatItPlaysAndTheNextSceneTheRest) {
    const std::size_t putOff = session.content.deferredClips();
    EXPECT_GT(putOff, 10u) << "the check read every clip and decoded none of the short ones";
    EXPECT_EQ(sounds->hehehe->frames(), 0u);

    session.LoadFirstScene("Intro");
    EXPECT_EQ(session.content.deferredClips(), putOff) << "the first scene loads without decoding";
    Frame();
    EXPECT_GT(sounds->birdSounds->frames(), 0u) << "the intro's first frame plays the birds";
    EXPECT_GT(session.content.deferredClips(), 0u) << "the rest wait";

    session.world.scenes().Request("Main_screen");
    Frame();
    EXPECT_EQ(session.content.deferredClips(), 0u) << "a scene loaded after the intro finds every clip decoded";
    for (platform::AudioClip clip : sounds->punchAudioClips) EXPECT_GT(clip->frames(), 0u) << clip->name;
    EXPECT_GT(sounds->hehehe->frames(), 0u);
}

// The intro's first frame decodes no clip whole: the birds it starts at once stream from their bytes.
TEST_F(GameSessionClipsTest, TheIntrosFirstFrameStreamsTheClipItPlays) {
    session.LoadFirstScene("Intro");
    Frame();
    EXPECT_TRUE(sounds->birdSounds->streamed());
    EXPECT_TRUE(sounds->birdSounds->samples.empty()) << "decoded whole";
    platform::Mixer& mixer = session.mixer;
    const auto log = mixer.TakePlayLog();
    const auto birds = std::find_if(log.begin(), log.end(), [&](const auto& r) { return r.clip == sounds->birdSounds->name; });
    ASSERT_NE(birds, log.end()) << "the birds played";
    EXPECT_EQ(mixer.CurrentClip(birds->voice), sounds->birdSounds);
    std::vector<float> out(2 * 4096);
    mixer.Mix(out.data(), 4096);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float x) { return x != 0.0f; })) << "the stream is heard";
}

TEST_F(GameSessionClipsTest, ALevelLoadedFirstHasEveryClipDecodedBeforeItsFirstFrame) {
    ASSERT_GT(session.content.deferredClips(), 0u);
    session.LoadFirstScene("Main_screen");
    EXPECT_EQ(session.content.deferredClips(), 0u);
    for (platform::AudioClip clip : sounds->punchAudioClips) EXPECT_GT(clip->frames(), 0u) << clip->name;
}

}  // namespace
}  // namespace thwackery
