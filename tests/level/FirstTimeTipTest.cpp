// Tests of the first-time help on the shipped play scene, in levels of the tests' own: the first level's line
// about its budgets and targets, and the golden glove and dynamite tips, shown once per device and remembered
// in the preferences.
#include "level/FirstTimeTip.h"

#include <string>

#include "level/Dynamite.h"
#include "level/FirstLevelHints.h"
#include "level/GoldenGlove.h"
#include "level/PowerUpManager.h"
#include "platform/services/Preferences.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

using FirstTimeTipTest = PlayFixture;

TEST_F(FirstTimeTipTest, TheFirstLevelExplainsItsBudgetsAndTargetsWithItsOwnNumbers) {
    // Balloons for the first level and a later one.
    const TutorialsObject balloons = BalloonsFor({1, 4});
    auto withBalloons = [&](LevelManager& m) { m.tutorials = &balloons; };
    LevelManager& lm = StartCustomLevel(Level(1, 13, 2, Only(MoleType::Dumb), HoleRows(4)), withBalloons);
    Step();
    const LevelDefinition& one = *lm.CurrentLevelDefinition();
    ASSERT_TRUE(Obj("Canvas/TutorialPanel").activeSelf()) << "level 1 opens with its balloon";
    ASSERT_TRUE(Obj("Canvas/TutorialPanel/Hints").activeSelf());
    EXPECT_EQ(Get<platform::Text>("Canvas/TutorialPanel/Hints").text,
              std::to_string(one.countdownStart) + " seconds and " + std::to_string(lm.PunchesLeft()) +
                  " punches: every tap costs a punch, hit or miss.\nStars at " + std::to_string(one.GetTargetScore()) + ", " +
                  std::to_string(one.GetTargetScore2()) + " and " + std::to_string(one.GetTargetScore3()) + " points!");
    EXPECT_EQ(Get<platform::Text>("Canvas/TutorialPanel/Ribbon/Text").text, "NEW MOLE!") << "beside the balloon, not instead";

    Reset();
    StartCustomLevel(Level(4, 13, 2, Only(MoleType::Dumb), HoleRows(4)), withBalloons);  // another with a balloon
    Step();
    ASSERT_TRUE(Obj("Canvas/TutorialPanel").activeSelf());
    EXPECT_FALSE(Obj("Canvas/TutorialPanel/Hints").activeSelf());
}

// The two power-up tips: the preference that remembers each, the tip, the object that shows it, and which
// power-up it explains.
struct TipCase {
    const char* key;
    const char* tip;
    const char* owner;
    bool glove;
};
constexpr TipCase kTips[] = {
    {"goldenGloveTipShown", "Canvas/GoldenGloveTip", "FirstTimeTips/GoldenGlove", true},
    {"dynamiteTipShown", "Canvas/DynamiteTip", "FirstTimeTips/Dynamite", false},
};

TEST_F(FirstTimeTipTest, EachPowerUpTipShowsTheFirstTimeOnlyForItsSeconds) {
    for (const TipCase& c : kTips) {
        SCOPED_TRACE(c.key);
        Reset();
        platform::Preferences::DeleteKey(c.key);
        for (int round = 0; round < 2; ++round) {
            LevelManager& lm = StartPlainLevel();  // round 1: the next level on the same device
            Step(3);
            EXPECT_FALSE(Obj(c.tip).activeSelf()) << "nothing before the power-up";
            if (c.glove) {
                auto* glove = lm.powerUpManager->GetPowerUp<GoldenGlove>(PowerUpType::GoldenGlove);
                glove->countdownStart = 20;  // as the level controller's combo hands it over
                glove->EnablePowerUp();
            } else
                lm.powerUpManager->GetPowerUp<Dynamite>(PowerUpType::Dynamite)->EnablePowerUp();
            const FirstTimeTip& tip = Get<FirstTimeTip>(c.owner);
            Step(2);
            EXPECT_EQ(platform::Preferences::GetInt(c.key, 0), 1);
            StepSeconds(tip.delay);
            EXPECT_EQ(Obj(c.tip).activeSelf(), round == 0) << "round " << round;
            if (round == 0) {
                EXPECT_TRUE(log.contains(std::string("First-time tip: ") + c.key));
                StepSeconds(tip.seconds + 0.05);
                EXPECT_FALSE(Obj(c.tip).activeSelf()) << "gone after its seconds";
            }
        }
        platform::Preferences::DeleteKey(c.key);
    }
}

TEST_F(FirstTimeTipTest, ATipLeavesWithItsSubject) {
    // The dynamite tip goes when the player presses the button it explains; the glove tip when a short glove
    // (half of a 4-second countdown) runs out while the tip still has seconds to go.
    for (const TipCase& c : kTips) {
        SCOPED_TRACE(c.key);
        Reset();
        platform::Preferences::DeleteKey(c.key);
        LevelManager& lm = StartPlainLevel();
        Step(3);
        GoldenGlove* glove = lm.powerUpManager->GetPowerUp<GoldenGlove>(PowerUpType::GoldenGlove);
        if (c.glove) {
            glove->countdownStart = 4;
            glove->EnablePowerUp();
        } else
            lm.powerUpManager->GetPowerUp<Dynamite>(PowerUpType::Dynamite)->EnablePowerUp();
        const FirstTimeTip& tip = Get<FirstTimeTip>(c.owner);
        Step(2);
        StepSeconds(tip.delay);
        ASSERT_TRUE(Obj(c.tip).activeSelf());
        if (c.glove) {
            ASSERT_TRUE(StepUntil([&] { return !Obj("Canvas/Hud/GloveTimer").activeSelf(); }, 2.0));
        } else {
            Touch(ScreenPointOf(Obj("Canvas/DynamiteButton")));
            Step();  // the button clicks on release
            ASSERT_FALSE(Obj("Canvas/DynamiteButton").activeSelf()) << "the press used the dynamite";
        }
        Step();
        EXPECT_FALSE(Obj(c.tip).activeSelf()) << "the tip left with its subject";
        platform::Preferences::DeleteKey(c.key);
    }
}

TEST_F(FirstTimeTipTest, ANewerTipOrAnnouncementReplacesTheOneShowingInTheSamePlace) {
    // The dynamite comes while the glove tip shows: its announcement takes the place at once, then its own tip
    // shows alone. The other way round, the glove's announcement ends the dynamite tip.
    struct Case {
        const char* name;
        bool gloveFirst;
        const char* older;
        const char* newer;
        const char* announcement;
    } cases[] = {
        {"the dynamite over the glove tip", true, "Canvas/GoldenGloveTip", "Canvas/DynamiteTip", "Canvas/AnnounceDynamite"},
        {"the glove over the dynamite tip", false, "Canvas/DynamiteTip", "Canvas/GoldenGloveTip", "Canvas/AnnounceGoldenGlove"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        for (const TipCase& t : kTips) platform::Preferences::DeleteKey(t.key);
        LevelManager& lm = StartLevel(2);
        Step(3);
        GoldenGlove* glove = lm.powerUpManager->GetPowerUp<GoldenGlove>(PowerUpType::GoldenGlove);
        glove->countdownStart = 20;
        Dynamite* dynamite = lm.powerUpManager->GetPowerUp<Dynamite>(PowerUpType::Dynamite);
        auto enable = [&](bool gloveNow) { gloveNow ? glove->EnablePowerUp() : dynamite->EnablePowerUp(); };
        const float delay = Get<FirstTimeTip>("FirstTimeTips/GoldenGlove").delay;
        enable(c.gloveFirst);
        Step(2);
        StepSeconds(delay);
        ASSERT_TRUE(Obj(c.older).activeSelf());
        enable(!c.gloveFirst);
        Step(2);
        ASSERT_TRUE(Obj(c.announcement).activeInHierarchy());
        EXPECT_FALSE(Obj(c.older).activeSelf()) << "the older tip gave way to the announcement";
        StepSeconds(Get<FirstTimeTip>(c.gloveFirst ? "FirstTimeTips/Dynamite" : "FirstTimeTips/GoldenGlove").delay);
        EXPECT_TRUE(Obj(c.newer).activeSelf());
        EXPECT_FALSE(Obj(c.older).activeSelf()) << "only one tip in the band";
        for (const TipCase& t : kTips) platform::Preferences::DeleteKey(t.key);
    }
}

}  // namespace
}  // namespace thwackery::testing
