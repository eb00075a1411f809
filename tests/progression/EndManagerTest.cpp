// Tests of the closing scene after the last level, on the shipped scene.
#include "progression/EndManager.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

class EndManagerTest : public PlayFixture {
protected:
    // Runs one frame after loading, so the scene has started before a test looks at it or touches
    // it.
    void OpenClosingScene() {
        world->LoadSceneNow("EndOfLastLevelScene");
        Step();
    }
    // Goes through a touch at the object's place on the screen instead of calling a handler, and
    // the step lets the game act on it.
    void Tap(std::string_view path) {
        Touch(ScreenPointOf(Obj(path)));
        Step();
    }
};

TEST_F(EndManagerTest, ComingSoonNoticeIsHiddenUntilAskedFor) {
    OpenClosingScene();
    EXPECT_FALSE(Obj("Canvas/ComingSoon").activeSelf());
    Tap("Canvas/Panel/ComingSoonButton");
    EXPECT_TRUE(Obj("Canvas/ComingSoon").activeSelf());
    EXPECT_EQ(world->activeSceneName(), "EndOfLastLevelScene");
}

TEST_F(EndManagerTest, ButtonsAndTheBackKeyLeadToTheLevelGrid) {
    OpenClosingScene();
    Tap("Canvas/Panel/LevelsButton");
    EXPECT_EQ(world->activeSceneName(), "LevelSelectionScene");

    // Each route leaves the closing scene, so the next one starts from a rebuilt fixture.
    TearDown();
    SetUp();
    OpenClosingScene();
    Tap("Canvas/Panel/ComingSoonButton");
    // The notice has a levels button of its own, tapped here once the notice is open.
    Tap("Canvas/ComingSoon/Panel/LevelsButton");
    EXPECT_EQ(world->activeSceneName(), "LevelSelectionScene");

    TearDown();
    SetUp();
    OpenClosingScene();
    Back();
    Step();
    EXPECT_EQ(world->activeSceneName(), "LevelSelectionScene");
}

}  // namespace
}  // namespace thwackery::testing
