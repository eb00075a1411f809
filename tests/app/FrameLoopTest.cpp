// The app's frame loop over the headless back end: while the app is away no frame of the game runs and a
// finger lifted meanwhile is lifted on the first frame back; a quit, away or not, ends the run with the
// quitting notification; a back end out of frames ends it without.
#include "app/FrameLoop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/App.h"
#include "platform/core/Storage.h"
#include "platform/headless/HeadlessBackend.h"

namespace thwackery {
namespace {
using platform::TouchPhase;

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("thwackery-loop-" + std::to_string(::getpid()));
        platform::Storage::SetDataDir(dir_);
        world.MakeCurrent();
        Listen();
        loop.onEnd = [this](bool quit) { notes.push_back(quit ? "end after quit" : "end"); };
    }
    // Fresh app state, with the notifications noted.
    void Listen() {
        platform::App::ResetForTests();
        platform::App::pauseChanged().AddListener([this](bool away) { notes.push_back(away ? "pause" : "resume"); });
        platform::App::quitting().AddListener([this] { notes.push_back("quitting"); });
        world.quitRequested = false;
        notes.clear();
    }
    void TearDown() override {
        platform::App::ResetForTests();
        platform::Storage::ResetDataDir();
        std::filesystem::remove_all(dir_);
    }
    uint64_t GameFrames() const { return world.time().frameCount; }

    platform::World world;
    platform::HeadlessBackend backend{1.0 / 64.0};  // a binary fraction: game time adds up exactly
    FrameLoop loop{world, backend};
    std::vector<std::string> notes;
    std::filesystem::path dir_;
};

TEST_F(FrameLoopTest, AwayNoFrameRunsAndAFingerLiftedMeanwhileIsLiftedOnReturn) {
    backend.Touch(100, 100);
    ASSERT_TRUE(loop.Frame());
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Began);

    backend.Pause();  // the touch lifts in this frame, which does not run
    ASSERT_TRUE(loop.Frame());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(loop.Frame());
    EXPECT_TRUE(loop.inBackground());
    EXPECT_EQ(GameFrames(), 1u);
    const double time = world.time().time;

    backend.Resume();
    ASSERT_TRUE(loop.Frame());
    EXPECT_EQ(GameFrames(), 2u);
    EXPECT_DOUBLE_EQ(world.time().time, time + backend.step()) << "only the frame back moved the clock";
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(notes, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(FrameLoopTest, AQuitEndsTheRunWithTheQuittingNotificationAwayOrNot) {
    for (bool away : {false, true}) {
        SCOPED_TRACE(away ? "away" : "in front");
        Listen();
        FrameLoop fresh(world, backend);
        fresh.onEnd = loop.onEnd;
        if (away) {
            backend.Pause();
            ASSERT_TRUE(fresh.Frame());
        }
        backend.Quit();
        EXPECT_FALSE(fresh.Frame());
        EXPECT_TRUE(fresh.ended());
        EXPECT_FALSE(fresh.Frame()) << "no frame after the end";
        std::vector<std::string> expected = {"quitting", "end after quit"};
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
    backend.SetFeed([](uint64_t) { return false; });
    other.Run();
    EXPECT_TRUE(other.ended());
    EXPECT_EQ(notes, (std::vector<std::string>{"end"}));
}

}  // namespace
}  // namespace thwackery
