// Tests of the help's combo lines on the shipped play scene: opened through the pause menu, the score page
// names the combo counts that bring the golden glove and the dynamite, from the settings of the run.
#include "level/ComboHelp.h"

#include "tests/frontend/FrontendFixture.h"

namespace thwackery::testing {
namespace {

class ComboHelpTest : public FrontendFixture {};

TEST_F(ComboHelpTest, TheScorePageNamesTheCombosThatBringEachPowerUp) {
    struct Case {
        bool own;  // settings of the test's own instead of the shipped ones
        int32_t comboTime, glove, dynamite;
    } cases[] = {
        {false, 0, 0, 0},
        {true, 5, 3, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own ? "own settings" : "shipped settings");
        Reset();
        LevelManager& lm = StartPlainLevel();
        GameSettings own = *Get<ComboHelp>("Canvas/HelpTutorial/PageScore").gameSettings;
        if (c.own) {
            own.comboTime = c.comboTime;
            own.goldenGloveCombo = c.glove;
            own.dynamiteCombo = c.dynamite;
            Get<ComboHelp>("Canvas/HelpTutorial/PageScore").gameSettings = &own;
        }
        Step();
        lm.OnPause();
        Step();
        Click("Canvas/PauseMenu/Panel/HelpButton");
        Click("Canvas/HelpTutorial/NextButton");
        ASSERT_TRUE(Obj("Canvas/HelpTutorial/PageScore").activeSelf());
        const std::string glove = Get<platform::Text>("Canvas/HelpTutorial/PageScore/GloveLine").text;
        const std::string dynamite = Get<platform::Text>("Canvas/HelpTutorial/PageScore/DynamiteLine").text;
        // The count as the combo text writes it, then the power-up as the combo text names it.
        const std::string gloveCount = "Combo hits: " + std::to_string(own.goldenGloveCombo) + " ";
        const std::string dynamiteCount = "Combo hits: " + std::to_string(own.dynamiteCombo) + " ";
        EXPECT_EQ(glove.rfind(gloveCount, 0), 0u) << glove;
        EXPECT_NE(glove.find(std::to_string(own.comboTime) + " seconds"), std::string::npos) << glove;
        EXPECT_NE(glove.find("Golden glove"), std::string::npos) << glove;
        EXPECT_EQ(dynamite.rfind(dynamiteCount, 0), 0u) << dynamite;
        EXPECT_NE(dynamite.find("Dynamite"), std::string::npos) << dynamite;
    }
}

}  // namespace
}  // namespace thwackery::testing
