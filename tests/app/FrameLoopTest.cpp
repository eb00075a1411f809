// The app's frame loop over the headless back end: while the app is away no frame of the game runs and a
// finger lifted meanwhile is lifted on the first frame back; a quit, away or not, ends the run with the
// quitting notification; a back end out of frames ends it without.
#include "app/FrameLoop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Context.h"
#include "platform/services/App.h"
#include "platform/core/Storage.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/TempFolder.h"

namespace thwackery {
namespace {
using platform::TouchPhase;

// Each case gets its own world, headless back end and loop, and every notification lands in one
// list of notes, so a case checks both which ones came and their order. A case that plays several
// runs calls Listen() between them and builds a new loop for each.
class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Listen();
        loop.onEnd = [this](bool quit) { notes.push_back(quit ? "end after quit" : "end"); };
    }
    // Fresh app state (a context of the case's own), with the notifications noted.
    void Listen() {
        // Each run needs a new context: the cases expect exactly one "quitting" per run, which
        // listeners surviving from an earlier Listen() would double.
        caseContext_ = std::make_unique<platform::Context>();
        platform::Storage::SetDataDir(dir_);
        world.MakeCurrent();
        platform::App::pauseChanged().AddListener([this](bool away) { notes.push_back(away ? "pause" : "resume"); });
        platform::App::quitting().AddListener([this] { notes.push_back("quitting"); });
        // The world outlives the runs of a case, so a quit requested in the previous one has to be
        // cleared here.
        world.SetQuitRequested(false);
        notes.clear();
    }
    void TearDown() override {
        caseContext_.reset();
    }
    uint64_t GameFrames() const { return world.time().frameCount; }

    platform::World world;
    platform::HeadlessBackend backend{1.0 / 64.0};  // a binary fraction: game time adds up exactly
    // Declared after the world and the back end because members are built in declaration order and
    // the loop is handed both.
    FrameLoop loop{world, backend};
    std::vector<std::string> notes;
    testsupport::TempFolder folder_{"thwackery-loop"};
    // Initialised from folder_, so it must stay below it.
    const std::filesystem::path dir_ = folder_.path();
    std::unique_ptr<platform::Context> caseContext_;
};

TEST_F(FrameLoopTest, AwayNoFrameRunsAndAFingerLiftedMeanwhileIsLiftedOnReturn) {
    backend.Touch(100, 100);
    ASSERT_TRUE(loop.Frame());
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Began);

    backend.Pause();  // the touch lifts in this frame, which does not run
    ASSERT_TRUE(loop.Frame());
    // Frame() still returns true while away: the run goes on, though the game's frame count stays
    // at the 1 from before the pause.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(loop.Frame());
    EXPECT_TRUE(loop.inBackground());
    EXPECT_EQ(GameFrames(), 1u);
    const double time = world.time().time;

    backend.Resume();
    ASSERT_TRUE(loop.Frame());
    EXPECT_EQ(GameFrames(), 2u);
    // Seven calls to Frame() since the touch's first frame move the clock by a single step, 1/64 =
    // 0.015625 s.
    EXPECT_DOUBLE_EQ(world.time().time, time + backend.step()) << "only the frame back moved the clock";
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(notes, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(FrameLoopTest, AQuitEndsTheRunWithTheQuittingNotificationAwayOrNot) {
    for (bool away : {false, true}) {
        SCOPED_TRACE(away ? "away" : "in front");
        Listen();
        // A loop that has ended stays ended, so each pass needs its own; it shares the first
        // loop's onEnd and so writes to the same notes.
        FrameLoop fresh(world, backend);
        fresh.onEnd = loop.onEnd;
        if (away) {
            backend.Pause();
            // This frame lets the loop notice the pause before the quit arrives, which puts
            // "pause" ahead of "quitting".
            ASSERT_TRUE(fresh.Frame());
        }
        backend.Quit();
        EXPECT_FALSE(fresh.Frame());
        EXPECT_TRUE(fresh.ended());
        EXPECT_FALSE(fresh.Frame()) << "no frame after the end";
        std::vector<std::string> expected = {"quitting", "end after quit"};
        // Away, the notes are "pause", "quitting", "end after quit": quitting brings no "resume"
        // first.
        if (away) expected.insert(expected.begin(), "pause");
        EXPECT_EQ(notes, expected);
    }
}

TEST_F(FrameLoopTest, TheAppsOwnQuitEndsTheRunAndABackEndOutOfFramesEndsItWithoutQuitting) {
    platform::App::Quit();
    EXPECT_FALSE(loop.Frame());
    EXPECT_EQ(notes, (std::vector<std::string>{"quitting", "end after quit"}));

    Listen();
    FrameLoop other(world, backend);
    other.onEnd = loop.onEnd;
    // The feed refuses from the start, so Run() returns by itself and onEnd receives false.
    backend.SetFeed([](uint64_t) { return false; });
    other.Run();
    EXPECT_TRUE(other.ended());
    EXPECT_EQ(notes, (std::vector<std::string>{"end"}));
}

// A back end that only adds to the input it is handed, as a careless one might.
class AddingBackend final : public platform::Backend {
public:
    std::vector<platform::RawInput> frames;  // what each frame adds
    Driving driving() const override { return Driving::Pulled; }
    int screenWidth() const override { return 640; }
    int screenHeight() const override { return 360; }
    bool NextFrame(platform::RawInput& input, double& dt) override {
        // Once the list is used up, input and dt are left untouched and false ends the run.
        if (next_ == frames.size()) return false;
        const platform::RawInput& add = frames[next_++];
        // Appending here, and the "or" and the maximum below, let anything left in the buffer show
        // up in the next frame.
        input.pointers.insert(input.pointers.end(), add.pointers.begin(), add.pointers.end());
        input.backPressed = input.backPressed || add.backPressed;
        input.screenW = std::max(input.screenW, add.screenW);
        dt = 1.0 / 64.0;
        return true;
    }
    void Present(const platform::DrawList&, const platform::Atlas&, const platform::Font&) override {}
    void OutputAudio(platform::Mixer&, double) override {}
    void Run(const std::function<bool()>& frame) override {
        while (frame()) {
        }
    }

private:
    std::size_t next_ = 0;
};

TEST_F(FrameLoopTest, EachFrameStartsFromEmptyInputThoughItsBufferIsKept) {
    AddingBackend adding;
    const platform::PointerEvent down{platform::PointerEvent::Kind::Down, 0, 10, 10};
    const platform::PointerEvent up{platform::PointerEvent::Kind::Up, 0, 10, 10};
    platform::RawInput first;
    first.pointers = {down, up};
    first.backPressed = true;
    first.screenW = 640;
    adding.frames = {first, platform::RawInput{}, platform::RawInput{}};
    adding.frames[2].pointers = {down};

    FrameLoop own(world, adding);
    struct Seen {
        std::size_t pointers;
        bool back;
        int screenW;
    };
    std::vector<Seen> seen;
    // The hook sees the input after the back end has added to it; the fourth, refused frame does
    // not reach it, hence three entries.
    own.addInput = [&](platform::RawInput& raw, double) { seen.push_back({raw.pointers.size(), raw.backPressed, raw.screenW}); };
    own.Run();
    ASSERT_EQ(seen.size(), 3u);
    // With a buffer that was not emptied, the rows would read {2, true, 640}, {2, true, 640}, {3,
    // true, 640}.
    const Seen expected[] = {{2, true, 640}, {0, false, 0}, {1, false, 0}};
    for (std::size_t f = 0; f < 3; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(seen[f].pointers, expected[f].pointers);
        EXPECT_EQ(seen[f].back, expected[f].back);
        EXPECT_EQ(seen[f].screenW, expected[f].screenW);
    }
}

}  // namespace
}  // namespace thwackery
