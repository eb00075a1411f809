// Tests of the closing scene after the last level, on the shipped scene.
#include "progression/EndManager.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

// Drives the scene the way a player does, by touches and the back key, and judges it by which
// objects are active and which scene is loaded.
class EndManagerTest : public PlayFixture {
protected:
    // The step runs the scene's first frame, so a test starts with the scene already set up.
    void OpenClosingScene() {
        world->scenes().LoadNow("EndOfLastLevelScene");
        Step();
    }
    // The touch goes to the object's place on the screen and takes effect in the frame stepped
    // after it.
    void Tap(std::string_view path) {
        Touch(ScreenPointOf(Obj(path)));
        Step();
    }
};

// The last check matters too: asking for the notice must not leave the scene.
TEST_F(EndManagerTest, ComingSoonNoticeIsHiddenUntilAskedFor) {
    OpenClosingScene();
    EXPECT_FALSE(Obj("Canvas/ComingSoon").activeSelf());
    Tap("Canvas/Panel/ComingSoonButton");
    EXPECT_TRUE(Obj("Canvas/ComingSoon").activeSelf());
    EXPECT_EQ(world->scenes().activeName(), "EndOfLastLevelScene");
}

// One dialog at a time: the notice takes the closing panel's place, and the back key closes it first.
TEST_F(EndManagerTest, TheNoticeReplacesTheClosingPanelAndTheBackKeyClosesItFirst) {
    OpenClosingScene();
    Tap("Canvas/Panel/ComingSoonButton");
    // Without the notice open, the first back key would already leave for the grid, so the test
    // stops here.
    ASSERT_TRUE(Obj("Canvas/ComingSoon").activeSelf());
    EXPECT_FALSE(Obj("Canvas/Panel").activeSelf()) << "not under the notice";
    Back();
    Step();
    EXPECT_FALSE(Obj("Canvas/ComingSoon").activeSelf());
    EXPECT_TRUE(Obj("Canvas/Panel").activeSelf());
    EXPECT_EQ(world->scenes().activeName(), "EndOfLastLevelScene");
    Back();
    Step();
    EXPECT_EQ(world->scenes().activeName(), "LevelSelectionScene");
}

TEST_F(EndManagerTest, ButtonsAndTheBackKeyLeadToTheLevelGrid) {
    OpenClosingScene();
    Tap("Canvas/Panel/LevelsButton");
    EXPECT_EQ(world->scenes().activeName(), "LevelSelectionScene");

    // Each route leaves the scene, so the next one starts in a fresh world. TearDown comes first
    // because the previous world is still up.
    TearDown();
    SetUp();
    OpenClosingScene();
    Tap("Canvas/Panel/ComingSoonButton");
    Tap("Canvas/ComingSoon/Panel/LevelsButton");
    EXPECT_EQ(world->scenes().activeName(), "LevelSelectionScene");

    TearDown();
    SetUp();
    OpenClosingScene();
    Back();
    Step();
    EXPECT_EQ(world->scenes().activeName(), "LevelSelectionScene");
}

}  // namespace
}  // namespace thwackery::testing
