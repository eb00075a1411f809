// Tests of the cover that fades every screen in and closes over the timed scene changes, through the shipped
// scenes: it never takes a touch, it lifts within half a second even while the game is paused, and the waits
// before the timed scene changes keep their length.
#include <string>
#include <vector>

#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

class SceneChangeFadeTest : public PlayFixture {
protected:
    // The cover's opacity now; 0 once it has switched itself off.
    float CoverAlpha(std::string_view path) {
        platform::GameObject& o = Obj(path);
        return o.activeInHierarchy() ? o.GetComponent<platform::Image>()->color.a : 0.0f;
    }
    // Steps until a scene load is requested; the frames it took (the loading one included), or -1 after
    // `maxSeconds`. lastAlpha takes the opacity of the cover at `coverPath` on the frame before the load.
    int FramesUntilLoad(std::string_view coverPath, float& lastAlpha, double maxSeconds = 5) {
        requestedScene.clear();
        for (int frames = 1; frames <= static_cast<int>(maxSeconds * kFramesPerSecond); ++frames) {
            lastAlpha = CoverAlpha(coverPath);
            Step();
            if (!requestedScene.empty()) return frames;
        }
        return -1;
    }
    void SetResultParams() {
        SceneManagerWithParameters::SetParam("currentLevel", "3");
        SceneManagerWithParameters::SetParam("levelScore", "12");
        SceneManagerWithParameters::SetParam("punchesLeft", "4");
        SceneManagerWithParameters::SetParam("currentCountdown", "6");
    }
};

TEST_F(SceneChangeFadeTest, EveryScreenOpensCoveredAndTheCoverLiftsWithinHalfASecond) {
    for (const char* scene : {"Intro", "Start", "LevelSelectionScene", "Main_screen", "LevelEndsScene", "EndOfLastLevelScene"}) {
        SCOPED_TRACE(scene);
        Reset();
        SceneManagerWithParameters::SetParam("level", "2");
        SetResultParams();
        world->scenes().LoadNow(scene);
        Step();
        EXPECT_GT(CoverAlpha("SceneFade/Cover"), 0.95f) << "the first frame is covered";
        StepSeconds(0.25);
        const float midway = CoverAlpha("SceneFade/Cover");
        EXPECT_GT(midway, 0.0f);
        EXPECT_LT(midway, 0.95f) << "the cover fades rather than cuts";
        StepSeconds(0.25);
        EXPECT_FALSE(Obj("SceneFade/Cover").activeInHierarchy());
    }
}

// The cover is drawn over everything, so a touch in the very first frame must still reach what lies under it;
// and a pause at once (time scale 0) must not leave the screen half dark behind the pause menu.
TEST_F(SceneChangeFadeTest, ATouchUnderTheCoverReachesTheScreenAndAPauseDoesNotFreezeTheCover) {
    LevelManager& lm = StartPlainLevel();
    ASSERT_TRUE(lm.LevelActive());
    ASSERT_GT(CoverAlpha("SceneFade/Cover"), 0.95f);
    const int32_t punches = lm.PunchesLeft();
    Touch(kSky);
    Step();
    EXPECT_EQ(lm.PunchesLeft(), punches - 1) << "a tap on the lawn under the cover is a punch";
    Touch(ScreenPointOf(Obj("Canvas/PauseButton")));
    Step();
    ASSERT_TRUE(lm.IsPaused()) << "the pause button under the cover takes its press";
    ASSERT_EQ(platform::Time::timeScale(), 0.0f);
    StepSeconds(0.5);
    EXPECT_FALSE(Obj("SceneFade/Cover").activeInHierarchy());

    Reset();
    world->scenes().LoadNow("Start");
    Step();
    ASSERT_GT(CoverAlpha("SceneFade/Cover"), 0.95f);
    Touch(ScreenPointOf(Obj("Canvas/SafeArea/PlayButton")));
    float unused = 0;
    EXPECT_NE(FramesUntilLoad("SceneFade/Cover", unused), -1) << "the play button under the cover starts the game";
    EXPECT_EQ(requestedScene, "LevelSelectionScene");
}

// The title's half second after play and the level's two-second end transition are as long as ever, and the
// screen is all but covered on their last frame, so the next screen's cover takes over without a jump.
TEST_F(SceneChangeFadeTest, TimedSceneChangesKeepTheirLengthAndCloseUnderTheCover) {
    world->scenes().LoadNow("Start");
    Step();
    Touch(ScreenPointOf(Obj("Canvas/SafeArea/PlayButton")));  // the press; the click comes as it lifts
    float alpha = 0;
    EXPECT_EQ(FramesUntilLoad("FadeOut/Cover", alpha), kFramesPerSecond / 2 + 1);
    EXPECT_EQ(requestedScene, "LevelSelectionScene");
    EXPECT_GT(alpha, 0.9f);

    Reset();
    LevelManager& lm = StartCustomLevel(Level(1, 1, 1.5f, Only(MoleType::Dumb), HoleRows(2)));
    ASSERT_TRUE(StepUntil([&] { return lm.LevelEnded(); }, 2));
    EXPECT_EQ(FramesUntilLoad("Canvas/TransitionPanel/FadeOut", alpha), 2 * kFramesPerSecond);
    EXPECT_EQ(requestedScene, "LevelEndsScene");
    EXPECT_GT(alpha, 0.9f);
}

}  // namespace
}  // namespace thwackery::testing
