// Tests of leaving and restarting a level from the pause menu through the are-you-sure dialog, and of the
// back key during play, on the shipped play scene.
#include <string>

#include "platform/core/Time.h"
#include "progression/Persistence.h"
#include "tests/frontend/FrontendFixture.h"

namespace thwackery::testing {
namespace {

class LevelManagerExitTest : public FrontendFixture {
protected:
    LevelManager& Play(int level = 1, const std::string& reward = "noReward") {
        LevelManager& lm = StartLevel(level, reward);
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
    EXPECT_EQ(world->activeSceneName(), "Main_screen");
    EXPECT_EQ(world->FindObjectOfType<LevelManager>()->CurrentCountdown(), levels.Single(3).countdownStart);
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

// The start sequence checks the back key before it looks the level up; pausing there must not need the level.
TEST_F(LevelManagerExitTest, BackOnTheFirstFramePausesOnlyOnce) {
    LevelManager& lm = LoadPlayScene("1");
    Back();
    Step();
    EXPECT_TRUE(lm.IsPaused());
}

}  // namespace
}  // namespace thwackery::testing
