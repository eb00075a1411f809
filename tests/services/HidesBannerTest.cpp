// Tests of the banner over the menus' modal dialogs: on the title, the grid and the closing scene the house
// banner is up, hides while a dialog asks something and comes back when the dialog closes.
#include <string>
#include <vector>

#include "services/BannerAds.h"
#include "tests/services/HouseAdvertsFixture.h"

namespace thwackery::testing {
namespace {

class HidesBannerTest : public HouseAdvertsFixture {
protected:
    // A tap on a UI object, or the back key for an empty path, then a second for the panel's pop-in.
    void Press(const std::string& path) {
        if (path.empty())
            Back();
        else
            Touch(ScreenPointOf(Obj(path)));
        StepSeconds(1);
    }
};

TEST_F(HidesBannerTest, TheBannerHidesWhileAMenuDialogShowsAndReturnsWhenItCloses) {
    struct Case {
        const char* scene;
        const char* open;    // what opens the dialog: a button, or "" for the back key
        const char* dialog;  // the dialog's root
        const char* close;   // what closes it
    };
    const std::vector<Case> cases{
        {"Start", "Canvas/SafeArea/SettingsButton", "Canvas/Settings", "Canvas/Settings/Panel/ResumeButton"},
        {"Start", "", "Canvas/QuitDialog", "Canvas/QuitDialog/Panel/NoButton"},
        {"LevelSelectionScene", "Canvas/ShowSettingsButton", "Canvas/SettingsPanel",
         "Canvas/SettingsPanel/Panel/ResumeButton"},
        {"EndOfLastLevelScene", "Canvas/Panel/ComingSoonButton", "Canvas/ComingSoon", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ", " + c.dialog);
        world->scenes().LoadNow(c.scene);
        Step();
        ASSERT_TRUE(StepUntil([&] { return house->bannerVisible(); }, 5)) << "the scene shows the banner";
        Press(c.open);
        ASSERT_TRUE(Obj(c.dialog).activeInHierarchy());
        EXPECT_FALSE(house->bannerVisible()) << "hidden under the open dialog";
        StepSeconds(1);
        EXPECT_FALSE(house->bannerVisible()) << "still hidden a second later";
        Press(c.close);
        ASSERT_FALSE(Obj(c.dialog).activeInHierarchy());
        EXPECT_TRUE(house->bannerVisible()) << "back once the dialog closed";
    }
}

TEST_F(HidesBannerTest, TheRateUsPromptOnTheResultsKeepsTheBannerDownUntilAnswered) {
    SetResultsParams(10, levels.Single(10).GetTargetScore3(), 0, 0);  // a level that asks for a rating
    world->scenes().LoadNow("LevelEndsScene");
    ASSERT_TRUE(StepUntil([&] { return Obj("Canvas/RateUs").activeInHierarchy(); }, 5));
    StepSeconds(5);
    ASSERT_TRUE(house->IsBannerLoaded());
    EXPECT_FALSE(house->bannerVisible()) << "hidden while the prompt asks";
    Press("Canvas/RateUs/Panel/AskLaterButton");
    ASSERT_FALSE(Obj("Canvas/RateUs").activeInHierarchy());
    EXPECT_TRUE(house->bannerVisible()) << "back on the results panel";
}

TEST_F(HidesBannerTest, ADialogOpenBeforeTheBannerIsReadyKeepsItHidden) {
    world->scenes().LoadNow("Start");
    Step();
    Back();  // the quit question, before the banner has loaded
    Step();
    ASSERT_TRUE(Obj("Canvas/QuitDialog").activeInHierarchy());
    ASSERT_FALSE(house->bannerVisible());
    StepSeconds(5);
    ASSERT_TRUE(house->IsBannerLoaded());
    EXPECT_FALSE(house->bannerVisible()) << "the start-up's banner rule keeps it down under the dialog";
    Press("Canvas/QuitDialog/Panel/NoButton");
    EXPECT_TRUE(house->bannerVisible());
}

TEST_F(HidesBannerTest, ADialogLeavingWithItsSceneLeavesTheBannerToTheNextScene) {
    world->scenes().LoadNow("LevelSelectionScene");
    Step();
    ASSERT_TRUE(StepUntil([&] { return house->bannerVisible(); }, 5));
    Press("Canvas/ShowSettingsButton");
    ASSERT_FALSE(house->bannerVisible());
    LoadPlayScene("1");
    Step();
    EXPECT_FALSE(house->bannerVisible()) << "the play scene has no banner";
    world->scenes().LoadNow("LevelSelectionScene");
    Step();
    EXPECT_TRUE(house->bannerVisible()) << "no dialog is left counted";
    EXPECT_EQ(world->FindObjectOfType<BannerAds>()->dialogsOpen(), 0);
}

}  // namespace
}  // namespace thwackery::testing
