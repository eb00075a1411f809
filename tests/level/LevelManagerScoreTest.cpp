// Tests of the level controller's score, star bar, combos, robberies and damage flash.
#include <string>
#include <vector>

#include "level/Dynamite.h"
#include "level/GoldenGlove.h"
#include "level/PowerUpManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

using platform::Image;

// The tests set scores and combos up by real punches and then read the star sprites, the fill, the
// combo text and the events sent. Power-ups and feints are off by default, which makes a hit on a
// raised Dumb mole worth exactly 1. Tests that need either switch it on before they start their
// level.
class LevelManagerScore : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        settings.goldenGloveCombo = 1000;
        settings.dynamiteCombo = 1000;
        settings.showComboLevel = true;
        for (MoleTypeSprites& m : moles.moleSprites) m.canFeint = false;
        difficulty.minSpawnRate = 1;
        // The targets depend on this rate. With a countdown of 60 and six holes, (60 - 4) / 4 * 6
        // gives the three-star target of 84 used below.
        difficulty.maxSpawnRate = 4;
        difficulty.feintProbability = 0;
    }
    Image& Star(int n) { return Get<Image>("Canvas/Hud/StarBar/Star" + std::to_string(n)); }
    std::string StarSprite(int n) { return SpriteId(Star(n).sprite); }
    std::vector<std::string> StarSprites() { return {StarSprite(1), StarSprite(2), StarSprite(3)}; }
    // The fill is the score as a share of the three-star target, so 21 of 84 reads 0.25.
    float Fill() { return Get<Image>("Canvas/Hud/StarBar/Fill").fillAmount(); }
    platform::Text& ComboText() { return Get<platform::Text>("Canvas/Hud/ComboText"); }
    std::size_t Sent(const std::string& custom) {
        std::size_t n = 0;
        // The comparison yields 0 or 1, which is added to the count.
        for (const auto& s : analytics->OfKind("custom")) n += s.name == custom;
        return n;
    }
    // Holes that stay up for half a minute, so every hole can be punched once at a chosen moment.
    LevelManager& StartLongStay(int holes) {
        // A mole scores once and is worth 0 while knocked down, so a test needs at least as many
        // holes as the scoring hits it plans.
        return StartCustomLevel(Level(3, 60, 30, Only(MoleType::Dumb), HoleRows(holes)));
    }
    // Steps so that the next touch lands in frame `frame`.
    void StepToFrame(uint64_t frame) {
        while (platform::Time::frameCount() + 1 < frame) Step();
    }

    static constexpr const char* kEmpty = "ui/star_empty";
    static constexpr const char* kFilled = "ui/star_filled";
};

TEST_F(LevelManagerScore, StarBarOfThreeStarTarget84FillsEachStarAtItsTarget) {
    // countdown 60, maxSpawnRate 4, six holes: T1 = 42, T2 = 63, T3 = 84. The stars take the first
    // star's height and row whatever the scene gave the other two.
    LevelManager& lm = StartCustomLevel(Level(3, 60, 1, Only(MoleType::Dumb), HoleRows(6)), [&](LevelManager&) {
        // Stars 2 and 3 are moved up by 30 and made 10 high before the level starts, so the checks
        // on row and height fail unless the controller really overwrites them.
        for (int n : {2, 3}) {
            Star(n).gameObject().rect.anchoredPosition.y += 30;
            Star(n).gameObject().rect.size.y = 10;
        }
    });
    ASSERT_EQ(lm.CurrentLevelDefinition()->GetTargetScore3(), 84);
    lm.ExtraPuches(100);  // room for the punches that land on a mole just going down
    // Eighty-four hits take longer than 60 seconds may allow, so the clock is extended to keep the
    // level from ending before the last target.
    lm.ExtraTime(100);
    const float y = Star(1).gameObject().rect.anchoredPosition.y;
    const float height = Star(1).gameObject().rect.size.y;
    // These positions fit a bar 340 wide measured from its middle: (42 / 84 - 0.5) * 340 = 0, (63
    // / 84 - 0.5) * 340 = 85 and (84 / 84 - 0.5) * 340 = 170.
    const float xs[] = {0, 85, 170};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("star " + std::to_string(n));
        EXPECT_NEAR(Star(n).gameObject().rect.anchoredPosition.x, xs[n - 1], 1e-3);
        EXPECT_EQ(Star(n).gameObject().rect.anchoredPosition.y, y);
        EXPECT_EQ(Star(n).gameObject().rect.size.y, height);
    }
    EXPECT_FALSE(Get<Image>("Canvas/Hud/StarBar/FilledStar").enabled());
    using V = std::vector<std::string>;
    EXPECT_EQ(StarSprites(), (V{kEmpty, kEmpty, kEmpty}));

    ASSERT_TRUE(PunchUntilScore(lm, 21));
    EXPECT_FLOAT_EQ(Fill(), 0.25f);
    // Each target is tried one point below and then exactly at it, so a comparison that is off by
    // one fails on one side or the other.
    ASSERT_TRUE(PunchUntilScore(lm, 41));
    EXPECT_EQ(StarSprites(), (V{kEmpty, kEmpty, kEmpty}));
    ASSERT_TRUE(PunchUntilScore(lm, 42));
    EXPECT_EQ(StarSprites(), (V{kFilled, kEmpty, kEmpty}));
    EXPECT_FLOAT_EQ(Fill(), 0.5f);

    // A theft from 42 to 41 empties the first star again; the next point fills it.
    lm.Robbed(1);
    // The stars follow the current score and not the best one reached, so a star already earned
    // can be lost again.
    EXPECT_EQ(lm.Score(), 41);
    EXPECT_EQ(StarSprites(), (V{kEmpty, kEmpty, kEmpty}));
    ASSERT_TRUE(PunchUntilScore(lm, 42));
    EXPECT_EQ(StarSprites(), (V{kFilled, kEmpty, kEmpty}));

    ASSERT_TRUE(PunchUntilScore(lm, 62));
    EXPECT_EQ(StarSprites(), (V{kFilled, kEmpty, kEmpty}));
    ASSERT_TRUE(PunchUntilScore(lm, 63));
    EXPECT_EQ(StarSprites(), (V{kFilled, kFilled, kEmpty}));
    ASSERT_TRUE(PunchUntilScore(lm, 83));
    // At 83 the level must still be running. With the extra punches and time added above, the end
    // that follows at 84 comes from the score alone.
    EXPECT_FALSE(lm.LevelEnded());
    ASSERT_TRUE(PunchUntilScore(lm, 84));
    EXPECT_EQ(StarSprites(), (V{kFilled, kFilled, kFilled}));
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_TRUE(lm.LevelEnded());
}

TEST_F(LevelManagerScore, NegativePointsNeverTakeTheScoreBelowZeroAndFlashTheDamageImage) {
    // Dumb moles come up fully; every Prussian feints, so its punch costs 2.
    difficulty.feintProbability = 99;
    // This undoes part of SetUp: feints are allowed again for Prussians alone, so Dumb moles still
    // give a steady 1 point.
    for (MoleTypeSprites& m : moles.moleSprites) m.canFeint = m.moleType == MoleType::Prussian;
    LevelManager& lm = StartCustomLevel(
        Level(3, 60, 5, {{MoleType::Dumb, 50}, {MoleType::Prussian, 50}}, {At(-2, 0.6f), At(0, 0.6f), At(2, 0.6f)}));
    // Returns the first hole whose Prussian is peeking at this moment, or null if there is none.
    // An empty hole has no mole definition, so that pointer is tested before it is read.
    auto feinting = [&]() -> HoleAndMoleBehavior* {
        for (HoleAndMoleBehavior* h : lm.HoleAndMoles())
            if (h->currentMoleDefinition && h->currentMoleDefinition->moleType == MoleType::Prussian && h->isFeint &&
                h->mole->gameObject().GetComponent<platform::Animator>()->GetBool("goesLittleUp"))
                return h;
        return nullptr;
    };
    // A feinting Prussian at a score of 0.
    ASSERT_TRUE(StepUntil([&] { return feinting() != nullptr; }, 30));
    Step(14);  // its peek is out of the hole
    // The peek is looked for again because it may have ended during the 14 frames, about 0.22 s,
    // and the next line dereferences the result.
    ASSERT_NE(feinting(), nullptr);
    Touch(ScreenPointOf(*feinting()));
    EXPECT_EQ(lm.Score(), 0);
    using V = std::vector<std::string>;
    EXPECT_EQ(StarSprites(), (V{kEmpty, kEmpty, kEmpty}));
    EXPECT_TRUE(Get<Image>("Canvas/Damage").enabled());

    // The flash: three times on for a tenth and off for a tenth, then off.
    int flashes = 0;
    // The punch has already turned the image on, so the first flash is not counted as a change
    // from off to on. That is why the loop finds 2 flashes and not 3.
    bool was = true;
    // Three flashes of 0.2 s each take 0.6 s, so one second covers them and leaves time to see the
    // image stay off.
    for (int i = 0; i < kFramesPerSecond; ++i) {
        Step();
        bool on = Get<Image>("Canvas/Damage").enabled();
        flashes += on && !was;
        was = on;
    }
    EXPECT_EQ(flashes, 2) << "two more flashes after the first";
    EXPECT_FALSE(was);

    // Score 1, then a feinting Prussian's -2 leaves 0.
    ASSERT_TRUE(PunchUntilScore(lm, 1, 30));
    ASSERT_TRUE(StepUntil([&] { return feinting() != nullptr; }, 30));
    Step(14);
    ASSERT_NE(feinting(), nullptr);
    const int punches = lm.PunchesLeft();
    Touch(ScreenPointOf(*feinting()));
    // 1 - 2 would be -1 and stops at 0. The double penalty applies to points only: the punch still
    // costs one, as the next check shows.
    EXPECT_EQ(lm.Score(), 0);
    EXPECT_EQ(lm.PunchesLeft(), punches - 1);
}

// Hits and misses at given game times within one level; after each, the combo counter and text.
struct ComboEvent {
    double at;  // seconds after the first event
    bool hit;   // false: a miss
    // The expected value right after this event. An event that opens a new window, whether a late
    // hit or a miss, leaves 0.
    int counter;
};

TEST_F(LevelManagerScore, ComboWindowRunsComboTimeSecondsFromItsStart) {
    settings.comboTime = 5;
    struct Case {
        const char* name;
        std::vector<ComboEvent> events;
        std::string lastText;
    };
    // The end of the window belongs to it: from a start at 0, a hit at 5 still counts and one at 6
    // opens a new window. In the third case the miss at 2 moves the end to 7, so the hit at 7
    // counts and the one at 7.5 starts over.
    const Case cases[] = {
        {"hits at 0..4 and 6",
         {{0, true, 0}, {1, true, 1}, {2, true, 2}, {3, true, 3}, {4, true, 4}, {6, true, 0}},
         "Combo started"},
        {"hits at 0..5", {{0, true, 0}, {1, true, 1}, {2, true, 2}, {3, true, 3}, {4, true, 4}, {5, true, 5}}, "Combo hits: 5"},
        {"a miss restarts the window at its own time",
         {{0, true, 0}, {1, true, 1}, {2, false, 0}, {3, true, 1}, {7, true, 2}, {7.5, true, 0}},
         "Combo started"},
        {"a late first hit after a window ran out", {{0, true, 0}, {5.5, true, 0}, {6, true, 1}}, "Combo hits: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // The window length is set after Reset and before the level starts, so it holds for each
        // case.
        settings.comboTime = 5;
        // No case has more than six hits, so seven holes give each hit a fresh mole, and the
        // longest case, 7.5 seconds, ends well within their stay of 30.
        LevelManager& lm = StartLongStay(7);
        ASSERT_TRUE(WaitUntilAllUp(lm));
        Step(kRiseFrames + 2);
        const uint64_t first = platform::Time::frameCount() + 1;
        std::size_t nextHole = 0;
        for (const ComboEvent& e : c.events) {
            SCOPED_TRACE("event at " + std::to_string(e.at));
            // Event times are multiples of half a second, so they fall on whole frames: 7.5 s is
            // 480 frames after the first. The cast therefore loses nothing, which the exact limit
            // at 5 seconds depends on.
            StepToFrame(first + static_cast<uint64_t>(e.at * kFramesPerSecond));
            const int score = lm.Score();
            if (e.hit) {
                Touch(ScreenPointOf(*lm.HoleAndMoles()[nextHole++]));
                // A touch that missed its mole would also give a counter of 0, so the point is
                // asserted first to keep a bad aim from passing as a new window.
                ASSERT_EQ(lm.Score(), score + 1);
            } else {
                Touch(kSky);
            }
            EXPECT_EQ(lm.ComboCounter(), e.counter);
        }
        EXPECT_EQ(ComboText().text, c.lastText);
    }
}

TEST_F(LevelManagerScore, CombosGrantTheGoldenGloveThenTheDynamiteAndReportEveryHitAtTheThreshold) {
    // A window of 100 seconds cannot run out during ten quick hits, so the counter goes back to 0
    // only when a power-up is granted.
    settings.comboTime = 100;
    settings.goldenGloveCombo = 3;
    settings.dynamiteCombo = 5;
    LevelManager& lm = StartLongStay(10);
    ASSERT_TRUE(WaitUntilAllUp(lm));
    Step(kRiseFrames + 2);
    auto* glove = lm.powerUpManager->GetPowerUp<GoldenGlove>(PowerUpType::GoldenGlove);
    auto* dynamite = lm.powerUpManager->GetPowerUp<Dynamite>(PowerUpType::Dynamite);
    struct After {
        int counter;
        std::size_t gloveEvents, dynamiteEvents;
        bool glove, dynamite;
        const char* text;
    };
    // The first hit opens the window at 0, so the fourth brings the counter to 3, grants the glove
    // and resets it. Hits 7 and 8 are at or above 3 again and send the event, but the glove is
    // already on, so the counter runs on. Hit 9 reaches 5, sends both events, grants the dynamite
    // and resets the counter.
    const After expected[] = {
        {0, 0, 0, false, false, "Combo started"}, {1, 0, 0, false, false, "Combo hits: 1"},
        {2, 0, 0, false, false, "Combo hits: 2"}, {0, 1, 0, true, false, "Golden glove"},
        {1, 1, 0, true, false, "Combo hits: 1"},  {2, 1, 0, true, false, "Combo hits: 2"},
        {3, 2, 0, true, false, "Combo hits: 3"},  {4, 3, 0, true, false, "Combo hits: 4"},
        {0, 4, 1, true, true, "Dynamite"},        {1, 4, 1, true, true, "Combo hits: 1"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("hit " + std::to_string(i + 1));
        // Ten holes for ten hits: hit i goes to hole i, so no punch lands on a mole already
        // knocked down.
        Touch(ScreenPointOf(*lm.HoleAndMoles()[i]));
        const After& e = expected[i];
        EXPECT_EQ(lm.ComboCounter(), e.counter);
        EXPECT_EQ(Sent("Combo-GoldenGlove"), e.gloveEvents);
        EXPECT_EQ(Sent("Combo-Dynamite"), e.dynamiteEvents);
        EXPECT_EQ(glove->IsEnabled, e.glove);
        EXPECT_EQ(dynamite->IsEnabled, e.dynamite);
        EXPECT_EQ(ComboText().text, e.text);
    }
    EXPECT_EQ(glove->countdownStart, 60) << "the glove lasts by the level's countdown";
    EXPECT_TRUE(log.contains("Combo-GoldenGlove: Ok"));
    EXPECT_TRUE(log.contains("Combo-Dynamite: Ok"));
    EXPECT_TRUE(Obj("Canvas/DynamiteButton").activeSelf());
}

TEST_F(LevelManagerScore, ThresholdsAreComparedAfterEveryHitOnAHoleButNotAfterAMiss) {
    // With goldenGloveCombo 0 the counter is at the threshold from the start.
    settings.comboTime = 100;
    settings.goldenGloveCombo = 0;
    LevelManager& lm = StartLongStay(2);
    auto* glove = lm.powerUpManager->GetPowerUp<GoldenGlove>(PowerUpType::GoldenGlove);
    ASSERT_TRUE(WaitUntilAllUp(lm));
    Step(kRiseFrames + 2);
    // The counter is 0 and so is the threshold, so a comparison made after this miss would grant
    // the glove at once.
    Touch(kSky);
    EXPECT_FALSE(glove->IsEnabled) << "a miss does not test the thresholds";
    HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
    Touch(ScreenPointOf(hole));
    EXPECT_TRUE(glove->IsEnabled) << "the hit that opened the window is tested";
    EXPECT_EQ(Sent("Combo-GoldenGlove"), 1u);
    Step(3);
    // The mole is hit again 4 frames after the first punch. It neither scores nor changes the
    // counter, yet the threshold is compared once more and the event is repeated.
    Touch(ScreenPointOf(hole));  // worth 0 now: still tested, the glove is on, the event is sent again
    EXPECT_EQ(Sent("Combo-GoldenGlove"), 2u);
}

TEST_F(LevelManagerScore, HiddenComboTextStillChanges) {
    for (bool show : {true, false}) {
        SCOPED_TRACE(show ? "shown" : "hidden");
        Reset();
        // Both settings are made after Reset and before the level starts, which is when a change
        // to them is sure to reach it.
        settings.showComboLevel = show;
        settings.comboTime = 5;
        LevelManager& lm = StartLongStay(2);
        ASSERT_TRUE(WaitUntilAllUp(lm));
        Step(kRiseFrames + 2);
        Touch(ScreenPointOf(*lm.HoleAndMoles()[0]));
        Touch(ScreenPointOf(*lm.HoleAndMoles()[1]));
        // The setting decides whether the text is drawn, not whether it is kept up to date, so the
        // text and the log line must be the same in both passes.
        EXPECT_EQ(ComboText().enabled(), show);
        EXPECT_EQ(ComboText().text, "Combo hits: 1");
        EXPECT_TRUE(log.contains("Combo hits: 1"));
    }
}

TEST_F(LevelManagerScore, ARobberyTakesAPointOnlyFromAPositiveScoreAndShowsTheEffectForASecond) {
    LevelManager& lm = StartLongStay(3);
    platform::GameObject& effect = Obj("Canvas/Robbed");
    EXPECT_FALSE(effect.activeSelf());
    lm.Robbed(1);
    // With nothing to take, the score stays at 0 and no "robbed" line is logged, but the effect is
    // shown all the same.
    EXPECT_EQ(lm.Score(), 0);
    EXPECT_TRUE(effect.activeSelf());
    EXPECT_FALSE(log.contains("robbed: 1"));
    // After 63 frames the effect is still there, and the 64th, a full second after the robbery,
    // hides it.
    Step(kFramesPerSecond - 1);
    EXPECT_TRUE(effect.activeSelf());
    Step();
    EXPECT_FALSE(effect.activeSelf());

    ASSERT_TRUE(PunchUntilScore(lm, 2));
    lm.Robbed(1);
    EXPECT_EQ(lm.Score(), 1);
    EXPECT_TRUE(log.contains("robbed: 1"));
    // A second robbery half a second later: the first one to end hides the effect.
    Step(kFramesPerSecond / 2);
    lm.Robbed(1);
    EXPECT_EQ(lm.Score(), 0);
    // The second half second makes one second since the first of the two robberies. Its timer
    // hides the effect although the later robbery is only half a second old.
    Step(kFramesPerSecond / 2);
    EXPECT_FALSE(effect.activeSelf());
}

}  // namespace
}  // namespace thwackery::testing
