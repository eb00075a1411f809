// Tests of the level controller's start sequence, lawn, budgets, end of level and hand-over to the
// results screen, on the shipped play scene, mostly in levels of the tests' own.
#include <algorithm>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "level/GoldenGlove.h"
#include "level/PowerUpManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "progression/Persistence.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

using platform::GameObject;
using platform::Image;
using platform::Text;

// Plays the shipped scene frame by frame and judges the controller from outside: by its HUD
// labels, budgets, analytics events, stored scores and the scene it requests. Tests with several
// cases call Reset first in each round, then set parameters, difficulty or catalogue, then start
// the level, because the start sequence reads them. A level starts through StartCustomLevel, whose
// result can be read at once, or through LoadPlayScene, which the tests follow with a Step to run
// the first frame. The helpers here read the HUD by scene path and build the two levels whose
// targets and budgets the expected numbers rest on.
class LevelManagerStart : public PlayFixture {
protected:
    std::string Label(const char* path) { return Get<Text>(path).text; }
    std::string LevelLabel() { return Label("Canvas/Hud/LevelPanel/LevelLabel"); }
    std::string CountdownLabel() { return Label("Canvas/Hud/CountdownPanel/CountdownText"); }
    std::string PunchesLabel() { return Label("Canvas/Hud/PunchesPanel/PunchesLabel"); }
    bool WonShown() { return Obj("Canvas/TransitionPanel/Won").GetComponent<Image>()->enabled(); }
    bool TryAgainShown() { return Obj("Canvas/TransitionPanel/TryAgain").GetComponent<Image>()->enabled(); }

    // The worked level: 30 seconds, maxSpawnRate 3, three holes, 70 % Dumb and 30 % Quaterback:
    // targets 13 / 19 / 27 and a budget of 35 punches.
    LevelDefinition WorkedLevel() {
        // The spawn rates enter the targets and the punch budget, so they are set before the level
        // is built. A change to them, the mix or the number of holes invalidates the 13 / 19 / 27
        // and 35 that callers rely on.
        difficulty.minSpawnRate = 1;
        difficulty.maxSpawnRate = 3;
        return Level(4, 30, 1.5f, {{MoleType::Dumb, 70}, {MoleType::Quaterback, 30}}, HoleRows(3));
    }
    // A level of the test's own, like the game's second: 20 seconds, three holes of Dumb moles on the easy
    // difficulty: targets 7 / 10 / 15 and a budget of 15 punches.
    LevelManager& StartLevelLikeTheSecond(const std::function<void(LevelManager&)>& configure = {}) {
        // The configure callback is passed on to StartCustomLevel, so a test can still adjust the
        // controller or the settings before the level runs.
        return StartCustomLevel(Level(2, 20, 2, Only(MoleType::Dumb), HoleRows(3)), configure);
    }
    // No combo ever grants a power-up, so every punch on a Dumb mole scores exactly 1.
    void NoPowerUps() {
        // A combo of 1000 is out of reach with the 15 or fewer punches of the levels that use
        // this, so the score stays equal to the number of moles hit.
        settings.goldenGloveCombo = 1000;
        settings.dynamiteCombo = 1000;
    }
    // Returns the arguments in the order the events were sent. Comparing the whole list with a
    // single entry therefore also proves that the start event was sent exactly once.
    std::vector<std::string> LevelStartArguments() {
        std::vector<std::string> out;
        for (const auto& s : analytics->OfKind("level_start")) out.push_back(s.name);
        return out;
    }
    // Loads the saved progress anew on each call and returns null when there is no score list or
    // no entry for the level. The pointer leads into the member `stored`, so the next call
    // invalidates it.
    const LevelScore* StoredScore(int level) {
        stored = Persistence::Load();
        if (!stored.levelScore) return nullptr;
        for (const LevelScore& s : *stored.levelScore)
            if (s.level == level) return &s;
        return nullptr;
    }
    PlayerProgressionData stored;
};

// Takes the power-ups away at two moments: before the controller has run its first frame, and
// after a frame of normal play. Both must end in a logged error while the scene keeps stepping.
TEST_F(LevelManagerStart, APowerUpManagerMissingAtRunTimeIsAConfigurationErrorNotACrash) {
    const std::string error = "a reference to PowerUpManager is not set, or its object is gone";
    for (bool beforeTheFirstFrame : {true, false}) {
        SCOPED_TRACE(beforeTheFirstFrame ? "emptied before the first frame" : "its object destroyed in play");
        Reset();
        LevelManager& lm = LoadPlayScene("2");
        // This has to happen between loading and the first Step, so that the controller already
        // starts with the empty reference.
        if (beforeTheFirstFrame) lm.powerUpManager = {};
        Step();
        if (!beforeTheFirstFrame) {
            world->Destroy(&Obj("PowerUps"));
            // Gives the scene a frame with the object gone before the long run to the end of the
            // level.
            Step();
        }
        StepSeconds(21);  // the countdown runs out: the level's end switches the power-ups off
        bool reported = false;
        // A find at position 0 means "starts with". Prefix and message must stand in the same
        // line, so an unrelated error about the power-ups does not pass for the controller's own.
        for (const std::string& line : log.lines())
            reported = reported || (line.rfind("LevelManager on LevelManager (", 0) == 0 && line.find(error) != std::string::npos);
        EXPECT_TRUE(reported) << "the error boundary names the component, its object and the missing reference";
    }
}

TEST_F(LevelManagerStart, NoOrEmptyLevelParameterStartsLevelOne) {
    for (bool setEmpty : {false, true}) {
        SCOPED_TRACE(setEmpty ? "empty \"level\"" : "no \"level\"");
        Reset();
        // Set after Reset and before loading. LoadPlayScene gets an empty argument in both rounds,
        // so this line alone separates a parameter that is present but empty from one that is
        // absent.
        if (setEmpty) SceneManagerWithParameters::SetParam("level", "");
        LevelManager& lm = LoadPlayScene("");
        Step();
        ASSERT_NE(lm.CurrentLevelDefinition(), nullptr);
        EXPECT_EQ(lm.CurrentLevelDefinition()->level, 1);
        EXPECT_EQ(LevelLabel(), "1");
        EXPECT_EQ(LevelStartArguments(), std::vector<std::string>{"1"});
    }
}

// The selected level is 3 and the test level is 7. Definition, label, countdown and punches must
// follow 7, while the start event keeps 3, so the two numbers must not be merged into one.
TEST_F(LevelManagerStart, TestLevelIsPlayedAndShownWhileTheStartEventReportsTheSelectedLevel) {
    LevelManager& lm = LoadPlayScene("3", "noReward", "7");
    Step();
    ASSERT_NE(lm.CurrentLevelDefinition(), nullptr);
    EXPECT_EQ(lm.CurrentLevelDefinition()->level, 7);
    EXPECT_EQ(LevelLabel(), "7");
    EXPECT_EQ(lm.CurrentCountdown(), levels.Single(7).countdownStart);
    EXPECT_EQ(lm.PunchesLeft(), levels.Single(7).GetInitialPunches(moles));
    EXPECT_EQ(LevelStartArguments(), std::vector<std::string>{"3"});
    EXPECT_TRUE(log.contains("LevelStart: Ok"));
}

// The bonus goes to one budget and leaves the other alone: 30 + 3 = 33 seconds with 35 punches, or
// 30 seconds with 35 + 3 = 38 punches. Keys that differ in case alone give nothing.
TEST_F(LevelManagerStart, AdvertRewardAddsThreeSecondsOrThreePunchesOnlyForItsExactKey) {
    struct Case {
        const char* reward;  // "" leaves the key out
        int countdown, punches;
    };
    const Case cases[] = {
        {"rewardTime", 33, 35}, {"rewardPunch", 30, 38}, {"noReward", 30, 35},
        {"", 30, 35},           {"RewardTime", 30, 35},  {"rewardpunch", 30, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("rewardKey \"") + c.reward + "\"");
        Reset();
        LevelManager& lm = StartCustomLevel(WorkedLevel(), {}, c.reward);
        EXPECT_EQ(lm.CurrentCountdown(), c.countdown);
        EXPECT_EQ(lm.PunchesLeft(), c.punches);
        // The labels are checked as well as the numbers, since a bonus added after the HUD was
        // filled would leave the old value on screen.
        EXPECT_EQ(CountdownLabel(), std::to_string(c.countdown));
        EXPECT_EQ(PunchesLabel(), std::to_string(c.punches));
    }
}

TEST_F(LevelManagerStart, LevelWithTutorialWaitsWithItsCountdownAndNoMolesUntilActivated) {
    // The controller keeps a pointer to this local object, so it has to live as long as the level
    // is being played in this test.
    const TutorialsObject balloons = BalloonsFor({1});
    LevelManager& lm = StartCustomLevel(Level(1, 13, 2, Only(MoleType::Dumb), HoleRows(3)),
                                        [&](LevelManager& m) { m.tutorials = &balloons; });
    const int countdown = 13;
    EXPECT_TRUE(Obj("Canvas/TutorialPanel").activeSelf());
    EXPECT_EQ(Get<Image>("Canvas/TutorialPanel/Balloon").sprite, balloons.tutorials[0].balloon);
    ASSERT_NE(balloons.tutorials[0].balloon, nullptr);
    EXPECT_FALSE(lm.InLevel());
    EXPECT_FALSE(lm.LevelActive());

    // Called for its effect, with the result dropped: sounds from the start of the scene must not
    // count in the loop below, which looks for a mole digging during the wait.
    PlayedClips();
    StepSeconds(5);
    Touch(kSky);  // no tap is read in the tutorial state
    Step();
    EXPECT_EQ(lm.CurrentCountdown(), countdown);
    // The tap on the sky above must not have cost a punch, and the five seconds must not have come
    // off the clock.
    EXPECT_EQ(lm.PunchesLeft(), levels.Single(1).GetInitialPunches(moles));
    for (HoleAndMoleBehavior* h : lm.HoleAndMoles()) {
        EXPECT_EQ(h->currentMoleDefinition, nullptr);
        EXPECT_FALSE(h->isOutside);
    }
    for (const std::string& clip : PlayedClips()) EXPECT_NE(clip, "dig") << "a mole came up before the level started";

    // The tutorial panel's play button activates the level; its press costs no punch.
    Touch(ScreenPointOf(Obj("Canvas/TutorialPanel/PlayButton")));
    Step();
    EXPECT_FALSE(Obj("Canvas/TutorialPanel").activeSelf());
    EXPECT_TRUE(lm.InLevel());
    EXPECT_TRUE(lm.LevelActive());
    EXPECT_EQ(lm.PunchesLeft(), levels.Single(1).GetInitialPunches(moles));
    StepSeconds(1);
    // The clock begins with the activation and not with the scene: one second after the button it
    // reads 12, although more than five seconds have been played.
    EXPECT_EQ(lm.CurrentCountdown(), countdown - 1);
    EXPECT_NE(WaitForRisenMole(lm, 2), nullptr);
}

// Scores first, then walks through the remaining seconds and checks the frame before and the frame
// of each tick. Score 7 stays under the three-star target of 15, so the level cannot end early and
// time decides.
TEST_F(LevelManagerStart, CountdownFallsByOneEachSecondOfGameTimeAndEndsTheLevelAtZero) {
    // Ended by time, the level is won or lost by its score: 0 loses, the one-star target 7 wins.
    for (int score : {0, 7}) {
        SCOPED_TRACE("score " + std::to_string(score));
        Reset();
        LevelManager& lm = StartLevelLikeTheSecond([&](LevelManager&) { NoPowerUps(); });
        ASSERT_EQ(lm.CurrentLevelDefinition()->GetTargetScore(), 7);
        const int start = lm.CurrentCountdown();
        ASSERT_EQ(start, 20);
        if (score > 0) {
            ASSERT_TRUE(PunchUntilScore(lm, score, 15));
        }
        ASSERT_EQ(lm.Score(), score);
        // The clock started in the first frame: the n-th second is taken off in frame 1 + 64 n.
        const uint64_t first = 1;
        // Scoring takes an unknown number of frames, so the seconds already gone are worked out
        // from the frame counter. In frame 150, for example, (150 - 1) / 64 gives 2, and the clock
        // must show 18.
        const int elapsed = static_cast<int>((platform::Time::frameCount() - first) / kFramesPerSecond);
        ASSERT_EQ(lm.CurrentCountdown(), start - elapsed);
        for (int n = elapsed + 1; n <= start; ++n) {
            // For n = 3 the tick is due in frame 1 + 3 * 64 = 193. The loop stops at frame 192,
            // where the clock still shows 20 - 3 + 1 = 18, and the next Step brings it to 17.
            const uint64_t due = first + static_cast<uint64_t>(n * kFramesPerSecond);
            while (platform::Time::frameCount() < due - 1) Step();
            ASSERT_EQ(lm.CurrentCountdown(), start - n + 1) << "before second " << n;
            // In the last round this runs with one second left, which shows that the level ends at
            // 0 and not a tick sooner.
            ASSERT_FALSE(lm.LevelEnded());
            Step();
            ASSERT_EQ(lm.CurrentCountdown(), start - n) << "at second " << n;
        }
        EXPECT_TRUE(lm.LevelEnded());
        EXPECT_TRUE(lm.IsPaused());
        EXPECT_FALSE(lm.LevelActive());
        EXPECT_EQ(lm.LevelWon(), score > 0);
        EXPECT_EQ(analytics->OfKind(score > 0 ? "level_complete" : "level_fail").size(), 1u);
        EXPECT_EQ(analytics->OfKind(score > 0 ? "level_fail" : "level_complete").size(), 0u);
        // A further second of frames must not push the clock below zero.
        StepSeconds(1);
        EXPECT_EQ(lm.CurrentCountdown(), 0);
    }
}

TEST_F(LevelManagerStart, WhilePausedNeitherPickupNorClockChangesABudget) {
    // The pause menu stops time; the bare pause flag keeps time running but drops every budget change.
    for (bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "pause menu" : "Pause(true)");
        Reset();
        LevelManager& lm = StartLevelLikeTheSecond();
        // The first second comes off after 64 frames, so one and a half seconds leave the clock at
        // 19 and well away from the next tick.
        StepSeconds(1.5);
        ASSERT_EQ(lm.CurrentCountdown(), 19);
        const int punches = lm.PunchesLeft();
        if (menu) {
            lm.OnPause();
            EXPECT_EQ(platform::Time::timeScale(), 0.0f);
            EXPECT_TRUE(Obj("Canvas/PauseMenu").activeSelf());
        } else {
            lm.Pause(true);
        }
        StepSeconds(3);
        // Changes in both directions are tried. The -30 is larger than either budget, so if it
        // were applied or merely postponed the level would end, which the checks below would show.
        lm.ExtraTime(5);
        lm.ExtraPuches(5);
        lm.ExtraTime(-30);
        lm.ExtraPuches(-30);
        Touch(kSky);
        StepSeconds(1);
        EXPECT_EQ(lm.CurrentCountdown(), 19);
        EXPECT_EQ(lm.PunchesLeft(), punches);
        EXPECT_FALSE(lm.LevelEnded());

        if (menu) lm.OnResume();
        else lm.Pause(false);
        EXPECT_EQ(platform::Time::timeScale(), 1.0f);
        StepSeconds(1);
        // A full second holds at least one tick, so the clock falls from 19. The exact value is
        // left open because the two kinds of pause treat running time differently.
        EXPECT_LT(lm.CurrentCountdown(), 19);
        // Budget changes count again after the pause: from 18, five more seconds give 23.
        lm.ExtraTime(5);
        EXPECT_GT(lm.CurrentCountdown(), 19);
    }
}

TEST_F(LevelManagerStart, RunningOutOfPunchesEndsTheLevel) {
    LevelManager& lm = StartLevelLikeTheSecond();
    const int punches = lm.PunchesLeft();
    ASSERT_EQ(punches, 15);
    // Runs 14 times for a budget of 15, leaving one punch. Taps on the sky hit no mole, so the
    // score stays 0 and the level must end as lost.
    for (int i = 1; i < punches; ++i) Touch(kSky);
    Step();
    EXPECT_EQ(lm.PunchesLeft(), 1);
    EXPECT_FALSE(lm.LevelEnded());
    Touch(kSky);
    // Read without a Step in between: the last tap itself takes the punch and ends the level.
    EXPECT_EQ(lm.PunchesLeft(), 0);
    EXPECT_TRUE(lm.LevelEnded());
    EXPECT_TRUE(lm.IsPaused());
    EXPECT_EQ(analytics->OfKind("level_fail").size(), 1u);
    EXPECT_TRUE(log.contains("LevelFail: Ok"));
    // The pause button is hidden and later taps do nothing.
    Step();
    EXPECT_FALSE(Obj("Canvas/PauseButton").activeSelf());
    Touch(kSky);
    Step();
    EXPECT_EQ(lm.PunchesLeft(), 0);
    // Still one event, so a tap after the end does not report the defeat a second time.
    EXPECT_EQ(analytics->OfKind("level_fail").size(), 1u);
}

// Ends a level early by score, with both budgets unspent, and follows the leftovers to the results
// scene.
TEST_F(LevelManagerStart, ReachingThreeStarsEndsAsWonAndHandsPunchesAndSecondsToTheResults) {
    // countdown 10, maxSpawnRate 5, two holes: T3 = 2 and 2 punches, 5 with the advert bonus.
    difficulty.minSpawnRate = 1;
    difficulty.maxSpawnRate = 5;
    NoPowerUps();
    LevelManager& lm = StartCustomLevel(Level(6, 10, 5, Only(MoleType::Dumb), HoleRows(2)), {}, "rewardPunch");
    ASSERT_EQ(lm.CurrentLevelDefinition()->GetTargetScore3(), 2);
    ASSERT_EQ(lm.PunchesLeft(), 5);
    ASSERT_TRUE(PunchUntilScore(lm, 2, 8));
    EXPECT_TRUE(lm.LevelEnded());
    // Two points cost two of the five punches. The remainder differs from the score of 2, so the
    // two values cannot be swapped unnoticed in the parameters below.
    EXPECT_EQ(lm.PunchesLeft(), 3);
    // How long the moles took to come up is not fixed, so the remaining seconds are noted here and
    // compared later.
    const int seconds = lm.CurrentCountdown();
    EXPECT_GT(seconds, 0);
    EXPECT_TRUE(lm.LevelWon());
    EXPECT_EQ(analytics->OfKind("level_complete").size(), 1u);
    EXPECT_TRUE(log.contains("LevelComplete: Ok"));
    Step();
    EXPECT_TRUE(Obj("Canvas/TransitionPanel").activeSelf());
    EXPECT_TRUE(WonShown());
    EXPECT_FALSE(TryAgainShown());
    EXPECT_FALSE(Obj("Canvas/PauseButton").activeSelf());

    // Two seconds after the end the results scene is requested with the four parameters already set.
    StepSeconds(2 - 2.0 / kFramesPerSecond);
    EXPECT_EQ(requestedScene, "");
    EXPECT_EQ(lm.CurrentCountdown(), seconds) << "the clock stands still once the level has ended";
    Step();  // the first frame two seconds after the end
    EXPECT_EQ(requestedScene, "LevelEndsScene");
    // These values were captured at the moment of the request, so they show that the parameters
    // were in place before the scene change and not added afterwards.
    EXPECT_EQ(paramsAtRequest["currentLevel"], "6");
    EXPECT_EQ(paramsAtRequest["levelScore"], "2");
    EXPECT_EQ(paramsAtRequest["punchesLeft"], "3");
    EXPECT_EQ(paramsAtRequest["currentCountdown"], std::to_string(seconds));
}

TEST_F(LevelManagerStart, TheLevelEndStoresTheScoreAndShowsTheOutcome) {
    // Targets 7 / 10 / 15. A score below 7 loses, exactly 7 wins; both are stored.
    struct Case {
        int score;
        bool won;
        int32_t stars;  // in the level details of the outcome event
    };
    // The scores stay below 15, since reaching the three-star target would end the level before
    // the punches are taken away.
    for (const Case c : {Case{3, false, 0}, Case{7, true, 1}, Case{10, true, 2}}) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        Reset();
        LevelManager& lm = StartLevelLikeTheSecond([&](LevelManager&) { NoPowerUps(); });
        ASSERT_TRUE(PunchUntilScore(lm, c.score, 15));
        ASSERT_EQ(lm.Score(), c.score);
        // Makes the end independent of time and of punches still left.
        lm.ExtraPuches(-100);  // the punches run out; the punch given back is dropped
        EXPECT_TRUE(lm.LevelEnded());
        EXPECT_EQ(lm.PunchesLeft(), 0);
        EXPECT_EQ(lm.LevelWon(), c.won);
        EXPECT_EQ(analytics->OfKind("level_complete").size(), c.won ? 1u : 0u);
        EXPECT_EQ(analytics->OfKind("level_fail").size(), c.won ? 0u : 1u);
        const auto outcome = analytics->OfKind(c.won ? "level_complete" : "level_fail");
        ASSERT_EQ(outcome.size(), 1u);
        // The parameters are a list of name and value pairs, so the entry is searched by name.
        // std::get throws if the value is not held as an int32_t, so the type is checked along
        // with the number.
        const auto stars = std::find_if(outcome[0].params.begin(), outcome[0].params.end(), [](const auto& p) { return p.first == "stars"; });
        ASSERT_NE(stars, outcome[0].params.end());
        EXPECT_EQ(std::get<int32_t>(stars->second), c.stars);
        // Read before the next Step: the score is stored when the level ends, not when the panel
        // appears.
        const LevelScore* s = StoredScore(2);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->score, c.score);
        Step();
        EXPECT_EQ(WonShown(), c.won);
        EXPECT_EQ(TryAgainShown(), !c.won);
    }
}

TEST_F(LevelManagerStart, ALevelWithThreeStarTargetZeroEndsInItsFirstFrame) {
    // countdownStart equal to maxSpawnRate gives targets 0, 0 and 0 and no punches.
    difficulty.maxSpawnRate = 3;
    // Score 0 already meets a target of 0, so the level counts as won although no punch was
    // possible, and the score of 0 is stored like any other.
    LevelManager& lm = StartCustomLevel(Level(5, 3, 1, Only(MoleType::Dumb), HoleRows(3)));
    EXPECT_TRUE(lm.LevelEnded());
    EXPECT_TRUE(lm.LevelWon());
    EXPECT_EQ(analytics->OfKind("level_complete").size(), 1u);
    ASSERT_NE(StoredScore(5), nullptr);
    EXPECT_EQ(StoredScore(5)->score, 0);
}

TEST_F(LevelManagerStart, LawnBuildsHolesAndGrassInLayoutOrderWithSortingOrdersFromTheWholeLayout) {
    LevelManager& lm = StartCustomLevel(Level(3, 30, 2, Only(MoleType::Dumb),
                                              {At(-2, -0.5f), At(0, 1, LevelObjectType::Grass2), At(2, -0.5f),
                                               At(1, 1.2f, LevelObjectType::Grass1), At(-1, 1.2f, LevelObjectType::Grass3),
                                               At(0, -1)}));
    ASSERT_EQ(lm.HoleAndMoles().size(), 3u);
    // The holes are entries 0, 2 and 5 of the layout, and the expected orders are these indexes
    // plus 4. Grass therefore uses up numbers too; counting holes alone would give 4, 5 and 6.
    const int orders[] = {4, 6, 9};
    const float xs[] = {-2, 2, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        GameObject& hole = lm.HoleAndMoles()[i]->gameObject();
        SCOPED_TRACE("hole " + std::to_string(i));
        auto* group = hole.GetComponentInChildren<platform::SortingGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->sortingOrder, orders[i]);
        EXPECT_FLOAT_EQ(hole.position().x, xs[i]);
        EXPECT_FLOAT_EQ(hole.lossyScale().x, 0.5f);
        EXPECT_FLOAT_EQ(hole.lossyScale().y, 0.5f);
        ASSERT_NE(hole.parent(), nullptr);
        EXPECT_EQ(hole.parent()->parent(), &lm.gameObject()) << "holes sit in the level container under the controller";
    }
    GameObject* container = lm.HoleAndMoles()[0]->gameObject().parent();
    int grass = 0;
    // Grass is recognised by having no hole behaviour. Three tufts and three holes make the six
    // children expected at the end, so a stray object in the container would be noticed.
    for (GameObject* child : container->children()) {
        if (child->GetComponent<HoleAndMoleBehavior>()) continue;
        ++grass;
        EXPECT_FLOAT_EQ(child->lossyScale().x, 0.1f);
        EXPECT_EQ(child->GetComponentInChildren<platform::SortingGroup>(), nullptr);
    }
    EXPECT_EQ(grass, 3);
    EXPECT_EQ(container->children().size(), 6u);
}

// A level that cannot start (no such level, a "level" that is not a number, or a mix naming a kind of mole
// the catalogue lacks) builds no lawn, never ends, sends no result and stores none, tells the player so, and
// goes back to the level selection instead of leaving a dead screen.
TEST_F(LevelManagerStart, ALevelThatCannotStartSaysSoAndGoesBackToTheLevels) {
    struct Case {
        const char* name;
        const char* param;  // the "level" parameter; null: a level of the test's own
    };
    const Case cases[] = {
        {"no such level", "99"},
        {"not a number", "abc"},
        {"a number and more", "1x"},
        {"beyond 32 bits", "99999999999"},
        {"a thief in the mix, none in the mole catalogue", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // A pointer, because the two branches below start the level in different ways and a
        // reference could not be set later.
        LevelManager* started = nullptr;
        if (c.param) {
            started = &LoadPlayScene(c.param);
            Step();
        } else {
            // Removed after Reset and before the start, so that the mix names a Thief for which
            // the catalogue has no pictures.
            std::erase_if(moles.moleSprites, [](const MoleTypeSprites& m) { return m.moleType == MoleType::Thief; });
            started = &StartCustomLevel(Level(7, 30, 1.5f, {{MoleType::Dumb, 50}, {MoleType::Thief, 50}}, HoleRows(3)));
        }
        LevelManager& lm = *started;
        EXPECT_TRUE(lm.HoleAndMoles().empty());
        bool logged = false;
        // Looks for the controller's name and leaves the wording of the message free, since the
        // cases fail for different reasons.
        for (const std::string& line : log.lines()) logged = logged || line.find("LevelManager") != std::string::npos;
        EXPECT_TRUE(logged) << "the failure is written to the debug log";
        Touch(kSky);  // taps do nothing meanwhile
        Step();
        EXPECT_FALSE(lm.LevelEnded());
        EXPECT_TRUE(analytics->OfKind("level_fail").empty());
        EXPECT_TRUE(analytics->OfKind("level_complete").empty());
        platform::GameObject* panel = world->Find("Canvas/MessagePanel");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->activeInHierarchy());
        EXPECT_NE(panel->GetComponentInChildren<platform::Text>()->text.find("not available"), std::string::npos);
        EXPECT_EQ(requestedScene, "");
        // The request must be absent just before and present after 2.5 seconds, so the player has
        // time to read the message.
        StepSeconds(2.5);
        EXPECT_EQ(requestedScene, "LevelSelectionScene");
        PlayerProgressionData progress = Persistence::Load();
        EXPECT_TRUE(!progress.levelScore || progress.levelScore->empty()) << "no score is stored";
    }
}

}  // namespace
}  // namespace thwackery::testing
