// Tests of a hole on the shipped play scene: the appearance cycle and its timings, the value and sound of
// a punch, thieves, the hit reaction, the score pop-up and the pickup a punched Revezaz draws.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "config/LootSettings.h"
#include "level/GoldenGlove.h"
#include "level/LootGroup.h"
#include "level/PowerUpManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

using platform::Animator;

// Watches holes through their appearance cycle and strikes their moles, by touches or by calling
// Hit directly, to pin down timings, values, sounds and pictures to the frame. A test sets the
// difficulty first and then calls StartHoles, which builds a minute-long level with one kind of
// mole and decides whether it feints. Watch turns the isOutside flags into frame numbers, and
// Sounds hands over what was played since it was last asked, so tests also call it just to empty
// the record. The derived fixture adds control over the random draw behind a Revezaz's pickup.
class HoleAndMoleBehaviorTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Combos of 1000 are out of reach here, so no power-up comes on unless a test enables it.
        // Feints are off until StartHoles asks for them; a stray feint would change both the value
        // of a hit and the timing.
        settings.goldenGloveCombo = 1000;
        settings.dynamiteCombo = 1000;
        for (MoleTypeSprites& m : moles.moleSprites) m.canFeint = false;
        difficulty.feintProbability = 0;
    }
    // One hole of one kind; with `feint` every one of its moles feints.
    LevelManager& StartHoles(MoleType kind, float stay, int holes = 1, bool feint = false) {
        for (MoleTypeSprites& m : moles.moleSprites) m.canFeint = feint && m.moleType == kind;
        difficulty.feintProbability = feint ? 99 : 0;
        // A single hole sits at a fixed place, which keeps one-mole tests simple; more holes are
        // laid out in rows and give more samples in the same time.
        return StartCustomLevel(Level(3, 60, stay, Only(kind), holes == 1 ? std::vector{At(0, -0.6f)} : HoleRows(holes)));
    }
    static Animator& Anim(const HoleAndMoleBehavior& h) { return *h.mole->gameObject().GetComponent<Animator>(); }
    // A feinting mole is recognised by its animator flag, while a full rise is awaited with
    // WaitUntilUp.
    bool WaitFeinting(const HoleAndMoleBehavior& h) {
        return StepUntil([&] { return Anim(h).GetBool("goesLittleUp"); }, 10);
    }
    // The clips played since the last call, without the digging sound of moles coming up.
    std::vector<platform::Mixer::PlayRecord> Sounds() {
        std::vector<platform::Mixer::PlayRecord> out;
        for (auto& r : PlayLog())
            if (r.clip != "dig") out.push_back(r);
        return out;
    }
    void EnableGoldenGlove(LevelManager& lm) {
        auto* glove = lm.powerUpManager->GetPowerUp<GoldenGlove>(PowerUpType::GoldenGlove);
        // Half of 60 gives a glove of 30 seconds, which outlasts the wait of up to 10 seconds for
        // the mole.
        glove->countdownStart = 60;
        glove->EnablePowerUp();
    }
    // Records the frames at which each hole's mole rises (isOutside turns on) and goes down (turns off).
    struct Edges {
        std::vector<std::vector<uint64_t>> up, down;
    };
    // Compares each hole's isOutside with its value one frame earlier and notes the frame of a
    // change under the hole's index. A mole that is already up at the call leaves no entry in
    // `up`, only one in `down` when it goes, so the two lists pair up by position only if the
    // watch begins with the holes empty.
    Edges Watch(const LevelManager& lm, double seconds) {
        Edges e;
        e.up.resize(lm.HoleAndMoles().size());
        e.down.resize(lm.HoleAndMoles().size());
        std::vector<bool> was;
        for (const HoleAndMoleBehavior* h : lm.HoleAndMoles()) was.push_back(h->isOutside);
        // The length is cut to whole frames; 8 seconds are 512 frames at 64 a second.
        for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond); ++i) {
            Step();
            for (std::size_t k = 0; k < was.size(); ++k) {
                bool now = lm.HoleAndMoles()[k]->isOutside;
                if (now && !was[k]) e.up[k].push_back(platform::Time::frameCount());
                if (!now && was[k]) e.down[k].push_back(platform::Time::frameCount());
                was[k] = now;
            }
        }
        return e;
    }
};

TEST_F(HoleAndMoleBehaviorTest, ARisenMoleStaysUpForTheStayTimeOrTwoSecondsWhenItIsNotPositive) {
    struct Case {
        float stay;
        int frames;
    };
    // Frames are the stay time multiplied by 64: 0.5 gives 32 and 1.25 gives 80. Both 0 and -1
    // fall back to 2 seconds, hence 128.
    for (const Case c : {Case{0, 128}, Case{0.5f, 32}, Case{-1, 128}, Case{1.25f, 80}}) {
        SCOPED_TRACE("stayOutsideTime " + std::to_string(c.stay));
        Reset();
        LevelManager& lm = StartHoles(MoleType::Dumb, c.stay);
        Edges e = Watch(lm, 8);
        // No mole is up when the watch starts, so a recorded way down implies a recorded rise
        // before it, and up[0][0] can be read.
        ASSERT_GE(e.down[0].size(), 1u);
        EXPECT_EQ(e.down[0][0] - e.up[0][0], static_cast<uint64_t>(c.frames));
    }
}

TEST_F(HoleAndMoleBehaviorTest, FirstDelayAndSpawnIntervalsAreWholeSecondsWithTheUpperBoundExcluded) {
    struct Case {
        int minSpawn, maxSpawn;
        std::set<uint64_t> gaps;  // frames between going down and the next rise
    };
    // A range of 1 to 3 yields 1 or 2 seconds, and 1 to 2 yields only 1. Equal bounds are allowed
    // and yield that very number, so 2 to 2 waits 128 frames.
    const Case cases[] = {{1, 3, {64, 128}}, {2, 2, {128}}, {1, 2, {64}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("spawn " + std::to_string(c.minSpawn) + ".." + std::to_string(c.maxSpawn));
        Reset();
        difficulty.minSpawnRate = c.minSpawn;
        difficulty.maxSpawnRate = c.maxSpawn;
        // Eight holes over 40 seconds give enough waits for both values of a two-value range to
        // turn up; the sets compared below need to be complete, not merely within range.
        LevelManager& lm = StartHoles(MoleType::Dumb, 0.5f, 8);
        // The level started in frame 1 and each hole's routine in its first frame.
        for (HoleAndMoleBehavior* h : lm.HoleAndMoles()) ASSERT_FALSE(h->start);
        Edges e = Watch(lm, 40);
        std::set<uint64_t> firstDelays, gaps;
        for (std::size_t k = 0; k < e.up.size(); ++k) {
            ASSERT_GE(e.up[k].size(), 3u);
            // The routine began in frame 1, so a rise in frame 65 means a delay of 64 frames.
            firstDelays.insert(e.up[k][0] - 1);
            // A wait runs from one way down to the same hole's next rise, so down i is paired with
            // up i + 1 and the first rise is left to firstDelays.
            for (std::size_t i = 0; i + 1 < e.up[k].size() && i < e.down[k].size(); ++i)
                gaps.insert(e.up[k][i + 1] - e.down[k][i]);
        }
        // The first delay is 1 or 2 seconds in all three cases, even with the spawn range fixed at
        // 2, so it does not follow the spawn rates.
        EXPECT_EQ(firstDelays, (std::set<uint64_t>{64, 128}));
        EXPECT_EQ(gaps, c.gaps);
    }
}

TEST_F(HoleAndMoleBehaviorTest, HitIsValuedByKindFeintGoldenGloveAndDynamiteWithItsSound) {
    enum class Hand { Punch, GoldenGlove, Dynamite };
    struct Blow {
        int value;
        const char* clip;  // prefix of the clip played; "" for none
        float volume;
    };
    struct Case {
        MoleType kind;
        bool feint;
        Hand hand;
        std::vector<Blow> blows;
        // The state of `hitted` after the last blow, not after the first.
        bool knockedDown;
    };
    // A plain hit is worth 1, and a feint or the golden glove makes it 2; together they still give
    // 2. A Quaterback's first bare punch gives 0 and the second scores, while the glove or
    // dynamite fells it at once, the glove for 1 only. A punched Prussian costs points, can be hit
    // again and again and stays up, but pays like other moles under glove or dynamite. Dynamite
    // plays no clip here, and a blow on a mole already down is worth 0 in silence.
    const Case cases[] = {
        {MoleType::Quaterback, false, Hand::Punch, {{0, "metal_punch", 0.5f}, {1, "punch/", 1}, {0, "", 0}}, true},
        {MoleType::Prussian, false, Hand::Punch, {{-1, "pain/", 1.8f}, {-1, "pain/", 1.8f}, {-1, "pain/", 1.8f}}, false},
        {MoleType::Prussian, true, Hand::Punch, {{-2, "pain/", 1.8f}}, false},
        {MoleType::Dumb, false, Hand::Punch, {{1, "punch/", 1}, {0, "", 0}}, true},
        {MoleType::Dumb, true, Hand::Punch, {{2, "punch/", 1}, {0, "", 0}}, true},
        {MoleType::Quaterback, true, Hand::Punch, {{0, "metal_punch", 0.5f}, {2, "punch/", 1}}, true},
        {MoleType::Rocker, false, Hand::Punch, {{1, "rocker_dead", 0.5f}}, true},
        {MoleType::Thief, false, Hand::Punch, {{1, "punch/", 1}}, true},
        {MoleType::Prussian, false, Hand::GoldenGlove, {{2, "punch/", 1}, {0, "", 0}}, true},
        {MoleType::Quaterback, false, Hand::GoldenGlove, {{1, "punch/", 1}}, true},
        {MoleType::Rocker, false, Hand::GoldenGlove, {{2, "rocker_dead", 0.5f}}, true},
        {MoleType::Dumb, true, Hand::GoldenGlove, {{2, "punch/", 1}}, true},
        {MoleType::Dumb, false, Hand::Dynamite, {{1, "", 0}, {0, "", 0}}, true},
        {MoleType::Prussian, false, Hand::Dynamite, {{1, "", 0}}, true},
        {MoleType::Quaterback, true, Hand::Dynamite, {{2, "", 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform::EnumName(c.kind)) + (c.feint ? " feinting" : " up") +
                     (c.hand == Hand::GoldenGlove ? ", golden glove" : c.hand == Hand::Dynamite ? ", dynamite" : ""));
        Reset();
        // A stay of 10 seconds keeps the mole up through the whole list of blows, so none of them
        // meets an empty hole.
        LevelManager& lm = StartHoles(c.kind, 10, 1, c.feint);
        if (c.hand == Hand::GoldenGlove) EnableGoldenGlove(lm);
        HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
        ASSERT_TRUE(c.feint ? WaitFeinting(hole) : WaitUntilUp(hole));
        ASSERT_EQ(hole.isFeint, c.feint);
        // Empties the record, so the first blow is not charged with sounds made while waiting.
        Sounds();
        for (std::size_t i = 0; i < c.blows.size(); ++i) {
            SCOPED_TRACE("blow " + std::to_string(i + 1));
            const Blow& b = c.blows[i];
            // The argument tells Hit that the blow is dynamite. The golden glove is not passed in;
            // it counts because the power-up was enabled beforehand.
            EXPECT_EQ(hole.Hit(c.hand == Hand::Dynamite), b.value);
            auto played = Sounds();
            if (*b.clip) {
                ASSERT_EQ(played.size(), 1u);
                // rfind with position 0 can match only at the start, which makes this a prefix
                // test: "punch/" accepts whichever of the clips under that name was played.
                EXPECT_EQ(played[0].clip.rfind(b.clip, 0), 0u) << played[0].clip;
                EXPECT_FLOAT_EQ(played[0].volume, b.volume);
            } else {
                // The message is built only if the check fails, and then the list is not empty, so
                // front() is valid.
                EXPECT_TRUE(played.empty()) << played.front().clip;
            }
            Step();
        }
        EXPECT_EQ(hole.hitted, c.knockedDown);
    }
}

// The appended entry claims to be Dumb but carries the Quaterback's pictures and needs 3 punches.
// If it won over the first entry, the picture would differ and the first punch would not bring 1
// point.
TEST_F(HoleAndMoleBehaviorTest, OnlyTheFirstCatalogueEntryOfAKindTakesEffect) {
    MoleTypeSprites second = MolesSettings::Find(moles.moleSprites, MoleType::Quaterback);
    second.moleType = MoleType::Dumb;
    second.punchesRequired = 3;
    moles.moleSprites.push_back(second);
    LevelManager& lm = StartHoles(MoleType::Dumb, 10);
    HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
    ASSERT_TRUE(WaitUntilUp(hole));
    EXPECT_EQ(SpriteId(hole.mole->sprite), "moles/dumb_up");
    EXPECT_EQ(hole.Hit(false), 1);
    // The punched picture replaces the standing one about 0.3 seconds after the hit; 20 frames are
    // 0.3125 seconds.
    Step(20);
    EXPECT_EQ(SpriteId(hole.mole->sprite), "moles/dumb_punched");
}

TEST_F(HoleAndMoleBehaviorTest, AThiefThatGoesDownUnpunchedRobsOnePointAndAKilledOneDoesNot) {
    // With the upper bound excluded the spawn wait is always 1 second, so the second thief follows
    // soon after the first.
    difficulty.minSpawnRate = 1;
    difficulty.maxSpawnRate = 2;
    LevelManager& lm = StartHoles(MoleType::Thief, 1);
    HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
    platform::GameObject& effect = Obj("Canvas/Robbed");
    // First thief: punched; it goes down without robbing.
    HoleAndMoleBehavior* up = WaitForRisenMole(lm);
    ASSERT_EQ(up, &hole);
    // The punch also earns the point that the second thief takes; from a score of 0 the robbery
    // could not be seen as 1 falling to 0.
    Touch(ScreenPointOf(hole));
    ASSERT_EQ(lm.Score(), 1);
    Sounds();
    ASSERT_TRUE(StepUntil([&] { return !hole.isOutside; }, 2));
    for (auto& s : Sounds()) EXPECT_NE(s.clip, "hehehe");
    EXPECT_FALSE(effect.activeSelf());
    EXPECT_EQ(lm.Score(), 1);
    // Second thief: left alone; it laughs and takes the point on its way down.
    ASSERT_TRUE(WaitUntilUp(hole));
    ASSERT_TRUE(StepUntil([&] { return !hole.isOutside; }, 2));
    // Digging is left out by Sounds, so the laugh has to be the only clip on the way down.
    auto sounds = Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].clip, "hehehe");
    EXPECT_FLOAT_EQ(sounds[0].volume, 1.0f);
    EXPECT_EQ(lm.Score(), 0);
    EXPECT_TRUE(effect.activeSelf());
    EXPECT_TRUE(log.contains("robbed: 1"));
}

TEST_F(HoleAndMoleBehaviorTest, AFeintingThiefNobodyPunchedRobsToo) {
    LevelManager& lm = StartHoles(MoleType::Thief, 1, 1, true);
    HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
    ASSERT_TRUE(WaitFeinting(hole));
    Sounds();
    // The retreat is read from the animator's goesDown flag, the counterpart of the flag that
    // announced the feint.
    ASSERT_TRUE(StepUntil([&] { return Anim(hole).GetBool("goesDown"); }, 2));
    auto sounds = Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].clip, "hehehe");
    EXPECT_TRUE(Obj("Canvas/Robbed").activeSelf());
}

TEST_F(HoleAndMoleBehaviorTest, AfterTheLevelHasFinishedNoThiefRobsAndNoNewMoleComesUp) {
    difficulty.minSpawnRate = 1;
    difficulty.maxSpawnRate = 2;
    LevelManager& lm = StartHoles(MoleType::Thief, 1.5f, 6);
    // The end of the level asks for the next scene. The holes must stay loaded past that request,
    // because the test watches them for another 8 seconds.
    KeepSceneOnLoad();
    // A score above 0 is needed first, so that a robbery after the end would show as a loss.
    ASSERT_TRUE(PunchUntilScore(lm, 2, 10));
    // At least two unpunched thieves must be up when the level ends; these are the ones that would
    // otherwise rob on their way down.
    ASSERT_TRUE(StepUntil([&] {
        int up = 0;
        for (auto* h : lm.HoleAndMoles()) up += h->isOutside && !h->hitted;
        return up >= 2;
    }));
    lm.ExtraPuches(-1000);
    ASSERT_TRUE(lm.LevelEnded());
    const int score = lm.Score();
    Sounds();
    Edges e = Watch(lm, 8);
    // Thieves already up when the watch began are not rises, so any entry here is a mole that came
    // up after the end.
    for (std::size_t k = 0; k < e.up.size(); ++k) EXPECT_TRUE(e.up[k].empty()) << "hole " << k << " brought a mole up";
    for (auto* h : lm.HoleAndMoles()) EXPECT_FALSE(h->isOutside) << "every mole that was up went down";
    for (auto& s : PlayLog()) EXPECT_NE(s.clip, "dig");
    EXPECT_EQ(lm.Score(), score);
    EXPECT_FALSE(log.contains("robbed: 1"));
    EXPECT_EQ(requestedScene, "LevelEndsScene");
}

TEST_F(HoleAndMoleBehaviorTest, AMoleThatIsDownHasNoHitArea) {
    // The next mole is 3 seconds away once the first has gone down, which leaves room to let it
    // sink and tap the empty hole.
    difficulty.minSpawnRate = 3;
    difficulty.maxSpawnRate = 4;
    LevelManager& lm = StartHoles(MoleType::Dumb, 0.5f);
    HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
    const int punches = lm.PunchesLeft();
    // Before the hole's first mole: a tap on the squashed mole below the hole is a miss like any other,
    // and the next touch of the same frame is still handled.
    const platform::Vec2 below = ScreenPointOf(hole);
    // Both touches land in one frame, with the one on the hole first. Two punches spent prove that
    // handling the first did not cut off the second.
    Down(1, below.x, below.y);
    Down(2, kSky.x, kSky.y);
    Step();
    Up(1, below.x, below.y);
    Up(2, kSky.x, kSky.y);
    Step();
    EXPECT_EQ(lm.PunchesLeft(), punches - 2);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("no mole has come up"), std::string::npos) << line;
    // After a mole went down unpunched: a tap there scores nothing on the invisible mole.
    ASSERT_TRUE(WaitUntilUp(hole));
    ASSERT_TRUE(StepUntil([&] { return !hole.isOutside; }, 2));
    // isOutside turns off when the mole starts down, so the picture needs this time to disappear
    // before the tap.
    StepSeconds(0.5);  // it has sunk
    Touch(ScreenPointOf(hole));
    EXPECT_EQ(lm.Score(), 0);
    EXPECT_FALSE(hole.hitted);
    EXPECT_EQ(lm.PunchesLeft(), punches - 3) << "a miss";
}

// A touch in the level's very first frame, when the holes are made and before any of their own frames,
// finds no hit area either (found by the soak: the template's collider was live until the hole's first Update).
TEST_F(HoleAndMoleBehaviorTest, AHoleMadeThisFrameHasNoHitAreaYet) {
    // This first level serves only to learn where the hole lies on screen. The touch is then put
    // down before the second level starts, so that the level's first frame already finds it.
    const platform::Vec2 below = ScreenPointOf(*StartHoles(MoleType::Dumb, 0.5f).HoleAndMoles()[0]);
    Reset();
    Down(1, below.x, below.y);
    LevelManager& lm = StartHoles(MoleType::Dumb, 0.5f);
    Up(1, below.x, below.y);
    Step();
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("no mole has come up"), std::string::npos) << line;
    EXPECT_EQ(lm.Score(), 0);
}

TEST_F(HoleAndMoleBehaviorTest, APauseInTheFrameAWaitEndsHoldsTheHoleUntilPlayResumes) {
    // Same seed, same frames: a first run finds the frames of the hole's appearance steps (its digging
    // sound), the second opens the pause menu in exactly such a frame.
    auto start = [&]() -> HoleAndMoleBehavior& {
        difficulty.minSpawnRate = 1;
        difficulty.maxSpawnRate = 3;
        return *StartHoles(MoleType::Dumb, 0.5f).HoleAndMoles()[0];
    };
    // Holds the frames of two digging sounds: the first marks the end of the first delay, the
    // second the end of a spawn wait.
    std::vector<uint64_t> appearances;
    start();
    PlayLog();
    for (int i = 0; i < 8 * kFramesPerSecond && appearances.size() < 2; ++i) {
        Step();
        for (auto& r : PlayLog())
            if (r.clip == "dig") appearances.push_back(platform::Time::frameCount());
    }
    ASSERT_EQ(appearances.size(), 2u);
    for (std::size_t which = 0; which < appearances.size(); ++which) {
        SCOPED_TRACE(which == 0 ? "the first delay ends" : "a spawn wait ends");
        Reset();
        HoleAndMoleBehavior& hole = start();
        LevelManager& lm = *world->FindObjectOfType<LevelManager>();
        // Stops one frame short, so that the Back press is handled in the very frame the wait
        // ends. With a sound in frame 65 and the count at 1, this steps 63 frames to 64, and the
        // Step after Back is frame 65.
        Step(static_cast<int>(appearances[which] - platform::Time::frameCount() - 1));
        Back();
        Step();
        ASSERT_TRUE(lm.IsPaused());
        // Three seconds exceed the longest wait of 2, so a hole that kept counting would have
        // brought up a mole.
        StepSeconds(3);
        EXPECT_FALSE(hole.isOutside) << "no mole comes up while paused";
        PlayLog();
        Back();
        Step();
        ASSERT_FALSE(lm.IsPaused());
        EXPECT_TRUE(WaitUntilUp(hole, 1)) << "the hole carries on where it stood";
        // One more mole could be a leftover of the interrupted step; going down and rising again
        // shows that the cycle itself still runs.
        EXPECT_TRUE(WaitUntilUp(hole, 8) && StepUntil([&] { return !hole.isOutside; }, 2) && WaitUntilUp(hole, 8))
            << "and keeps bringing moles up";
    }
}

TEST_F(HoleAndMoleBehaviorTest, AMixThatCannotBeChosenLeavesItsHolesEmptyWhileTheLevelGoesOn) {
    // A mix weighing nothing also budgets no punches: the advert bonus keeps the level running.
    LevelManager& lm = StartCustomLevel(Level(3, 60, 1, {{MoleType::Dumb, 0}}, HoleRows(2)), {}, "rewardPunch");
    ASSERT_FALSE(lm.LevelEnded());
    StepSeconds(5);
    for (HoleAndMoleBehavior* h : lm.HoleAndMoles()) {
        // The choice fails before a definition is stored, so the pointer stays null and must not
        // be followed for such a hole.
        EXPECT_EQ(h->currentMoleDefinition, nullptr);
        EXPECT_FALSE(h->isOutside);
    }
    // Five seconds are long enough for a hole to try again. Exactly two lines from two holes mean
    // that neither did.
    int failures = 0;
    for (const std::string& line : log.lines()) failures += line.find("Choose cant choose") != std::string::npos;
    EXPECT_EQ(failures, 2) << "one failure per hole, each ending that hole's routine";
    // 60 - 5 = 55: the countdown runs on although both holes have stopped.
    EXPECT_EQ(lm.CurrentCountdown(), 55);
}

TEST_F(HoleAndMoleBehaviorTest, PunchedMoleShowsPowThenItsPictureAndGoesDownAfterItsKindsReaction) {
    struct Case {
        MoleType kind;
        bool burnt;
    };
    for (const Case c : {Case{MoleType::Dumb, false}, Case{MoleType::Rocker, false}, Case{MoleType::Dumb, true}}) {
        SCOPED_TRACE(std::string(platform::EnumName(c.kind)) + (c.burnt ? " burnt" : " punched"));
        Reset();
        LevelManager& lm = StartHoles(c.kind, 10);
        HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
        ASSERT_TRUE(WaitUntilUp(hole));
        // The rise has to be over before the container's resting position is read and the hit is
        // timed.
        Step(kRiseFrames);
        const MoleTypeSprites& entry = MolesSettings::Find(moles.moleSprites, c.kind);
        platform::GameObject& container = *hole.moleContainer;
        const platform::Vec3 rest = container.localPosition();
        ASSERT_EQ(hole.Hit(c.burnt), 1);
        EXPECT_TRUE(hole.hitted);
        EXPECT_EQ(hole.powEffect->enabled(), !c.burnt);
        Step(19);  // 0.297 s
        EXPECT_EQ(hole.powEffect->enabled(), !c.burnt);
        EXPECT_EQ(hole.mole->sprite, entry.sprite);
        Step();  // 0.3125 s
        EXPECT_FALSE(hole.powEffect->enabled());
        EXPECT_EQ(hole.mole->sprite, c.burnt ? entry.burntSprite : entry.punchedSprite);
        auto* box = hole.mole->gameObject().GetComponent<platform::BoxCollider>();
        EXPECT_FLOAT_EQ(box->size.x, hole.mole->sprite->unitWidth()) << "the hit area follows the picture";
        EXPECT_FLOAT_EQ(box->size.y, hole.mole->sprite->unitHeight());
        // Only the punched Dumb is lowered, by 0.07, while its picture shows; the Rocker and the
        // burnt mole keep their height.
        const bool sinks = c.kind == MoleType::Dumb && !c.burnt;
        EXPECT_EQ(container.localPosition().x, rest.x);
        EXPECT_FLOAT_EQ(container.localPosition().y, sinks ? rest.y - 0.07f : rest.y);
        Step(63);  // 1.297 s
        EXPECT_FLOAT_EQ(container.localPosition().y, sinks ? rest.y - 0.07f : rest.y);
        EXPECT_FALSE(Anim(hole).GetBool("goesDown"));
        Step();  // 1.3125 s
        // Compared without tolerance: a small error left behind by one hit would add up over a
        // hole's many moles.
        EXPECT_EQ(container.localPosition(), rest) << "back at exactly its earlier position";
        EXPECT_EQ(Anim(hole).GetBool("goesDown"), !c.burnt) << "a burnt mole stays up until its stay time is over";
        EXPECT_EQ(Anim(hole).GetBool("goesUp"), c.burnt);
        EXPECT_TRUE(hole.isOutside) << "the hit routine leaves isOutside to the appearance cycle";
    }
}

TEST_F(HoleAndMoleBehaviorTest, ScorePopUpShowsTheSignAndDigitOfTheValueForOneSecond) {
    struct Case {
        MoleType kind;
        bool feint;
        int value;
        const char* sign;
        const char* digit;
    };
    // The sign picture carries plus or minus and the digit picture the size, so -2 shows
    // popup/minus beside popup/red_2. Gains use the green digits and losses the red ones.
    const Case cases[] = {{MoleType::Dumb, false, 1, "popup/plus", "popup/green_1"},
                          {MoleType::Dumb, true, 2, "popup/plus", "popup/green_2"},
                          {MoleType::Prussian, false, -1, "popup/minus", "popup/red_1"},
                          {MoleType::Prussian, true, -2, "popup/minus", "popup/red_2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        Reset();
        LevelManager& lm = StartHoles(c.kind, 10, 1, c.feint);
        HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
        ASSERT_TRUE(c.feint ? WaitFeinting(hole) : WaitUntilUp(hole));
        ASSERT_FALSE(hole.scoreFx->activeSelf());
        ASSERT_EQ(hole.Hit(false), c.value);
        EXPECT_TRUE(hole.scoreFx->activeSelf());
        EXPECT_EQ(SpriteId(hole.scoreSign->sprite), c.sign);
        EXPECT_EQ(SpriteId(hole.scoreNumber->sprite), c.digit);
        // The pop-up is still there after 63 frames and gone on the 64th, which makes its life
        // exactly one second.
        Step(kFramesPerSecond - 1);
        EXPECT_TRUE(hole.scoreFx->activeSelf());
        Step();
        EXPECT_FALSE(hole.scoreFx->activeSelf());
    }
}

// A mole's way down starts where it is: from the frame it is sent down until it rests below the hole, it is
// never higher than in the frame before, whether it rose fully, feinted, or was sent down in mid-rise.
TEST_F(HoleAndMoleBehaviorTest, AMoleGoesDownFromWhereItIsWithoutAJumpUp) {
    struct Case {
        const char* name;
        bool feint;
        float stay;  // seconds up (a stay shorter than the rise sends it down in mid-rise)
    };
    const Case cases[] = {
        {"risen fully", false, 1.0f},
        {"feinting", true, 1.0f},
        {"sent down in mid-rise", false, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        LevelManager& lm = StartHoles(MoleType::Dumb, c.stay, 1, c.feint);
        HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
        Animator& anim = Anim(hole);
        // The mole must have left its resting state first; otherwise the loop below could begin
        // and end with a mole that never moved.
        ASSERT_TRUE(StepUntil([&] { return anim.currentStateName() != "Down"; }, 5));
        ASSERT_TRUE(StepUntil([&] { return anim.GetBool("goesDown"); }, 5));
        // The top of the mole's picture on screen, frame by frame until it is back at rest.
        auto top = [&] { return hole.mole->WorldBounds().y + hole.mole->WorldBounds().h; };
        float before = top();
        int frames = 0;
        // The state is read after the step, so the frame that reaches rest is compared too. The
        // count stops a mole that never comes to rest after one second, and the check after the
        // loop then fails.
        do {
            Step();
            const float now = top();
            EXPECT_LE(now, before + 1e-5f) << "frame " << frames << " of the way down";
            before = now;
        } while (anim.currentStateName() != "Down" && ++frames < kFramesPerSecond);
        EXPECT_EQ(anim.currentStateName(), "Down");
    }
}

TEST_F(HoleAndMoleBehaviorTest, AKnockedDownMoleGetsNoPopUp) {
    LevelManager& lm = StartHoles(MoleType::Quaterback, 10);
    HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
    ASSERT_TRUE(WaitUntilUp(hole));
    // A Quaterback's first punch is worth 0 and does not knock it down, so this is a hit that
    // lands without a score to show.
    ASSERT_EQ(hole.Hit(false), 0);
    EXPECT_FALSE(hole.scoreFx->activeSelf()) << "a punch worth 0 shows nothing";
}

// The pickup a punched Revezaz draws, for a chosen value of its 0..99 draw.
class RevezazPickup : public HoleAndMoleBehaviorTest {
protected:
    enum class Drop { Good, Bad, None };
    // A seed whose first draw of 0..99 is `d`.
    static uint64_t SeedDrawing(int d) {
        for (uint64_t s = 1;; ++s) {
            platform::Random::Seed(s);
            if (platform::Random::Range(0, 100) == d) return s;
        }
    }
    // Punches (or burns) a risen Revezaz with the next 0..99 draw set to `d` and returns what it dropped,
    // with the loot group's state and the budgets at the moment of the drop.
    struct Outcome {
        Drop drop = Drop::None;
        LootType type = LootType::None;
        int countdownChange = 0, punchesChange = 0;
    };
    Outcome PunchWithDraw(int r, int p, int d, bool burnt = false, bool goldenGlove = false) {
        difficulty.revezazRewardProbability = r;
        difficulty.revezazPunishmentProbability = p;
        LevelManager& lm = StartHoles(MoleType::Revezaz, 10);
        if (goldenGlove) EnableGoldenGlove(lm);
        HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
        lootGroup = hole.loot->gameObject().GetComponentInParent<LootGroup>();
        EXPECT_TRUE(WaitUntilUp(hole));
        // The hit is worth 1 punched or burnt and 2 under the glove; no test combines the burn
        // with the glove.
        EXPECT_EQ(hole.Hit(burnt), goldenGlove ? 2 : 1);
        // Seeding comes after the hit, so a draw made inside Hit cannot use up the chosen number.
        // The pickup's draw about 0.3 seconds later is then the one that gets it.
        platform::Random::Seed(SeedDrawing(d));
        // The budgets are read after the hit as well, so the differences below show the pickup's
        // effect alone.
        const int countdown = lm.CurrentCountdown(), punches = lm.PunchesLeft();
        Step(20);  // 0.3125 s: the draw is made
        Outcome o;
        o.type = lootGroup->lootDefinition.lootType;
        o.drop = LootSettings::IsGood(o.type) ? Drop::Good : LootSettings::IsBad(o.type) ? Drop::Bad : Drop::None;
        o.countdownChange = lm.CurrentCountdown() - countdown;
        o.punchesChange = lm.PunchesLeft() - punches;
        if (o.drop != Drop::None) {
            EXPECT_EQ(hole.loot->sprite, lootGroup->lootDefinition.sprite);
            EXPECT_EQ(hole.lootSign->sprite, lootGroup->lootDefinition.spriteSign);
            EXPECT_TRUE(lootGroup->activated);
        } else {
            EXPECT_EQ(hole.loot->sprite, nullptr);
        }
        return o;
    }
    LootGroup* lootGroup = nullptr;
    LootSettings loot;  // a catalogue of the test's own
};

TEST_F(RevezazPickup, TheDrawFallsInTheRewardBandThePunishmentBandOrNeither) {
    struct Case {
        int r, p, d;
        Drop drop;
    };
    // A draw up to and including r is a reward, the next p numbers are a punishment and the rest
    // give nothing. With r 49 and p 30 that is 0 to 49, 50 to 79 and 80 to 99. Since r itself
    // counts, a reward probability of 0 still pays on a draw of 0.
    const Case cases[] = {
        {49, 30, 0, Drop::Good},  {49, 30, 49, Drop::Good}, {49, 30, 50, Drop::Bad}, {49, 30, 79, Drop::Bad},
        {49, 30, 80, Drop::None}, {49, 30, 99, Drop::None}, {0, 0, 0, Drop::Good},   {0, 0, 1, Drop::None},
        {99, 0, 99, Drop::Good},  {0, 99, 99, Drop::Bad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("r " + std::to_string(c.r) + " p " + std::to_string(c.p) + " draw " + std::to_string(c.d));
        Reset();
        Outcome o = PunchWithDraw(c.r, c.p, c.d);
        EXPECT_EQ(o.drop, c.drop);
        // The pickup takes effect as it is shown.
        switch (o.type) {
            // Every drop also brings one punch: the time pickups change the countdown by 5 and the
            // punches by 1, while the punch pickups give 5 + 1 = 6 and -5 + 1 = -4.
            case LootType::ExtraTime: EXPECT_EQ(o.countdownChange, 5); EXPECT_EQ(o.punchesChange, 1); break;
            case LootType::ExtraPunches: EXPECT_EQ(o.countdownChange, 0); EXPECT_EQ(o.punchesChange, 6); break;
            case LootType::TimeDown: EXPECT_EQ(o.countdownChange, -5); EXPECT_EQ(o.punchesChange, 1); break;
            case LootType::PunchesDown: EXPECT_EQ(o.countdownChange, 0); EXPECT_EQ(o.punchesChange, -4); break;
            case LootType::None: EXPECT_EQ(o.countdownChange, 0); EXPECT_EQ(o.punchesChange, 0); break;
        }
    }
}

// A draw of 10 lies inside the reward band of 0 to 49 both times, so the empty result of the
// second run comes from the burn and not from the draw.
TEST_F(RevezazPickup, UnderTheGoldenGloveItDropsAsPunchedButBurntItDropsNothing) {
    EXPECT_EQ(PunchWithDraw(49, 30, 10, false, true).drop, Drop::Good);
    Reset();
    EXPECT_EQ(PunchWithDraw(49, 30, 10, true).drop, Drop::None);
}

TEST_F(RevezazPickup, APickupIsClearedHalfASecondLaterAndTheMoleGoesDownASecondAfterThat) {
    // With r at 99 every possible draw is a reward. The call returns 20 frames after the hit, and
    // the steps below count on from there.
    Outcome o = PunchWithDraw(99, 0, 0);
    ASSERT_EQ(o.drop, Drop::Good);
    HoleAndMoleBehavior& hole = *world->FindObjectOfType<LevelManager>()->HoleAndMoles()[0];
    // 20 + 31 = 51 frames are 0.797 seconds, the last frame with the pickup; it goes on frame 52,
    // half a second after it appeared. Another 64 frames make 116, or 1.8125 seconds.
    Step(31);  // 0.797 s
    EXPECT_NE(hole.loot->sprite, nullptr);
    Step();  // 0.8125 s
    EXPECT_EQ(hole.loot->sprite, nullptr);
    EXPECT_EQ(hole.lootSign->sprite, nullptr);
    EXPECT_EQ(lootGroup->lootDefinition.lootType, LootType::None);
    Step(63);
    EXPECT_FALSE(Anim(hole).GetBool("goesDown"));
    Step();  // 1.8125 s
    EXPECT_TRUE(Anim(hole).GetBool("goesDown"));
}

TEST_F(RevezazPickup, OnlyTheFirstTwoEntriesOfAGroupEverDrop) {
    // A third good entry, without a picture, is never drawn: only the first two of the group can be.
    std::set<LootType> seen;
    // Twelve different seeds give both of the first two entries a chance to turn up, which the
    // closing comparison requires.
    for (int seed = 0; seed < 12; ++seed) {
        Reset();
        difficulty.revezazRewardProbability = 99;
        LevelManager& lm = StartCustomLevel(Level(3, 60, 10, Only(MoleType::Revezaz), {At(0, -0.6f)}), [&](LevelManager& l) {
            // The catalogue is copied into a member so that the shipped one is left unchanged, and
            // so that the pointer handed to the level stays valid after this lambda returns.
            loot = *content->Asset<LootSettings>("LootSettings");
            LootDefinition third = loot.lootDefinition[0];
            // The type repeats one that can drop anyway, so the set of types could not reveal this
            // entry. The missing picture is what gives it away in the check below.
            third.lootType = LootType::ExtraPunches;
            third.sprite = nullptr;
            loot.lootDefinition.push_back(third);
            l.lootSettings = &loot;
        });
        HoleAndMoleBehavior& hole = *lm.HoleAndMoles()[0];
        ASSERT_TRUE(WaitUntilUp(hole));
        platform::Random::Seed(static_cast<uint64_t>(seed) * 7919u);
        ASSERT_EQ(hole.Hit(false), 1);
        Step(20);
        LootGroup* group = hole.loot->gameObject().GetComponentInParent<LootGroup>();
        seen.insert(group->lootDefinition.lootType);
        EXPECT_NE(hole.loot->sprite, nullptr) << "the third entry, which has no picture, never drops";
    }
    EXPECT_EQ(seen, (std::set<LootType>{LootType::ExtraTime, LootType::ExtraPunches}));
}

}  // namespace
}  // namespace thwackery::testing
