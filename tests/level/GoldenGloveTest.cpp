// Tests of the golden glove on the shipped play scene: its timer and indicator, switching it on again,
// and the cursor pictures its events put on the gloves.
#include <cmath>
#include <string>

#include "level/Dynamite.h"
#include "level/GoldenGlove.h"
#include "level/PowerUpManager.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

// Switches the golden glove on by hand in short play sessions to check how long it lasts, what its
// indicator shows and which pictures the two gloves carry. StartOwnLevel has to run before a test
// uses `glove`, because it takes the pointer from the new level's power-up manager; the
// level-start test loads the scene itself and keeps its own pointers. Time is moved on in counted
// frames, so a check can sit on the last frame before a change and on the frame of the change.
class GoldenGloveTest : public PlayFixture {
protected:
    // A level of the test's own, a minute long: it outlasts every glove the tests switch on.
    LevelManager& StartOwnLevel() {
        LevelManager& lm = StartCustomLevel(Level(2, 60, 2, Only(MoleType::Dumb), HoleRows(3)));
        glove = lm.powerUpManager->GetPowerUp<GoldenGlove>(PowerUpType::GoldenGlove);
        return lm;
    }
    float Fill() { return Get<platform::Image>("Canvas/Hud/GloveTimer/Fill").fillAmount(); }
    std::string Cursor(const char* glove_) { return SpriteId(Get<platform::SpriteRenderer>(glove_).sprite); }
    GoldenGlove* glove = nullptr;
};

TEST_F(GoldenGloveTest, HalfACountdownOf20FillsTheIndicatorDownInTenthsAndSwitchesOffAfterTenSeconds) {
    StartOwnLevel();
    glove->countdownStart = 20;
    glove->EnablePowerUp();
    EXPECT_TRUE(glove->IsEnabled);
    EXPECT_TRUE(Obj("Canvas/Hud/GloveTimer").activeSelf());
    EXPECT_TRUE(Obj("Canvas/AnnounceGoldenGlove").activeSelf());
    EXPECT_EQ(Cursor("LeftGlove"), "gloves/left_golden");
    EXPECT_EQ(Cursor("RightGlove"), "gloves/right_golden");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    for (int second = 1; second <= 10; ++second) {
        SCOPED_TRACE("second " + std::to_string(second));
        // One frame short of the full second the indicator still shows the previous value, so it
        // moves in whole-second steps: in second 3 it stays at 0.8 for 63 frames and drops to 0.7
        // on the 64th.
        Step(kFramesPerSecond - 1);
        EXPECT_TRUE(glove->IsEnabled);
        EXPECT_NEAR(Fill(), 1.0f - 0.1f * static_cast<float>(second - 1), 1e-6);
        Step();
        EXPECT_NEAR(Fill(), 1.0f - 0.1f * static_cast<float>(second), 1e-6);
    }
    EXPECT_FALSE(glove->IsEnabled);
    EXPECT_FALSE(Obj("Canvas/Hud/GloveTimer").activeSelf());
    EXPECT_EQ(Cursor("LeftGlove"), "gloves/left") << "the disable event puts the regular cursors back";
    EXPECT_EQ(Cursor("RightGlove"), "gloves/right");
}

// Half of 15 is 7.5, which no whole second hits. After 7 seconds 1 - 7 / 7.5 leaves about 0.067,
// and the glove ends on second 8, where the sum would be negative and the indicator reads exactly
// 0.
TEST_F(GoldenGloveTest, AnOddCountdownLastsTheWholeSecondsNotBelowItsHalfAndEndsOnAnEmptyIndicator) {
    StartOwnLevel();
    glove->countdownStart = 15;
    glove->EnablePowerUp();
    Step(7 * kFramesPerSecond);
    EXPECT_TRUE(glove->IsEnabled);
    EXPECT_NEAR(Fill(), 1.0f - 7.0f / 7.5f, 1e-6);
    Step(kFramesPerSecond);
    EXPECT_FALSE(glove->IsEnabled);
    EXPECT_EQ(Fill(), 0.0f) << "1 - 8 / 7.5 shows as empty";
}

TEST_F(GoldenGloveTest, SwitchingItOnAgainRestartsTheTimerFromFullWithoutTheAnnouncement) {
    StartOwnLevel();
    glove->countdownStart = 20;
    glove->EnablePowerUp();
    Step(3 * kFramesPerSecond);
    ASSERT_NEAR(Fill(), 0.7f, 1e-6);
    // The first announcement has to be gone by now, or the same check after the second switch-on
    // would prove nothing.
    ASSERT_FALSE(Obj("Canvas/AnnounceGoldenGlove").activeSelf());
    glove->EnablePowerUp();
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FALSE(Obj("Canvas/AnnounceGoldenGlove").activeSelf());
    // The first timer had 7 seconds left at the second switch-on. Being enabled one frame before
    // 10 seconds shows that it was dropped and not left to switch the glove off early.
    Step(10 * kFramesPerSecond - 1);
    EXPECT_TRUE(glove->IsEnabled) << "the first timer no longer runs";
    Step();
    EXPECT_FALSE(glove->IsEnabled);
}

TEST_F(GoldenGloveTest, ThePauseMenuStopsTheTimer) {
    LevelManager& lm = StartOwnLevel();
    glove->countdownStart = 20;
    glove->EnablePowerUp();
    Step(2 * kFramesPerSecond);
    lm.OnPause();
    // Twenty paused seconds are more than the 8 the glove has left, so a timer that ran on would
    // have ended it.
    Step(20 * kFramesPerSecond);
    EXPECT_TRUE(glove->IsEnabled);
    EXPECT_NEAR(Fill(), 0.8f, 1e-6);
    lm.OnResume();
    Step(8 * kFramesPerSecond);
    EXPECT_FALSE(glove->IsEnabled);
}

TEST_F(GoldenGloveTest, TheLevelStartSwitchesBothPowerUpsOffRaisingTheirDisableEvents) {
    LevelManager& lm = LoadPlayScene("2");
    auto* g = lm.powerUpManager->GetPowerUp<GoldenGlove>(PowerUpType::GoldenGlove);
    auto* d = lm.powerUpManager->GetPowerUp<Dynamite>(PowerUpType::Dynamite);
    int gloveOff = 0, dynamiteOff = 0;
    // The listeners go on between loading the scene and its first frame, because that frame raises
    // the disable events.
    g->disableAction.AddListener([&] { ++gloveOff; });
    d->disableAction.AddListener([&] { ++dynamiteOff; });
    Step();
    EXPECT_EQ(gloveOff, 1);
    EXPECT_EQ(dynamiteOff, 1);
    EXPECT_FALSE(g->IsEnabled);
    EXPECT_FALSE(d->IsEnabled);
    EXPECT_FALSE(Obj("Canvas/Hud/GloveTimer").activeSelf());
    EXPECT_FALSE(Obj("Canvas/DynamiteButton").activeSelf());
    EXPECT_EQ(Cursor("LeftGlove"), "gloves/left");
}

TEST_F(GoldenGloveTest, BothGlovesChangePictureWhetherShownOrHidden) {
    StartOwnLevel();
    auto withdrawnLeft = [&] {
        Touch(kSky);  // the left glove jabs and is withdrawn a tenth later
        Step(8);
        ASSERT_FALSE(Obj("LeftGlove").activeSelf());
    };
    withdrawnLeft();
    glove->countdownStart = 20;
    glove->EnablePowerUp();
    EXPECT_EQ(Cursor("LeftGlove"), "gloves/left_golden") << "a hidden glove turns golden too";
    EXPECT_EQ(Cursor("RightGlove"), "gloves/right_golden");
    withdrawnLeft();
    Step(10 * kFramesPerSecond);
    ASSERT_FALSE(glove->IsEnabled);
    EXPECT_EQ(Cursor("LeftGlove"), "gloves/left") << "a hidden glove gets its regular picture back";
    EXPECT_EQ(Cursor("RightGlove"), "gloves/right");
}

TEST_F(GoldenGloveTest, TheLevelEndSwitchesItOff) {
    LevelManager& lm = StartOwnLevel();
    glove->countdownStart = 20;
    glove->EnablePowerUp();
    Step();
    // Taking away more punches than the level has ends it inside this call; no frame is stepped
    // before the checks.
    lm.ExtraPuches(-100);
    ASSERT_TRUE(lm.LevelEnded());
    EXPECT_FALSE(glove->IsEnabled);
    EXPECT_EQ(Cursor("LeftGlove"), "gloves/left");
}

}  // namespace
}  // namespace thwackery::testing
