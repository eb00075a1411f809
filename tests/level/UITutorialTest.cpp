// Tests of the pause menu's help pages on the shipped play scene, in a level of the test's own.
#include "level/UITutorial.h"
#include "tests/frontend/FrontendFixture.h"

namespace thwackery::testing {
namespace {

// Opens the help from a paused level by real clicks and reads back which page and which panels are
// on screen. Page condenses the three page objects into one string, so a single comparison checks
// the page that shows and the ones that must not. The help button belongs to the pause menu, so
// each test pauses the level and steps a frame before clicking it.
class UITutorialTest : public FrontendFixture {
protected:
    std::string Page() const {
        std::string out;
        for (const char* p : {"PagePunches", "PageScore", "PageCountdown"})
            if (Obj(std::string("Canvas/HelpTutorial/") + p).activeSelf()) {
                // Two pages showing together would read "PagePunches+PageScore" and none would
                // read as an empty string, so both mistakes fail a comparison with one name.
                if (!out.empty()) out += '+';
                out += p;
            }
        return out;
    }
};

TEST_F(UITutorialTest, PagesRunInOrderTheLastHasNoNextAndEachOpeningStartsAtTheFirst) {
    LevelManager& lm = StartPlainLevel(1);
    if (!lm.InLevel()) lm.ActivateLevel();
    Step();
    EXPECT_EQ(Shown("Canvas/HelpTutorial"), "hidden");
    lm.OnPause();
    Step();
    Click("Canvas/PauseMenu/Panel/HelpButton");
    EXPECT_EQ(Page(), "PagePunches");
    const char* next = "Canvas/HelpTutorial/NextButton";
    Click(next);
    EXPECT_EQ(Page(), "PageScore");
    EXPECT_EQ(Shown(next), "shown");
    Click(next);
    EXPECT_EQ(Page(), "PageCountdown");
    EXPECT_EQ(Shown(next), "hidden") << "the last page offers no next arrow";
    // The arrow is hidden by now; clicking its place must neither wrap round to the first page nor
    // close the help.
    Click(next);
    EXPECT_EQ(Page(), "PageCountdown");
    Click("Canvas/HelpTutorial/CloseButton");
    EXPECT_EQ(Shown("Canvas/HelpTutorial"), "hidden");
    EXPECT_EQ(Shown("Canvas/PauseMenu"), "shown");
    Click("Canvas/PauseMenu/Panel/HelpButton");
    EXPECT_EQ(Page(), "PagePunches");
    EXPECT_EQ(Shown(next), "shown");
}

TEST_F(UITutorialTest, TheHelpShowsAloneAndThePauseMenuComesBackHoweverItCloses) {
    struct Case {
        const char* closedBy;
        bool backKey;
    } cases[] = {{"its close button", false}, {"the back key", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closedBy);
        // The first case ends with its level still paused, so the second needs a fresh start.
        Reset();
        LevelManager& lm = StartLevel(2);
        Step();
        lm.OnPause();
        Step();
        Click("Canvas/PauseMenu/Panel/HelpButton");
        Step();
        EXPECT_EQ(Shown("Canvas/HelpTutorial"), "shown");
        EXPECT_EQ(Shown("Canvas/PauseMenu/Panel"), "hidden") << "no pause panel's frame around the help";
        EXPECT_EQ(Shown("Canvas/PauseMenu/Shade"), "shown");
        if (c.backKey) {
            Back();
            Step();
        } else {
            Click("Canvas/HelpTutorial/CloseButton");
        }
        EXPECT_EQ(Shown("Canvas/HelpTutorial"), "hidden");
        EXPECT_EQ(Shown("Canvas/PauseMenu/Panel"), "shown");
        // Closing the help goes back one level only: the back key must not resume the game as
        // well.
        EXPECT_TRUE(lm.IsPaused());
    }
}

}  // namespace
}  // namespace thwackery::testing
