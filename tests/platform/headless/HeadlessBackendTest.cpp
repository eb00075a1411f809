// The headless back end's rules: the fixed screen reported once, the fixed step, touches lifting on the
// next frame before that frame's own events, the feed that ends the run, and silent mixing in step with
// the game's time.
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"

namespace {
using platform::HeadlessBackend;
using platform::PointerEvent;
using platform::RawInput;
using Kind = PointerEvent::Kind;

struct Frame {
    RawInput input;
    double dt = 0;
};

// Gives the next frame from a new Frame, so nothing carries over from an earlier call. A run that
// has ended fails the calling test here.
Frame Next(HeadlessBackend& b) {
    Frame f;
    EXPECT_TRUE(b.NextFrame(f.input, f.dt));
    return f;
}

TEST(HeadlessBackendTest, TheScreenIsFixedAndReportedOnTheFirstFrameAndAfterAResize) {
    HeadlessBackend b;
    EXPECT_EQ(b.driving(), platform::Backend::Driving::Pulled);
    Frame first = Next(b);
    EXPECT_EQ(first.input.screenW, 1920);
    EXPECT_EQ(first.input.screenH, 1080);
    EXPECT_DOUBLE_EQ(first.dt, 1.0 / 60.0);
    // A width of 0 means no size is reported on this frame, not that the screen has shrunk.
    EXPECT_EQ(Next(b).input.screenW, 0) << "a frame without a size keeps the last one";
    // Both changes are made between frames and must show together on the very next one.
    b.Resize(1280, 720);
    b.SetStep(0.25);
    Frame resized = Next(b);
    EXPECT_EQ(resized.input.screenW, 1280);
    EXPECT_EQ(resized.input.screenH, 720);
    EXPECT_DOUBLE_EQ(resized.dt, 0.25);
    EXPECT_EQ(b.framesGiven(), 3u);
}

TEST(HeadlessBackendTest, ATouchLiftsOnTheNextFrameBeforeThatFramesOwnEvents) {
    HeadlessBackend b;
    // Both presses are queued before a frame is asked for, so they share one frame in the order
    // they were made. Touch picks its own finger id, which has to differ from the 1 given
    // explicitly, or the two presses would be taken for one finger.
    b.Touch(10, 20);
    b.Pointer(Kind::Down, 1, 5, 5);
    Frame down = Next(b);
    ASSERT_EQ(down.input.pointers.size(), 2u);
    EXPECT_EQ(down.input.pointers[0].kind, Kind::Down);
    const long finger = down.input.pointers[0].id;
    EXPECT_NE(finger, 1);

    // This Up is queued by the test, while the lift of the earlier Touch comes from the back end.
    // The lift must still come first, at the 10, 20 where the finger went down.
    b.Pointer(Kind::Up, 1, 5, 5);
    b.Back();
    Frame up = Next(b);
    ASSERT_EQ(up.input.pointers.size(), 2u);
    EXPECT_EQ(up.input.pointers[0].kind, Kind::Up);
    EXPECT_EQ(up.input.pointers[0].id, finger);
    EXPECT_EQ(up.input.pointers[0].x, 10);
    EXPECT_EQ(up.input.pointers[0].y, 20);
    EXPECT_EQ(up.input.pointers[1].id, 1);
    EXPECT_TRUE(up.input.backPressed);

    Frame after = Next(b);
    EXPECT_TRUE(after.input.pointers.empty());
    EXPECT_FALSE(after.input.backPressed) << "events land on one frame only";
}

TEST(HeadlessBackendTest, AppNotificationsLandOnTheNextFrame) {
    HeadlessBackend b;
    b.Pause();
    Frame paused = Next(b);
    EXPECT_TRUE(paused.input.appPaused);
    b.Resume();
    b.Quit();
    Frame back = Next(b);
    // The pause was reported one frame earlier and must not repeat. Resume and quit, asked for
    // together, share this frame.
    EXPECT_FALSE(back.input.appPaused);
    EXPECT_TRUE(back.input.appResumed);
    EXPECT_TRUE(back.input.quit);
}

TEST(HeadlessBackendTest, TheFeedNumbersTheFramesAndEndsTheRun) {
    HeadlessBackend b;
    std::vector<uint64_t> asked;
    // The feed is asked before its frame's input is gathered, so the touch made for frame 2 is
    // already in frame 2. Its false for frame 4 makes NextFrame fail, which is why four frames are
    // asked for but three run.
    b.SetFeed([&](uint64_t frame) {
        asked.push_back(frame);
        if (frame == 2) b.Touch(1, 1);
        return frame <= 3;
    });
    int ran = 0;
    std::vector<std::size_t> pointers;
    b.Run([&] {
        RawInput raw;
        double dt = 0;
        if (!b.NextFrame(raw, dt)) return false;
        pointers.push_back(raw.pointers.size());
        // The limit of 100 is a stop for a feed that fails to end the run, so the test would fail
        // instead of hanging.
        return ++ran < 100;
    });
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(asked, (std::vector<uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(pointers, (std::vector<std::size_t>{0, 1, 1})) << "the feed's touch goes down on its frame and lifts on the next";
}

TEST(HeadlessBackendTest, SilentMixingKeepsTheMixersClockWithTheGames) {
    platform::AudioClipData clip;
    clip.name = "tone";
    clip.samples.assign(4410, 0.5f);  // a tenth of a second at 44100 Hz, mono
    // The clip is declared before the mixer and so outlives it, which matters because Play takes
    // the clip's address.
    platform::Mixer mixer(44100);
    auto voice = mixer.CreateVoice();
    mixer.Play(voice, &clip, 1.0f, false);
    HeadlessBackend b(1.0 / 20.0);
    // Each step is 0.05 s, or 2205 of the clip's 4410 samples, so the first call reaches the
    // middle and the second the end.
    b.OutputAudio(mixer, b.step());
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "half the clip is mixed";
    b.OutputAudio(mixer, b.step());
    EXPECT_FALSE(mixer.IsPlaying(voice)) << "after two steps of 0.05 s the 0.1 s clip has ended";
}

}  // namespace
