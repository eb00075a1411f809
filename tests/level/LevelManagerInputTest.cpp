// Tests of the level controller's punch handling: which touches are punches, what each costs and
// scores, the pause-button exception, and the glove cursors.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "level/Dynamite.h"
#include "level/GoldenGlove.h"
#include "level/PowerUpManager.h"
#include "platform/animation/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Simulated touches go through the real input path frame by frame, and the tests read back punches
// left, score, combo and glove state. Down, Move and Up place fingers, and the next Step lets the
// level react to them, so fingers placed before the same Step share a frame. Tests that aim at a
// mole first wait until all are up and then half a second more, and take the screen point from the
// hole itself. The combo thresholds are raised and feints switched off before a level starts, so a
// test that wants a power-up grants it or lowers its threshold first.
class LevelManagerInput : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        settings.goldenGloveCombo = 1000;  // no combo grants a power-up unless a test asks for it
        settings.dynamiteCombo = 1000;
        // A feinting mole would make it uncertain whether a tap finds it up, so feints are off for
        // every mole type.
        for (MoleTypeSprites& m : moles.moleSprites) m.canFeint = false;
    }
    // A level of the test's own with the fixture's settings: 20 seconds, three holes.
    LevelManager& StartOwnLevel() { return StartCustomLevel(Level(2, 20, 2, Only(MoleType::Dumb), HoleRows(3))); }
    // Two holes far apart, one on each half of the screen, whose moles stay up for 20 seconds.
    LevelManager& StartTwoHoles(MoleType kind = MoleType::Dumb) {
        // The order of the two positions matters: tests take HoleAndMoles()[0] as the left hole
        // and [1] as the right one, and expect the glove of the matching side.
        return StartCustomLevel(Level(3, 60, 20, Only(kind), {At(-1.6f, -0.6f), At(1.6f, -0.6f)}));
    }
    GameObject& Glove(bool right) { return Obj(right ? "RightGlove" : "LeftGlove"); }
    // Reads the animator's flag and not the glove's visibility, so it also answers for a glove
    // that is hidden. Each glove has a flag of its own name.
    bool Jabbing(bool right) {
        return Glove(right).GetComponent<platform::Animator>()->GetBool(right ? "rightPunch" : "leftPunch");
    }
    // The text is empty until a first hit, "Combo started" once a window is open or a miss has
    // restarted it, and "Combo hits: n" after counted hits. A restart and a fresh window read the
    // same, so tests check ComboCounter as well.
    std::string ComboText() { return Get<platform::Text>("Canvas/Hud/ComboText").text; }
    // The world point under a screen point on the lawn's plane z = 0.
    static Vec3 OnLawn(Vec2 screen) { return platform::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 3}); }
};

// The finger goes down once and is not lifted until the end, so just the first frame may cost a
// punch. The count is checked again after the release, which must be free too.
TEST_F(LevelManagerInput, ATouchThatStaysOnTheScreenIsOnePunch) {
    LevelManager& lm = StartOwnLevel();
    const int punches = lm.PunchesLeft();
    Down(1, kSky.x, kSky.y);
    Step();
    EXPECT_EQ(lm.PunchesLeft(), punches - 1);
    // Frames 0 to 4 leave the finger still. From i = 5 it is moved, first by 50 pixels and at the
    // end, with i = 9, by 90 pixels from where it went down.
    for (int i = 0; i < 10; ++i) {
        // Stationary frames, then moving ones: neither is a new punch.
        if (i >= 5) Move(1, kSky.x + 10.0f * static_cast<float>(i), kSky.y);
        Step();
    }
    EXPECT_EQ(lm.PunchesLeft(), punches - 1);
    Up(1, kSky.x, kSky.y);
    Step(2);
    EXPECT_EQ(lm.PunchesLeft(), punches - 1);
}

// Both fingers are placed before the one Step, so the level meets them in the same frame. Each
// plain mole is worth 1, which gives a score of 2 for two punches; handling just one touch per
// frame would leave one mole, one glove and one punch untouched.
TEST_F(LevelManagerInput, TwoFingersDownInOneFrameAreTwoPunchesEachWithItsGloveRayAndCost) {
    LevelManager& lm = StartTwoHoles();
    ASSERT_TRUE(WaitUntilAllUp(lm));
    StepSeconds(0.5);
    const int punches = lm.PunchesLeft();
    HoleAndMoleBehavior& left = *lm.HoleAndMoles()[0];
    HoleAndMoleBehavior& right = *lm.HoleAndMoles()[1];
    Vec2 a = ScreenPointOf(left), b = ScreenPointOf(right);
    Down(1, a.x, a.y);
    Down(2, b.x, b.y);
    Step();
    EXPECT_TRUE(left.hitted);
    EXPECT_TRUE(right.hitted);
    EXPECT_EQ(lm.Score(), 2);
    EXPECT_EQ(lm.PunchesLeft(), punches - 2);
    EXPECT_TRUE(Glove(false).activeSelf());
    EXPECT_TRUE(Glove(true).activeSelf());
    EXPECT_TRUE(Jabbing(false));
    EXPECT_TRUE(Jabbing(true));
}

// The finger on the button has to be the first one, because the pause check looks at the pointer
// position. The second finger is aimed at a risen mole, a sure hit in any other frame, so an
// unchanged score shows that the whole frame was dropped.
TEST_F(LevelManagerInput, ATouchOnThePauseButtonIsNoPunchAndBlocksTheOtherTouchesOfItsFrame) {
    LevelManager& lm = StartTwoHoles();
    ASSERT_TRUE(WaitUntilAllUp(lm));
    StepSeconds(0.5);
    ASSERT_TRUE(Obj("Canvas/PauseButton").activeSelf());
    const int punches = lm.PunchesLeft();
    // A punch moves its glove to the touched point, so unchanged positions show that neither touch
    // got as far as the gloves.
    const Vec3 leftAt = Glove(false).position(), rightAt = Glove(true).position();
    Vec2 pause = ScreenPointOf(Obj("Canvas/PauseButton"));
    Vec2 mole = ScreenPointOf(*lm.HoleAndMoles()[0]);
    Down(1, pause.x, pause.y);  // the first touch gives the pointer position
    Down(2, mole.x, mole.y);
    Step();
    EXPECT_EQ(lm.PunchesLeft(), punches);
    EXPECT_EQ(lm.Score(), 0);
    EXPECT_FALSE(lm.HoleAndMoles()[0]->hitted) << "no ray test was made";
    EXPECT_EQ(Glove(false).position(), leftAt);
    EXPECT_EQ(Glove(true).position(), rightAt);
    EXPECT_FALSE(Jabbing(false));
    EXPECT_FALSE(Jabbing(true));
    // Its release on the button opens the pause menu.
    Up(1, pause.x, pause.y);
    Up(2, mole.x, mole.y);
    Step();
    EXPECT_TRUE(lm.IsPaused());
    EXPECT_EQ(lm.PunchesLeft(), punches);
}

// A pause button drawn smaller than a fingertip: a tap beside its picture, inside its touch area, pauses and
// is no punch (the lawn under it would otherwise take it as a miss).
TEST_F(LevelManagerInput, ATapInThePauseButtonsTouchAreaBesideItsPictureIsNoPunch) {
    LevelManager& lm = StartOwnLevel();
    GameObject& button = Obj("Canvas/PauseButton");
    // With one canvas unit to a pixel, the picture reaches 40 from its centre and the tap lands 40
    // + 20 = 60 from it, still inside the touch area's half width of 132 / 2 = 66.
    button.rect.size = {80, 80};
    ASSERT_TRUE(button.activeSelf());
    const int punches = lm.PunchesLeft();
    const platform::Rect r = platform::Ui::ScreenRect(button);
    const Vec2 beside{r.x - 20, r.y + r.h / 2};  // 20 pixels left of the picture, within 132 about its centre
    // Makes sure the plain UI raycast does not find the button at this point, so that the wider
    // touch area alone can explain the pause. The empty check comes first because front() on an
    // empty list is undefined.
    ASSERT_TRUE(platform::Ui::RaycastAll(beside).empty() ||
                &platform::Ui::RaycastAll(beside).front()->gameObject() != &button);
    Down(1, beside.x, beside.y);
    Step();
    EXPECT_EQ(lm.PunchesLeft(), punches);
    Up(1, beside.x, beside.y);
    Step();
    EXPECT_TRUE(lm.IsPaused());
    EXPECT_EQ(lm.PunchesLeft(), punches);
}

// A touch has three outcomes: a hole is hit, nothing is hit, which is a miss, or something else is
// hit, as here. The last one spends no punch and leaves the combo alone, yet it still stops the
// ray, so the mole behind is not hit.
TEST_F(LevelManagerInput, AHitAreaWithoutTheHoleTagCostsNothingAndShieldsTheMoleBehindIt) {
    LevelManager& lm = StartTwoHoles();
    ASSERT_TRUE(WaitUntilAllUp(lm));
    StepSeconds(0.5);
    HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[1];
    // A board between the camera and the right mole.
    GameObject* board = world->CreateObject("Board");
    auto* box = board->AddComponent<platform::BoxCollider>();
    platform::Vec3 c, s;
    hole.mole->gameObject().GetComponent<platform::BoxCollider>()->WorldBox(c, s);
    box->size = {3, 3, 0};
    // Centred on the mole's box but at z = -1, in front of the lawn's plane z = 0, so the ray
    // meets the board first.
    board->SetLocalPosition({c.x, c.y, -1});
    Touch(ScreenPointOf(hole));
    Step();
    EXPECT_FALSE(hole.hitted);
    EXPECT_EQ(lm.Score(), 0);
    // The expected value is the level's full starting budget, worked out from its definition, so
    // it shows that no punch at all was spent.
    EXPECT_EQ(lm.PunchesLeft(), levels.levels[0].GetInitialPunches(moles));
    EXPECT_TRUE(Glove(true).activeSelf()) << "the glove shows before the ray test";
    EXPECT_EQ(ComboText(), "") << "the combo is left as it was";
}

// Two hits and a miss: the first hit opens the window with the counter at 0, the second raises it
// to 1, and the miss sets it back to 0. All three cost a punch, while the score keeps the 2 points
// already won.
TEST_F(LevelManagerInput, AMissCostsAPunchAndRestartsTheCombo) {
    LevelManager& lm = StartTwoHoles();
    ASSERT_TRUE(WaitUntilAllUp(lm));
    StepSeconds(0.5);
    const int punches = lm.PunchesLeft();
    Touch(ScreenPointOf(*lm.HoleAndMoles()[0]));  // opens the window
    Touch(ScreenPointOf(*lm.HoleAndMoles()[1]));  // counted
    ASSERT_EQ(lm.ComboCounter(), 1);
    ASSERT_EQ(ComboText(), "Combo hits: 1");
    Touch(kSky);
    EXPECT_EQ(lm.PunchesLeft(), punches - 3);
    EXPECT_EQ(lm.Score(), 2);
    EXPECT_EQ(lm.ComboCounter(), 0);
    EXPECT_EQ(ComboText(), "Combo started");
    EXPECT_TRUE(Glove(false).activeSelf());
}

// The second tap is worth 0, so the score stays at 1 while two punches are gone. The counter tells
// the cases apart: a scoring second hit would have raised it to 1.
TEST_F(LevelManagerInput, APunchOnAMoleAlreadyKnockedDownScoresZeroButCostsAPunch) {
    LevelManager& lm = StartTwoHoles();
    ASSERT_TRUE(WaitUntilAllUp(lm));
    StepSeconds(0.5);
    const int punches = lm.PunchesLeft();
    HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
    Vec2 p = ScreenPointOf(hole);
    Touch(p);
    ASSERT_TRUE(hole.hitted);
    Step(3);
    Touch(p);  // within 0.3 s the mole is still up, knocked down
    EXPECT_EQ(lm.Score(), 1);
    EXPECT_EQ(lm.PunchesLeft(), punches - 2);
    EXPECT_EQ(ComboText(), "Combo started") << "a hit worth 0 inside the window neither counts nor breaks";
    EXPECT_EQ(lm.ComboCounter(), 0);
}

// The score starts at 0, so taking a point away has to stop at 0 and not give -1. Unlike a plain
// mole, this one is not marked as hitted by the punch.
TEST_F(LevelManagerInput, APrussianPunchTakesAPointNeverBelowZeroAndSpendsAPunch) {
    LevelManager& lm = StartTwoHoles(MoleType::Prussian);
    ASSERT_TRUE(WaitUntilAllUp(lm));
    StepSeconds(0.5);
    const int punches = lm.PunchesLeft();
    Touch(ScreenPointOf(*lm.HoleAndMoles()[0]));
    EXPECT_EQ(lm.Score(), 0);
    EXPECT_EQ(lm.PunchesLeft(), punches - 1);
    EXPECT_TRUE(Get<platform::Image>("Canvas/Damage").enabled()) << "the damage flash runs";
    EXPECT_FALSE(lm.HoleAndMoles()[0]->hitted);
}

// Unlike the pause button, this button does not keep a touch from being a punch. The finger is
// never lifted here, so what is checked is the cost of the touch going down and not the effect of
// a click.
TEST_F(LevelManagerInput, ATouchOnTheOfferedDynamiteButtonIsAMiss) {
    LevelManager& lm = StartTwoHoles();
    ASSERT_TRUE(WaitUntilAllUp(lm));
    StepSeconds(0.5);
    Touch(ScreenPointOf(*lm.HoleAndMoles()[0]));
    Touch(ScreenPointOf(*lm.HoleAndMoles()[1]));
    ASSERT_EQ(lm.ComboCounter(), 1);
    // Enabled directly because the fixture's dynamiteCombo of 1000 is out of reach. The Step after
    // it gives the button a frame to appear before its position is read.
    lm.powerUpManager->GetPowerUp(PowerUpType::Dynamite)->EnablePowerUp();
    Step();
    GameObject& button = Obj("Canvas/DynamiteButton");
    ASSERT_TRUE(button.activeInHierarchy());
    const int punches = lm.PunchesLeft();
    Vec2 p = ScreenPointOf(button);
    Down(9, p.x, p.y);
    Step();
    EXPECT_EQ(lm.PunchesLeft(), punches - 1);
    EXPECT_EQ(lm.ComboCounter(), 0);
    EXPECT_EQ(ComboText(), "Combo started");
    EXPECT_TRUE(Glove(true).activeSelf());
}

TEST_F(LevelManagerInput, TheLastPunchOnAHitThatReachesTheOneStarTargetWinsTheLevel) {
    // countdown 10, maxSpawnRate 5, four holes: T3 = 4, T1 = 2 and a budget of 4 punches.
    difficulty.minSpawnRate = 1;
    // The spawn rates feed the star targets and the punch budget, so they must be set before the
    // level starts. Two misses leave 4 - 2 = 2 punches, and both must hit to reach the one-star
    // target of 2, so the winning hit is also the last punch.
    difficulty.maxSpawnRate = 5;
    LevelManager& lm = StartCustomLevel(Level(8, 10, 8, Only(MoleType::Dumb), HoleRows(4)));
    ASSERT_EQ(lm.PunchesLeft(), 4);
    Touch(kSky);
    Touch(kSky);
    ASSERT_TRUE(PunchUntilScore(lm, 2, 8));
    EXPECT_EQ(lm.PunchesLeft(), 0);
    EXPECT_TRUE(lm.LevelEnded());
    EXPECT_TRUE(lm.LevelWon());
    EXPECT_EQ(analytics->OfKind("level_complete").size(), 1u);
}

// The loop over the frame's touches does not stop when the level ends. Both hits score, 1 + 1 = 2,
// but the second must not take the punch count from 0 to -1.
TEST_F(LevelManagerInput, TouchesAfterTheOneThatEndsTheLevelStillScoreButCostNothing) {
    LevelManager& lm = StartTwoHoles();
    ASSERT_TRUE(WaitUntilAllUp(lm));
    StepSeconds(0.5);
    lm.ExtraPuches(2 - lm.PunchesLeft() - 1);  // two left
    Touch(kSky);
    ASSERT_EQ(lm.PunchesLeft(), 1);
    // Two fingers: the first spends the last punch and ends the level; the second is still a hit.
    Vec2 a = ScreenPointOf(*lm.HoleAndMoles()[0]), b = ScreenPointOf(*lm.HoleAndMoles()[1]);
    Down(1, a.x, a.y);
    Down(2, b.x, b.y);
    Step();
    EXPECT_TRUE(lm.LevelEnded());
    EXPECT_TRUE(lm.HoleAndMoles()[1]->hitted);
    EXPECT_EQ(lm.Score(), 2);
    EXPECT_EQ(lm.PunchesLeft(), 0);
}

TEST_F(LevelManagerInput, TheLastPunchCountsForTheComboBeforeItEndsTheLevel) {
    // With goldenGloveCombo 0 the hit grants the glove; the end of the level, which comes after, switches it off.
    settings.goldenGloveCombo = 0;
    LevelManager& lm = StartTwoHoles();
    ASSERT_TRUE(WaitUntilAllUp(lm));
    StepSeconds(0.5);
    lm.ExtraPuches(2 - lm.PunchesLeft() - 1);
    Touch(kSky);
    ASSERT_EQ(lm.PunchesLeft(), 1);
    Touch(ScreenPointOf(*lm.HoleAndMoles()[0]));
    ASSERT_TRUE(lm.LevelEnded());
    EXPECT_FALSE(lm.powerUpManager->IsEnabled(PowerUpType::GoldenGlove));
    // The glove is off again by the time the test can look, so the order of the analytics events
    // is the evidence that it was granted before the level failed. Custom events are listed by
    // name and the others by kind.
    std::vector<std::string> order;
    for (const auto& s : analytics->sent)
        if (s.name == "Combo-GoldenGlove" || s.kind == "level_fail") order.push_back(s.kind == "custom" ? s.name : s.kind);
    EXPECT_EQ(order, (std::vector<std::string>{"Combo-GoldenGlove", "level_fail"}));
}

// Level 26's left column: a back-row hole and the front-row hole below it, whose risen mole's cap covers the
// bottom of the back mole's picture, part of it masked below the back hole's rim.
TEST_F(LevelManagerInput, ATapGoesToTheMoleDrawnThereAndNeverToAPartHiddenBelowARim) {
    enum class Expect { Front, Back, Miss };
    struct Case {
        const char* name;
        bool frontHole;  // whether the front hole is on the lawn
        bool belowRim;   // the tap is below the back hole's rim (else just above it)
        Expect expect;
    };
    const Case cases[] = {
        {"on the front mole's cap, below the back hole's rim", true, true, Expect::Front},
        {"on the front mole's cap, over the back mole's body", true, false, Expect::Front},
        {"on the back mole's masked part, no front mole", false, true, Expect::Miss},
        {"on the back mole just above its rim, no front mole", false, false, Expect::Back},
    };
    const auto& shipped = content->Asset<LevelSettings>("LevelSettings")->levels;
    auto level26 = std::find_if(shipped.begin(), shipped.end(), [](const LevelDefinition& l) { return l.level == 26; });
    ASSERT_NE(level26, shipped.end());
    // Compares coordinates exactly, so the arguments must be the very values of the shipped level.
    // It throws because a gtest ASSERT cannot be used in a function that returns a value, and it
    // returns copies, which the Reset in the loop below cannot touch.
    auto holeAt = [&](float x, float y) {
        for (const LevelObjectPosition& p : level26->levelObjectPositions)
            if (p.type == LevelObjectType::HoleAndMole && p.position.x == x && p.position.y == y) return p;
        throw std::runtime_error("level 26 has no hole there");
    };
    const LevelObjectPosition back = holeAt(-2.2f, -0.85f), front = holeAt(-2.2f, -1.75f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        std::vector<LevelObjectPosition> layout{back};
        if (c.frontHole) layout.push_back(front);  // later in the layout: drawn over the back hole
        LevelManager& lm = StartCustomLevel(Level(26, 60, 20, Only(MoleType::Dumb), layout));
        ASSERT_TRUE(WaitUntilAllUp(lm));
        StepSeconds(0.5);
        HoleAndMoleBehavior& backHole = *lm.HoleAndMoles()[0];
        const platform::Rect rim = backHole.gameObject().GetComponentInChildren<platform::SpriteMask>()->WorldRect();
        // The tap is 0.03 world units to either side of the lower edge of the back hole's mask,
        // close enough for the back mole's box to span both points.
        const float y = rim.y + (c.belowRim ? -0.03f : 0.03f);
        const float x = back.position.x;
        Vec3 centre, size;
        backHole.mole->gameObject().GetComponent<platform::BoxCollider>()->WorldBox(centre, size);
        // Without this check the masked case could pass for the wrong reason, with a tap that
        // simply lies beneath the mole's box.
        ASSERT_LT(centre.y - size.y * 0.5f, y) << "the back mole's picture reaches below the tap";
        if (c.frontHole) {
            lm.HoleAndMoles()[1]->mole->gameObject().GetComponent<platform::BoxCollider>()->WorldBox(centre, size);
            ASSERT_GT(centre.y + size.y * 0.5f, y) << "the front mole's picture reaches above the tap";
        }
        const int punches = lm.PunchesLeft();
        Touch(ScreenPointOf(Vec3{x, y, 0}));
        EXPECT_EQ(backHole.hitted, c.expect == Expect::Back);
        if (c.frontHole) {
            EXPECT_EQ(lm.HoleAndMoles()[1]->hitted, c.expect == Expect::Front);
        }
        // A miss differs from a hit in the score alone; in all four cases the tap costs one punch.
        EXPECT_EQ(lm.Score(), c.expect == Expect::Miss ? 0 : 1);
        EXPECT_EQ(lm.PunchesLeft(), punches - 1);
    }
}

// OnResume itself does not show the button; the next frame of play does. Between the two calls the
// five paused frames prove that frames alone do not bring it back.
TEST_F(LevelManagerInput, ThePauseButtonHiddenByResumeIsShownAgainOnTheNextFrameOfPlay) {
    LevelManager& lm = StartOwnLevel();
    platform::GameObject& button = Obj("Canvas/PauseButton");
    lm.OnPause();
    EXPECT_FALSE(button.activeSelf());
    Step(5);
    EXPECT_FALSE(button.activeSelf()) << "not while paused";
    lm.OnResume();
    EXPECT_FALSE(button.activeSelf());
    Step();
    EXPECT_TRUE(button.activeSelf());
}

TEST_F(LevelManagerInput, GloveShowsOnTheTouchedSideHalfItsWidthOutwardAndIsWithdrawnAfterATenth) {
    struct Case {
        Vec2 screen;
        bool right;
    };
    // The last two cases pin the border between the halves: x = 960 belongs to the right glove and
    // 959 to the left.
    const Case cases[] = {{{100, 1040}, false}, {{1500, 1040}, true}, {{960, 1040}, true}, {{959, 700}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("touch at " + std::to_string(c.screen.x));
        Reset();
        StartOwnLevel();
        const Vec3 otherAt = Glove(!c.right).position();
        GameObject& glove = Glove(c.right);
        // Its width at rest, before the jab animation scales it.
        const float width = glove.GetComponent<platform::SpriteRenderer>()->WorldBounds().w;
        ASSERT_GT(width, 0);
        Touch(c.screen);
        const Vec3 lawn = OnLawn(c.screen);
        EXPECT_TRUE(glove.activeSelf());
        EXPECT_TRUE(Jabbing(c.right));
        // The glove's centre lies half its width outward from the touched point, so its inner edge
        // meets that point: to the right for the right glove, to the left for the left one.
        EXPECT_NEAR(glove.position().x, lawn.x + (c.right ? 0.5f : -0.5f) * width, 1e-4);
        EXPECT_NEAR(glove.position().y, lawn.y, 1e-4);
        EXPECT_EQ(glove.position().z, 0.0f);
        EXPECT_EQ(Glove(!c.right).position(), otherAt);
        Step(6);
        EXPECT_TRUE(glove.activeSelf());
        Step();  // the first frame 0.1 s after the punch
        EXPECT_FALSE(glove.activeSelf());
        EXPECT_FALSE(Jabbing(c.right));
    }
}

// The second punch comes at frame 3. Counted from the first punch the glove goes at frame 7, which
// is Step(3) and one more; had the second punch restarted the wait, it would still be showing
// then.
TEST_F(LevelManagerInput, AGloveUsedTwiceWithinATenthIsWithdrawnATenthAfterTheFirstPunch) {
    StartOwnLevel();
    Touch(kSky);
    Step(2);
    Touch(kSky);  // three frames after the first
    GameObject& glove = Glove(false);
    Step(3);
    EXPECT_TRUE(glove.activeSelf());
    Step();
    EXPECT_FALSE(glove.activeSelf()) << "the first punch's withdrawal is not cancelled";
}

// The withdrawal has two jobs, hiding the glove and clearing the jab flag, and the second must not
// depend on the glove still being visible.
TEST_F(LevelManagerInput, AWithdrawalThatFindsTheGloveHiddenStillEndsItsJab) {
    StartOwnLevel();
    Touch(kSky);
    ASSERT_TRUE(Jabbing(false));
    Glove(false).SetActive(false);  // hidden by someone else before its withdrawal
    Step(7);
    EXPECT_FALSE(Glove(false).activeSelf());
    EXPECT_FALSE(Jabbing(false)) << "the next punch must start a new jab";
}

TEST_F(LevelManagerInput, ForeverGoldenGloveSwitchesTheGloveOnInEveryFrameOfPlayInWhichItIsOff) {
    settings.foreverGoldenGlove = true;
    LevelManager& lm = StartOwnLevel();
    auto* glove = lm.powerUpManager->GetPowerUp<GoldenGlove>(PowerUpType::GoldenGlove);
    ASSERT_NE(glove, nullptr);
    EXPECT_TRUE(glove->IsEnabled);
    EXPECT_EQ(glove->countdownStart, 20);
    EXPECT_EQ(SpriteId(Glove(false).GetComponent<platform::SpriteRenderer>()->sprite), "gloves/left_golden");
    EXPECT_EQ(SpriteId(Glove(true).GetComponent<platform::SpriteRenderer>()->sprite), "gloves/right_golden");
    // Switching off takes effect at once, but switching on again needs a frame of play, so the
    // state between the two can be checked before the Step.
    glove->DisablePowerUp();
    EXPECT_FALSE(glove->IsEnabled);
    Step();
    EXPECT_TRUE(glove->IsEnabled);
    // Not while paused.
    lm.OnPause();
    glove->DisablePowerUp();
    Step(3);
    EXPECT_FALSE(glove->IsEnabled);
    lm.OnResume();
    Step();
    EXPECT_TRUE(glove->IsEnabled);
}

TEST_F(LevelManagerInput, ForeverGoldenGloveWaitsForPlayInTheTutorialState) {
    settings.foreverGoldenGlove = true;
    // The level gets a pointer to this local object, so it must outlive the level's use of it. The
    // balloon is made for level 2, the number of the level started below; for another number the
    // level would not be held.
    const TutorialsObject balloons = BalloonsFor({2});
    LevelManager& lm = StartCustomLevel(Level(2, 20, 2, Only(MoleType::Dumb), HoleRows(3)),
                                        [&](LevelManager& l) { l.tutorials = &balloons; });
    ASSERT_FALSE(lm.InLevel()) << "the balloon holds the level";
    Step(3);
    auto* glove = lm.powerUpManager->GetPowerUp<GoldenGlove>(PowerUpType::GoldenGlove);
    EXPECT_FALSE(glove->IsEnabled);
    // Leaves the tutorial state by hand. The Step after it is the first frame of play, and that
    // frame switches the glove on.
    lm.ActivateLevel();
    Step();
    EXPECT_TRUE(glove->IsEnabled);
}

}  // namespace
}  // namespace thwackery::testing
