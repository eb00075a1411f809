// Tests of leaving and restarting a level from the pause menu through the are-you-sure dialog, and of the
// back key during play, on the shipped play scene with levels of the tests' own.
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "progression/Persistence.h"
#include "tests/frontend/FrontendFixture.h"
#include "tests/ResultText.h"

namespace thwackery::testing {
namespace {
using testsupport::Succeeded;

class LevelManagerExitTest : public FrontendFixture {
protected:
    // A level of the test's own: kCountdown seconds, three holes of the plainest mole.
    static constexpr int kCountdown = 17;
    LevelManager& Play(int level = 1, const std::string& reward = "noReward") {
        LevelManager& lm = StartCustomLevel(Level(level, kCountdown, 2, Only(MoleType::Dumb), HoleRows(3)), {}, reward);
        if (!lm.InLevel()) lm.ActivateLevel();
        Step();
        return lm;
    }
    void Pause(LevelManager& lm) {
        lm.OnPause();
        Step();
    }
    static constexpr const char* kYes = "Canvas/AreYouSure/Panel/YesButton";
    static constexpr const char* kNo = "Canvas/AreYouSure/Panel/NoButton";
    // A real touch on a UI object: it goes down on the next frame and its release there clicks.
    void TapAndRelease(const char* path) {
        ASSERT_TRUE(Succeeded(backend->Tap(*world, path)));
        Step(2);
    }
    int Custom(const std::string& name) const {
        int n = 0;
        for (const auto& s : analytics->OfKind("custom")) n += s.name == name;
        return n;
    }
};

TEST_F(LevelManagerExitTest, NoToTheRestartQuestionResumesAtOnceWithThePauseMenuClosed) {
    LevelManager& lm = Play();
    Pause(lm);
    Click("Canvas/PauseMenu/Panel/RestartButton");
    EXPECT_EQ(Shown("Canvas/AreYouSure"), "shown");
    EXPECT_EQ(Shown("Canvas/PauseMenu"), "hidden");
    EXPECT_EQ(platform::Time::timeScale(), 0);
    Click(kNo);
    EXPECT_EQ(Shown("Canvas/AreYouSure"), "hidden");
    EXPECT_EQ(Shown("Canvas/PauseMenu"), "hidden");
    EXPECT_FALSE(lm.IsPaused());
    EXPECT_EQ(platform::Time::timeScale(), 1);
}

TEST_F(LevelManagerExitTest, AfterExitThenNoOnlyTheRestartHandlerRunsOnYes) {
    LevelManager& lm = Play(3, "rewardTime");
    Pause(lm);
    Click("Canvas/PauseMenu/Panel/ExitButton");
    Click(kNo);
    Pause(lm);
    Click("Canvas/PauseMenu/Panel/RestartButton");
    Click(kYes);
    EXPECT_TRUE(analytics->OfKind("level_quit").empty());
    EXPECT_EQ(Custom("LevelRestart"), 1);
    EXPECT_TRUE(log.contains("LevelRestart: Ok"));
    // The restart drops the advert bonus and keeps the level; the time scale stays at 0 until the new scene.
    EXPECT_EQ(SceneManagerWithParameters::GetParam("rewardKey"), "noReward");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), "3");
    EXPECT_EQ(platform::Time::timeScale(), 0);
    Step(2);
    EXPECT_EQ(world->scenes().activeName(), "Main_screen");
    EXPECT_EQ(world->FindObjectOfType<LevelManager>()->CurrentCountdown(), kCountdown) << "the level starts over";
}

TEST_F(LevelManagerExitTest, LeavingSendsTheQuitWithTheLevelDetailsAndStoresNoScore) {
    LevelManager& lm = Play(2);
    Pause(lm);
    Click("Canvas/PauseMenu/Panel/ExitButton");
    Click(kYes);
    auto quits = analytics->OfKind("level_quit");
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0].name, "2");
    EXPECT_EQ(quits[0].params[0].first, "level");
    EXPECT_TRUE(log.contains("LevelQuit: Ok"));
    EXPECT_EQ(platform::Time::timeScale(), 1);
    Step();
    EXPECT_EQ(leftFor, "LevelSelectionScene");
    PlayerProgressionData stored = Persistence::Load();
    EXPECT_TRUE(!stored.levelScore || stored.levelScore->empty());
}

TEST_F(LevelManagerExitTest, BackDuringPlayPausesAndBackInThePauseMenuResumes) {
    LevelManager& lm = Play();
    const int seconds = lm.CurrentCountdown();
    Back();
    Step();
    EXPECT_TRUE(lm.IsPaused());
    EXPECT_EQ(Shown("Canvas/PauseMenu"), "shown");
    StepSeconds(3);
    EXPECT_EQ(lm.CurrentCountdown(), seconds);
    // From the help pages the key goes back to the pause menu first.
    Click("Canvas/PauseMenu/Panel/HelpButton");
    EXPECT_EQ(Shown("Canvas/HelpTutorial"), "shown");
    Back();
    Step();
    EXPECT_EQ(Shown("Canvas/HelpTutorial"), "hidden");
    EXPECT_TRUE(lm.IsPaused());
    Back();
    Step();
    EXPECT_FALSE(lm.IsPaused());
    EXPECT_EQ(Shown("Canvas/PauseMenu"), "hidden");
}

// However play resumes, the pause button stays hidden through the frame of the resume and is back on the
// next frame of play; the button paths go through real touches on the shipped pause menu.
TEST_F(LevelManagerExitTest, EveryWayOfResumingHidesThePauseButtonForOneFrame) {
    struct Case {
        const char* name;
        std::vector<const char*> taps;  // in the pause menu, the last one resumes; none: the back key resumes
    };
    const Case cases[] = {
        {"the pause menu's resume button", {"Canvas/PauseMenu/Panel/ResumeButton"}},
        {"no to the restart question", {"Canvas/PauseMenu/Panel/RestartButton", kNo}},
        {"the back key", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        LevelManager& lm = Play();
        platform::GameObject& button = Obj("Canvas/PauseButton");
        ASSERT_TRUE(button.activeSelf());
        TapAndRelease("Canvas/PauseButton");
        ASSERT_TRUE(lm.IsPaused());
        StepSeconds(0.5);  // the menu has popped in
        for (std::size_t i = 0; i + 1 < c.taps.size(); ++i) {
            TapAndRelease(c.taps[i]);
            StepSeconds(0.5);
        }
        if (c.taps.empty()) {
            Back();
            Step();
        } else {
            TapAndRelease(c.taps.back());
        }
        ASSERT_FALSE(lm.IsPaused());
        EXPECT_FALSE(button.activeSelf()) << "hidden through the frame of the resume";
        Step();
        EXPECT_TRUE(button.activeSelf()) << "back on the next frame of play";
    }
}

// The start sequence checks the back key before it looks the level up; pausing there must not need the level.
TEST_F(LevelManagerExitTest, BackOnTheFirstFramePausesOnlyOnce) {
    LevelManager& lm = LoadPlayScene("1");
    Back();
    Step();
    EXPECT_TRUE(lm.IsPaused());
}

}  // namespace
}  // namespace thwackery::testing
