// Tests of the settings panel in its two forms: the title's settings page and the level's pause menu.
#include <string>

#include "audio/SettingsPanel.h"
#include "platform/services/Preferences.h"
#include "tests/frontend/FrontendFixture.h"

namespace thwackery::testing {
namespace {
using platform::Color;

// Fixture for both forms of the panel. The helpers take a button's path, built from the title or
// pause prefix and the button's name, since both panels use the same button names.
class SettingsPanelTest : public FrontendFixture {
protected:
    // Preferences are reached through static calls and not through the world, so they are reloaded
    // separately once the base fixture is ready.
    void SetUp() override {
        FrontendFixture::SetUp();
        platform::Preferences::Reload();
    }
    void OpenTitleSettings() {
        LoadScene("Start");
        Step();
        Click("Canvas/SafeArea/SettingsButton");
        Step();
    }
    std::string Label(const std::string& button) const { return Get<platform::Text>(button + "/LabelBack/Label").text; }
    Color LabelColour(const std::string& button) const { return Get<platform::Text>(button + "/LabelBack/Label").color; }
    // The icon is the Image on the button itself, while the label sits two levels below it; the
    // two are coloured independently.
    Color IconColour(const std::string& button) const { return Get<platform::Image>(button).color; }
    static bool Same(Color a, Color b) {
        // The tolerance of 0.002 absorbs float rounding but is smaller than one step of an 8-bit
        // channel (1/255, about 0.0039), so a neighbouring shade still counts as different.
        auto near = [](float x, float y) { return x > y - 0.002f && x < y + 0.002f; };
        return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
    }
    static constexpr Color kWhite{1, 1, 1, 1};
    static constexpr Color kGrey{147 / 255.0f, 147 / 255.0f, 147 / 255.0f, 1};
    static constexpr Color kRed{1, 0, 0, 1};
    const std::string title = "Canvas/Settings/Panel/";
    const std::string pause = "Canvas/PauseMenu/Panel/";
};

// The swap is case-sensitive, so "ON" stays as it is. It replaces the word wherever it occurs: "on
// / on" with false becomes "off / off". A label that already shows the value comes back unchanged.
TEST(SettingsPanelLabel, SwapsEveryOccurrenceOrdinallyAndLeavesAMatchingLabelAlone) {
    struct Case {
        const char* label;
        bool value;
        const char* expected;
    } cases[] = {{"Music on", false, "Music off"}, {"Music off", true, "Music on"}, {"Music off", false, "Music off"},
                 {"Music on", true, "Music on"},   {"on / on", false, "off / off"},  {"ON", false, "ON"},
                 {"off off", true, "on on"}};
    for (const Case& c : cases) EXPECT_EQ(SettingsPanel::SwitchLabel(c.label, c.value), c.expected) << c.label;
}

TEST_F(SettingsPanelTest, OnAFreshInstallBothSwitchesShowOnInWhite) {
    OpenTitleSettings();
    for (const char* b : {"MusicButton", "SfxButton"}) {
        SCOPED_TRACE(b);
        // Compares only the last three characters, so the check holds whatever name stands before
        // the state.
        EXPECT_EQ(Label(title + b).substr(Label(title + b).size() - 3), " on");
        EXPECT_TRUE(Same(LabelColour(title + b), kWhite));
        EXPECT_TRUE(Same(IconColour(title + b), kWhite));
    }
}

TEST_F(SettingsPanelTest, OutsideALevelTheFirstAndFourthButtonsHideAndTheFifthReadsBack) {
    OpenTitleSettings();
    EXPECT_EQ(Shown(title + "RestartButton"), "hidden");
    EXPECT_EQ(Shown(title + "ExitButton"), "hidden");
    // The same button reads "Resume" in a level; only its text changes outside one.
    EXPECT_EQ(Label(title + "ResumeButton"), "Back");
    EXPECT_EQ(Shown(title + "MusicButton"), "shown");
}

TEST_F(SettingsPanelTest, MusicOffGreysTheLabelRedsTheIconAndStopsTheMusic) {
    OpenTitleSettings();
    auto* music = world->FindWithTag<platform::AudioSource>("music");
    ASSERT_NE(music, nullptr);
    Click(title + "MusicButton");
    EXPECT_EQ(Label(title + "MusicButton"), "Music off");
    EXPECT_TRUE(Same(LabelColour(title + "MusicButton"), kGrey));
    EXPECT_TRUE(Same(IconColour(title + "MusicButton"), kRed));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(platform::Preferences::GetInt("music", -1), 0);
    // Either a disabled source or a stopped one counts as silence.
    EXPECT_FALSE(music->enabled() && music->isPlaying());
    // The other switch is untouched.
    EXPECT_EQ(Label(title + "SfxButton"), "Sound on");
}

// The title's panel and the pause menu are separate objects in different scenes, so the flipped
// state must come from what was stored and not from the first panel.
TEST_F(SettingsPanelTest, ASwitchFlippedOnOnePanelShowsOnTheOtherAndInLevelLabelsStay) {
    OpenTitleSettings();
    Click(title + "SfxButton");
    LevelManager& lm = StartPlainLevel();
    // ActivateLevel is called only when the level is not yet running, so the pause that follows
    // happens inside a level.
    if (!lm.InLevel()) lm.ActivateLevel();
    Step();
    lm.OnPause();
    Step();
    EXPECT_EQ(Label(pause + "SfxButton"), "Sound off");
    EXPECT_TRUE(Same(IconColour(pause + "SfxButton"), kRed));
    EXPECT_EQ(Label(pause + "RestartButton"), "Restart");
    EXPECT_EQ(Label(pause + "ResumeButton"), "Resume");
    EXPECT_EQ(Shown(pause + "ExitButton"), "shown");
}

// Resuming hides the help button itself and not just the menu around it, so each opening has to
// switch it on again. A single opening would not show this, hence the second pause.
TEST_F(SettingsPanelTest, TheHelpButtonIsShownAgainAtEveryOpening) {
    LevelManager& lm = StartPlainLevel();
    if (!lm.InLevel()) lm.ActivateLevel();
    Step();
    lm.OnPause();
    Step();
    EXPECT_EQ(Shown(pause + "HelpButton"), "shown");
    lm.OnResume();  // hides the help button with the menu
    Step(2);
    lm.OnPause();
    Step();
    EXPECT_EQ(Shown(pause + "HelpButton"), "shown");
}

}  // namespace
}  // namespace thwackery::testing
