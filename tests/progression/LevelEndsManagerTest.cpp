// Tests of the level-results screen on the shipped scene: won and failed panels, the stars' timeline,
// the advert offers and interstitials (through a scripted advert service), the rate-us prompt, next
// level, replay, share and the back key.
#include <algorithm>
#include <string>
#include <vector>

#include "services/NativeShare.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Share.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Preferences.h"
#include "platform/core/Time.h"
#include "progression/BackToLevelGrid.h"
#include "progression/LevelEndsManager.h"
#include "services/PlayStoreVarsObject.h"
#include "tests/level/PlayFixture.h"
#include "tests/services/ScriptedAdverts.h"

namespace thwackery::testing {
namespace {

using platform::AdResult;
using platform::GameObject;
using Scenes = SceneManagerWithParameters;

// The tests stand in for the play scene. They store its results as scene parameters, load the
// results screen, press its buttons, then read which scene came up and which parameters were left
// for it. Adverts go through a scripted service, which gives an outcome when a test calls Deliver.
class LevelEndsManagerTest : public PlayFixture {
protected:
    // Tests that loop over rows call this again for each row, so every row gets a new advert
    // service and none sees the adverts or calls of the row before.
    void SetUp() override {
        PlayFixture::SetUp();
        auto scripted = std::make_unique<servicestest::ScriptedAdverts>();
        // The pointer is taken before the move, which leaves the unique_ptr empty.
        ads = scripted.get();
        platform::Adverts::SetService(std::move(scripted));
    }

    // Opens the results screen for a level's end and runs its first frame.
    LevelEndsManager& Open(int level, int score, int punchesLeft = 3, int countdown = 5,
                           const std::function<void(LevelEndsManager&)>& configure = {}) {
        // Parameters travel between scenes as strings, and they have to be stored before the scene
        // that reads them is loaded.
        Scenes::SetParam("currentLevel", std::to_string(level));
        Scenes::SetParam("levelScore", std::to_string(score));
        Scenes::SetParam("punchesLeft", std::to_string(punchesLeft));
        Scenes::SetParam("currentCountdown", std::to_string(countdown));
        return OpenAsSet(configure);
    }
    // For tests that store the parameters themselves, such as a level that is not a number, which
    // Open could not pass.
    LevelEndsManager& OpenAsSet(const std::function<void(LevelEndsManager&)>& configure = {}) {
        world->scenes().LoadNow("LevelEndsScene");
        auto* m = world->FindObjectOfType<LevelEndsManager>();
        if (!m) throw std::runtime_error("the results scene has no LevelEndsManager");
        // Runs after the load, when the manager exists, but before the first frame, so that
        // replaced settings or levels are in place when the screen chooses its panel.
        if (configure) configure(*m);
        Step();
        // Taken after the first step, so Elapsed() is 0 when the test gets control.
        startFrame = platform::Time::frameCount();
        return *m;
    }
    // The panel in front: "won", "failed", "rateUs", "message" or "" when none is.
    std::string Showing() {
        // Asked from the front backwards, since a panel further back may still be active: the
        // message can open over the failed panel and must win.
        if (Obj("Canvas/MessagePanel").activeSelf()) return "message";
        if (Obj("Canvas/RateUs").activeSelf()) return "rateUs";
        if (Obj("Canvas/WonPanel").activeSelf()) return "won";
        if (Obj("Canvas/FailedPanel").activeSelf()) return "failed";
        return "";
    }
    // From left to right, so the first entry is the one-star target's star.
    std::vector<bool> FilledStars() {
        std::vector<bool> out;
        for (const char* s : {"FilledStar1", "FilledStar2", "FilledStar3"}) out.push_back(Obj(std::string("Canvas/WonPanel/") + s).activeSelf());
        return out;
    }
    // The extra punches come first and the extra time second, in the same order as the expected
    // lists in the tests.
    std::vector<bool> Offers() {
        return {Obj("Canvas/FailedPanel/Offers/WatchAdPunch").activeSelf(), Obj("Canvas/FailedPanel/Offers/WatchAdTime").activeSelf()};
    }
    // Goes through touch input and not the button's handler, so a button that is covered or hidden
    // does not react.
    void Tap(std::string_view path) {
        Touch(ScreenPointOf(Obj(path)));
        Step();
    }
    // The button of that name on the panel in front.
    void Press(const std::string& button) { Tap(std::string(Showing() == "won" ? "Canvas/WonPanel/" : "Canvas/FailedPanel/") + button); }
    // Keeps the order in which the parameters were sent. The tests compare that order, then pick
    // values by position.
    std::vector<std::string> Keys(const platform::AnalyticsParams& params) {
        std::vector<std::string> out;
        for (const auto& [k, v] : params) out.push_back(k);
        return out;
    }
    // Returns copies of all matching events, so a test can check the count and catch an event that
    // was sent twice.
    std::vector<RecordingAnalytics::Sent> Custom(const std::string& name) {
        std::vector<RecordingAnalytics::Sent> out;
        for (const auto& s : analytics->OfKind("custom"))
            if (s.name == name) out.push_back(s);
        return out;
    }
    // std::get throws when the value holds another type, so this also checks that the parameter
    // was sent as a string.
    static std::string Str(const platform::AnalyticsValue& v) { return std::get<std::string>(v); }
    // The targets are worked out from the level definitions, so retuning a level does not break
    // the tests. The fixture's levels must agree with those the scene uses, unless a test points
    // the screen at the fixture's.
    int T1(int level) const { return levels.Single(level).GetTargetScore(); }
    int T2(int level) const { return levels.Single(level).GetTargetScore2(); }
    int T3(int level) const { return levels.Single(level).GetTargetScore3(); }
    // Seconds of game time since the screen's first frame.
    double Elapsed() const { return static_cast<double>(platform::Time::frameCount() - startFrame) / kFramesPerSecond; }

    // Not owned: the service belongs to platform::Adverts, and this pointer is good until another
    // service is set.
    servicestest::ScriptedAdverts* ads = nullptr;
    uint64_t startFrame = 0;
};

// The scores stand on both sides of the targets, since a mistake between "at least" and "more
// than" shows nowhere else. One point under the first target fails, and a score above the third
// still gives three stars.
TEST_F(LevelEndsManagerTest, ScoreDecidesThePanelAndTheStarsThatLand) {
    struct Case {
        int score;
        const char* panel;
        std::vector<bool> stars;
    };
    const int level = 1;
    const std::vector<Case> cases = {
        {T1(level) - 1, "failed", {false, false, false}},
        {T1(level), "won", {true, false, false}},  // exactly the one-star target wins
        {T2(level) - 1, "won", {true, false, false}},
        {T2(level), "won", {true, true, false}},
        {T3(level), "won", {true, true, true}},
        {T3(level) + 20, "won", {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        SetUp();
        Open(level, c.score, 3, 0);
        // Long enough for the whole timeline, whose last event, the third star's sound and the
        // hiding of its empty star, comes at 4.5 seconds.
        StepSeconds(5);
        EXPECT_EQ(Showing(), c.panel);
        EXPECT_EQ(FilledStars(), c.stars);
        // An empty star is hidden exactly when its filled one has landed.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Get<platform::Image>("Canvas/WonPanel/Star" + std::to_string(i + 1)).enabled(), !c.stars[static_cast<std::size_t>(i)]);
        // A won level must not offer extra punches or time, although this one ended with the
        // countdown at 0.
        if (std::string(c.panel) == "won") {
            EXPECT_EQ(Offers(), (std::vector<bool>{false, false}));
        }
        TearDown();
    }
}

// Samples the screen before every step and notes when each star first shows, sounds and loses its
// empty twin, so an event that is a single frame late fails the test.
TEST_F(LevelEndsManagerTest, ThreeStarsLandAtOneTwoAndThreeSecondsWithTheirSoundsHalfASecondAfterTheNext) {
    Open(1, T3(1));
    const SoundManager* sounds = content->Asset<SoundManager>("SoundManager");
    // -1 means not seen yet. The checks for < 0 keep the first time and stop later frames from
    // overwriting it.
    std::vector<double> shown(3, -1), played(3, -1), hidden(3, -1);
    // Runs a second past the last expected event at 4.5, so a late one is recorded with its time
    // instead of staying at -1.
    while (Elapsed() < 5.5) {
        for (std::size_t i = 0; i < 3; ++i) {
            std::string n = std::to_string(i + 1);
            GameObject& filled = Obj("Canvas/WonPanel/FilledStar" + n);
            if (shown[i] < 0 && filled.activeSelf()) shown[i] = Elapsed();
            if (played[i] < 0 && filled.GetComponent<platform::AudioSource>()->playCount() > 0) played[i] = Elapsed();
            if (hidden[i] < 0 && !Get<platform::Image>("Canvas/WonPanel/Star" + n).enabled()) hidden[i] = Elapsed();
        }
        Step();
    }
    // Exact comparison of doubles works here because a time is a whole number of frames divided by
    // the frame rate, and whole and half seconds have exact values. At 60 frames a second, for
    // instance, frame 150 gives exactly 2.5.
    EXPECT_EQ(shown, (std::vector<double>{1.0, 2.0, 3.0}));
    // Each sound comes 1.5 seconds after its own star. The first plays at 2.5, half a second after
    // the second star, and the third keeps the same distance although no star follows it.
    EXPECT_EQ(played, (std::vector<double>{2.5, 3.5, 4.5}));
    // The empty star goes in the very frame its filled star sounds, not when the filled star
    // appears.
    EXPECT_EQ(hidden, played);
    for (const char* n : {"1", "2", "3"})
        EXPECT_EQ(Obj(std::string("Canvas/WonPanel/FilledStar") + n).GetComponent<platform::AudioSource>()->clip, sounds->filledStarClip);
    LevelEndsManager* m = world->FindObjectOfType<LevelEndsManager>();
    // Once the timeline is over, the manager holds the audio source of the last star it handled.
    EXPECT_EQ(m->filledStarAudioSource(), Obj("Canvas/WonPanel/FilledStar3").GetComponent<platform::AudioSource>());
}

TEST_F(LevelEndsManagerTest, WonPanelPlaysEveryParticleEffectOnceAndTheFailedPanelNone) {
    Open(1, T1(1));
    auto effects = Obj("Particles").GetComponentsInChildren<platform::ParticleSystem>();
    // With no effects found, the loops would check nothing and the test would pass for the wrong
    // reason.
    ASSERT_FALSE(effects.empty());
    for (auto* e : effects) EXPECT_EQ(e->plays(), 1) << e->gameObject().Path();
    // A new world starts the play counts from 0, so the plays of the won panel cannot be mistaken
    // for the failed panel's.
    TearDown();
    SetUp();
    Open(1, 0, 0, 3);
    for (auto* e : Obj("Particles").GetComponentsInChildren<platform::ParticleSystem>()) EXPECT_EQ(e->plays(), 0);
}

// A target of 0 is met by a score of 0, so this level can't be lost, even with nothing hit.
TEST_F(LevelEndsManagerTest, LevelWithAllTargetsZeroIsWonWithThreeStarsOnAScoreOfZero) {
    LevelDefinition bare = Level(1, 20, 1.5f, Only(MoleType::Dumb), {});  // no holes: every target is 0
    // The level is built by hand, so its difficulty has to be linked before it is copied into the
    // list and asked for its targets.
    bare.difficulty = &difficulty;
    levels.levels = {bare};
    // The rest of the test rests on this: were the third target above 0, a score of 0 would not
    // earn three stars.
    ASSERT_EQ(bare.GetTargetScore3(), 0);
    // The fixture owns the list, so the pointer stays good for as long as the screen uses it.
    Open(1, 0, 3, 0, [&](LevelEndsManager& m) { m.levelSettings = &levels; });
    // Just past 3.0, when the third star lands.
    StepSeconds(3.1);
    EXPECT_EQ(Showing(), "won");
    EXPECT_EQ(FilledStars(), (std::vector<bool>{true, true, true}));
}

// Follows one rewarded advert from the offer to the replay: the offers shown, the request for the
// advert, the wait for its outcome, then the reward key, the level and the analytics event.
TEST_F(LevelEndsManagerTest, FailedPanelOffersWhatRanOutAndAFinishedAdvertRewardsIt) {
    struct Case {
        // 0 or less counts as run out, so the row with -2 and -1 must behave like the one with two
        // zeros.
        int punches, countdown;
        std::vector<bool> offers;  // extra punches, extra time
        const char* reward;
        const char* rewardType;
    };
    // With both run out, the reward is punches although the loop presses the extra time button. It
    // follows from what ran out, with punches first, and not from the button pressed.
    const std::vector<Case> cases = {
        {0, 12, {true, false}, "rewardPunch", "punches"},
        {5, 0, {false, true}, "rewardTime", "time"},
        {0, 0, {true, true}, "rewardPunch", "punches"},
        {-2, -1, {true, true}, "rewardPunch", "punches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("punches " + std::to_string(c.punches) + ", countdown " + std::to_string(c.countdown));
        SetUp();
        // Without this the advert counts as not ready, and the button would replay at once without
        // a reward.
        ads->ready["rewardedVideo"] = true;
        Open(2, 0, c.punches, c.countdown);
        ASSERT_EQ(Showing(), "failed");
        EXPECT_EQ(Offers(), c.offers);
        // The panel names the score one star needed, and the offers shown stand centred in their row.
        EXPECT_EQ(world->Find("Canvas/FailedPanel/TargetText")->GetComponent<platform::Text>()->text,
                  "ONE STAR NEEDED " + std::to_string(T1(2)) + " POINTS");
        // Both start far outside any screen, so the first visible offer replaces them. With one
        // offer they become its two edges, with two the outer edges of the pair.
        float left = 1e9f, right = -1e9f;
        for (const char* offer : {"Canvas/FailedPanel/Offers/WatchAdPunch", "Canvas/FailedPanel/Offers/WatchAdTime"})
            if (platform::GameObject* o = world->Find(offer); o->activeSelf()) {
                const platform::Rect r = platform::Ui::ScreenRect(*o);
                left = std::min(left, r.x);
                right = std::max(right, r.x + r.w);
            }
        const platform::Rect row = platform::Ui::ScreenRect(*world->Find("Canvas/FailedPanel/Offers"));
        // Compares the middle of the visible span with the middle of the row, to half a unit.
        // Offers from 100 to 300 have their middle at 200, so a single offer left in its place
        // beside a hidden one would fail.
        EXPECT_NEAR((left + right) * 0.5f, row.x + row.w * 0.5f, 0.5f);
        // Either offer button asks for the same advert; press the last one shown.
        Tap(c.offers[1] ? "Canvas/FailedPanel/Offers/WatchAdTime" : "Canvas/FailedPanel/Offers/WatchAdPunch");
        // Comparing the whole list also proves that one tap asks for a single advert.
        EXPECT_EQ(ads->CallsStarting("Show:"), std::vector<std::string>{"Show:rewardedVideo"});
        Step(3);
        EXPECT_EQ(world->scenes().activeName(), "LevelEndsScene");  // waits for the outcome
        // The outcome alone does not change the scene; the step after it does.
        ads->Deliver(AdResult::Finished);
        Step();
        EXPECT_EQ(world->scenes().activeName(), "Main_screen");
        // The parameters are how the replayed level learns of its bonus: which reward it gets, and
        // which level to open.
        EXPECT_EQ(Scenes::GetParam("rewardKey"), c.reward);
        EXPECT_EQ(Scenes::GetParam("level"), "2");
        auto sent = Custom("OpenAdReward");
        // Stops here when no event came, because the lines below index the first one.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(Keys(sent[0].params),
                  (std::vector<std::string>{"level", "advertisementType", "rewardType", "rewardResult", "playtime", "deviceId", "version"}));
        // The level is sent as a number, the one value here not read as a string.
        EXPECT_EQ(std::get<int32_t>(sent[0].params[0].second), 2);
        EXPECT_EQ(Str(sent[0].params[1].second), "rewardedAd");
        EXPECT_EQ(Str(sent[0].params[2].second), c.rewardType);
        EXPECT_EQ(Str(sent[0].params[3].second), "Player finished watching the video ad.");
        EXPECT_TRUE(log.contains("Player finished watching the video ad and is being rewarded with extra time or punches."));
        EXPECT_TRUE(log.contains("OpenAdReward: Ok"));
        TearDown();
    }
}

// Either outcome still starts the level again, so an advert that breaks down does not strand the
// player. The event is sent as well and records why no reward was given.
TEST_F(LevelEndsManagerTest, FailedOrSkippedAdvertReplaysWithoutABonus) {
    struct Case {
        AdResult result;
        const char* logLine;
        const char* rewardResult;
    };
    // The log line and the event's text differ in wording for the same outcome, so each has its
    // own column.
    for (const Case& c : {Case{AdResult::Failed, "video ad failed, no reward.", "Video ad failed, no reward."},
                          Case{AdResult::Skipped, "Player skipped watching the video ad, no reward.", "Player skipped watching the video ad."}}) {
        SCOPED_TRACE(c.logLine);
        SetUp();
        ads->ready["rewardedVideo"] = true;
        Open(4, 0, 0, 7);
        Tap("Canvas/FailedPanel/Offers/WatchAdPunch");
        ads->Deliver(c.result);
        Step();
        EXPECT_EQ(world->scenes().activeName(), "Main_screen");
        // An explicit "noReward" is stored, so the play scene has a value to read in this case
        // too.
        EXPECT_EQ(Scenes::GetParam("rewardKey"), "noReward");
        EXPECT_EQ(Scenes::GetParam("level"), "4");
        EXPECT_TRUE(log.contains(c.logLine));
        auto sent = Custom("OpenAdReward");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(Str(sent[0].params[3].second), c.rewardResult);
        TearDown();
    }
}

TEST_F(LevelEndsManagerTest, RewardedAdvertNotReadyReplaysAtOnceWithoutAnEvent) {
    // Scene parameters outlive the scene that set them. If the replay did not overwrite this one,
    // the level would start with a bonus nobody earned.
    Scenes::SetParam("rewardKey", "rewardTime");  // from an earlier advert
    Open(3, 0, 0, 9);
    Tap("Canvas/FailedPanel/Offers/WatchAdPunch");
    // The tap's own step is enough, as there is no outcome to wait for.
    EXPECT_EQ(world->scenes().activeName(), "Main_screen");
    EXPECT_EQ(Scenes::GetParam("rewardKey"), "noReward");
    EXPECT_EQ(Scenes::GetParam("level"), "3");
    EXPECT_TRUE(ads->CallsStarting("Show:").empty());
    EXPECT_TRUE(Custom("OpenAdReward").empty());
}

// Four conditions must hold together: the level was won, the setting is not 0, it divides the
// level, and an advert is ready. Level 6 with a setting of 3 shows one; level 4 leaves a remainder
// of 1 and does not.
TEST_F(LevelEndsManagerTest, InterstitialFollowsWonLevelsThatAreMultiplesOfTheSetting) {
    struct Case {
        int every, level;
        bool won, ready, shown;
    };
    // A setting of 0 turns interstitials off. The won levels here stay clear of 10 and 20, where
    // the rate-us prompt would come up in place of the won panel and its button.
    const std::vector<Case> cases = {
        {3, 3, true, true, true},   {3, 6, true, true, true},    {3, 4, true, true, false},
        {0, 3, true, true, false},  {3, 3, false, true, false},  {3, 3, true, false, false},
        {1, 7, true, true, true},   {5, 15, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("every " + std::to_string(c.every) + ", level " + std::to_string(c.level) + (c.won ? " won" : " lost") +
                     (c.ready ? ", ready" : ", not ready"));
        SetUp();
        // Interstitials use the "video" placement, which is made ready separately from
        // "rewardedVideo".
        ads->ready["video"] = c.ready;
        settings.showAdEveryXLevels = c.every;
        Open(c.level, c.won ? T1(c.level) : 0, 0, 0, [&](LevelEndsManager& m) { m.gameSettings = &settings; });
        Press("NextButton");
        // The advert never holds up the game: the checks below expect the next level at once in
        // all rows, shown or not, won or lost.
        EXPECT_EQ(ads->CallsStarting("Show:").size(), c.shown ? 1u : 0u);
        EXPECT_EQ(world->scenes().activeName(), "Main_screen");
        EXPECT_EQ(Scenes::GetParam("level"), std::to_string(c.level + 1));
        EXPECT_EQ(Scenes::GetParam("rewardKey"), "noReward");
        TearDown();
    }
}

// The next level loads without waiting for the advert, so its outcome can arrive when the manager
// that asked for it no longer exists. The report must therefore not depend on that object.
TEST_F(LevelEndsManagerTest, InterstitialOutcomeArrivingAfterTheScreenIsGoneIsStillReported) {
    ads->ready["video"] = true;
    settings.showAdEveryXLevels = 3;
    Open(6, T1(6), 3, 0, [&](LevelEndsManager& m) { m.gameSettings = &settings; });
    Press("NextButton");
    ASSERT_EQ(world->scenes().activeName(), "Main_screen");
    // Makes sure the screen really is gone; otherwise the late delivery below would prove nothing.
    ASSERT_EQ(world->FindObjectOfType<LevelEndsManager>(), nullptr);
    Step(2);
    ads->Deliver(AdResult::Skipped);
    Step();
    auto sent = Custom("OpenInterstitialAd");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Keys(sent[0].params),
              (std::vector<std::string>{"level", "advertisementType", "interstitialResult", "playtime", "deviceId", "version"}));
    // The event names level 6, which was just finished, although level 7 is loading by now.
    EXPECT_EQ(std::get<int32_t>(sent[0].params[0].second), 6);
    EXPECT_EQ(Str(sent[0].params[2].second), "Player skipped watching the interstitial ad.");
    EXPECT_TRUE(log.contains("Player skipped watching the interstitial ad."));
    EXPECT_TRUE(log.contains("OpenInterstitialAd: Ok"));
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
}

TEST_F(LevelEndsManagerTest, InterstitialOutcomeSetsTheTimeScaleBackToOne) {
    // Stops the clock first, so the 1 checked below can only come from the callback.
    platform::Time::SetTimeScale(0);
    // Called without any results screen open: the callback is static and gets the level as an
    // argument.
    LevelEndsManager::PresentInterstitialAdCallback(9, AdResult::Failed);
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_TRUE(log.contains("Interstitial ad failed to show."));
}

// There is no next level to lead into, so the closing scene takes its place and the interstitial
// is left out.
TEST_F(LevelEndsManagerTest, WinningTheLastLevelLeadsToTheClosingSceneWithoutAnInterstitial) {
    const int last = levels.LastLevel();
    ads->ready["video"] = true;
    // With this setting and an advert ready, only the rule for the last level can keep the
    // interstitial away.
    settings.showAdEveryXLevels = 1;  // due after every level
    Open(last, T1(last), 3, 0, [&](LevelEndsManager& m) { m.gameSettings = &settings; });
    Press("NextButton");
    EXPECT_EQ(world->scenes().activeName(), "EndOfLastLevelScene");
    EXPECT_TRUE(ads->CallsStarting("Show:").empty());
}

// Losing the last level does not earn the closing scene. The message stays up for a set time, then
// the grid opens by itself.
TEST_F(LevelEndsManagerTest, NextAfterLosingTheLastLevelShowsAMessageAndGoesBackToTheGrid) {
    const int last = levels.LastLevel();
    Open(last, 0, 0, 4);
    Press("NextButton");
    EXPECT_EQ(Showing(), "message");
    EXPECT_EQ(Obj("Canvas/MessagePanel").GetComponentInChildren<platform::Text>()->text, LevelEndsManager::kNoLevelMessage);
    Tap("Canvas/FailedPanel/ReplayButton");  // hidden behind the message: nothing happens
    // A replay would have stored the level here, so the empty value shows that the tap did
    // nothing.
    EXPECT_EQ(Scenes::GetParam("level"), "");
    // Looks a quarter of a second before the change is due and, half a second later, a quarter
    // after it. This pins the delay without depending on the exact frame.
    StepSeconds(kBackToLevelGridSeconds - 0.25);
    EXPECT_EQ(world->scenes().activeName(), "LevelEndsScene");
    StepSeconds(0.5);
    EXPECT_EQ(world->scenes().activeName(), "LevelSelectionScene");
    EXPECT_EQ(Scenes::GetParam("level"), "");  // the play scene was never asked for
}

// Bad parameters end in the same message and the same way back to the grid as a missing next
// level, not in a panel for a level that does not exist.
TEST_F(LevelEndsManagerTest, ResultsThatNameNoLevelShowTheMessageInsteadOfAPanel) {
    // Not a number, a number without a level, and nothing at all.
    for (const char* level : {"abc", "99", ""}) {
        SCOPED_TRACE(std::string("currentLevel \"") + level + "\"");
        SetUp();
        Scenes::SetParam("currentLevel", level);
        Scenes::SetParam("levelScore", "12");
        // No punches and no time left would normally bring up the failed panel with both offers,
        // so the message has to win over it.
        Scenes::SetParam("punchesLeft", "0");
        Scenes::SetParam("currentCountdown", "0");
        OpenAsSet();
        EXPECT_EQ(Showing(), "message");
        StepSeconds(kBackToLevelGridSeconds + 0.1);
        EXPECT_EQ(world->scenes().activeName(), "LevelSelectionScene");
        TearDown();
    }
}

// Won or lost, a replay opens the same level without a bonus and reports one restart.
TEST_F(LevelEndsManagerTest, ReplayKeepsTheLevelAndReportsARestart) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        SetUp();
        // A leftover reward from an earlier advert, which the replay has to overwrite; the last
        // level's bonus must not carry over.
        Scenes::SetParam("rewardKey", "rewardPunch");
        Open(5, won ? T3(5) : 0, 0, 0);
        Press("ReplayButton");
        EXPECT_EQ(world->scenes().activeName(), "Main_screen");
        EXPECT_EQ(Scenes::GetParam("level"), "5");
        EXPECT_EQ(Scenes::GetParam("rewardKey"), "noReward");
        auto sent = Custom("LevelRestart");
        // Exactly one event per press, and the checks below index it.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(Keys(sent[0].params), (std::vector<std::string>{"level", "playtime", "deviceId", "version"}));
        EXPECT_EQ(std::get<int32_t>(sent[0].params[0].second), 5);
        EXPECT_TRUE(log.contains("LevelRestart: Ok"));
        TearDown();
    }
}

TEST_F(LevelEndsManagerTest, BackKeyAndHomeButtonReturnToTheLevelGrid) {
    Open(2, T1(2));
    // The key press is handled in the next frame, so it needs a step of its own; Press brings its
    // step along.
    Back();
    Step();
    EXPECT_EQ(world->scenes().activeName(), "LevelSelectionScene");
    TearDown();
    SetUp();
    Open(2, 0, 0, 3);
    Press("HomeButton");
    EXPECT_EQ(world->scenes().activeName(), "LevelSelectionScene");
}

// The prompt needs three things: a won level, one of its levels (10 and 20 here, not 11), and a
// stored choice that is missing or 4. It comes up in place of the won panel.
TEST_F(LevelEndsManagerTest, RateUsPromptComesFirstOnItsLevelsWhileTheStoredChoiceSaysAskLater) {
    struct Case {
        int level;
        bool won;
        // -1 lies outside the stored values and means that the test writes no preference at all,
        // as for a player who was never asked.
        int stored;  // -1: no stored choice
        bool prompt;
    };
    // As the tests below show, 4 is what the ask later button stores, 5 the don't ask button and 3
    // the rate button. So only the first lets the prompt come back.
    const std::vector<Case> cases = {
        {10, true, -1, true},  {10, false, -1, false}, {11, true, -1, false}, {20, true, 4, true},
        {25, true, 5, false},  {30, true, 3, false},   {30, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.won ? " won" : " lost") + ", stored " + std::to_string(c.stored));
        SetUp();
        // Written after SetUp and before the screen opens, since the screen decides on the prompt
        // in its first frame.
        if (c.stored >= 0) platform::Preferences::SetInt("rateUsUserOption", c.stored);
        Open(c.level, c.won ? T3(c.level) : 0, 0, 0);
        EXPECT_EQ(Showing(), c.prompt ? "rateUs" : (c.won ? "won" : "failed"));
        if (c.prompt) {
            // By two seconds two stars would have landed, had their timeline started behind the
            // prompt.
            StepSeconds(2);
            EXPECT_FALSE(Obj("Canvas/WonPanel").activeSelf());
            EXPECT_EQ(FilledStars(), (std::vector<bool>{false, false, false}));  // no star lands behind the prompt
        }
        TearDown();
    }
}

// Both buttons store the answer and open the won panel in the same frame, and the stars then land
// as if the panel had just opened.
TEST_F(LevelEndsManagerTest, AskLaterAndDontAskCloseThePromptAndOpenTheWonPanel) {
    struct Case {
        const char* button;
        int stored;
    };
    for (const Case& c : {Case{"AskLaterButton", 4}, Case{"DontAskButton", 5}}) {
        SCOPED_TRACE(c.button);
        SetUp();
        Open(10, T1(10));
        ASSERT_EQ(Showing(), "rateUs");
        Tap(std::string("Canvas/RateUs/Panel/") + c.button);
        EXPECT_EQ(Showing(), "won");
        EXPECT_EQ(platform::Preferences::GetInt("rateUsUserOption", -1), c.stored);
        // The star times count from here, when the won panel opens, and not from the opening of
        // the screen. Otherwise the time spent on the prompt would make stars land early.
        uint64_t opened = platform::Time::frameCount();
        StepSeconds(1.0);
        EXPECT_EQ(FilledStars(), (std::vector<bool>{true, false, false}));
        // Confirms that exactly one second of frames went by, so the first star landed on its
        // second after the prompt closed.
        EXPECT_EQ(platform::Time::frameCount() - opened, static_cast<uint64_t>(kFramesPerSecond));
        TearDown();
    }
}

// Unlike the other two answers, this one leaves the prompt in front and does not open the won
// panel. The choice is stored at once, so the prompt does not return on a later level.
TEST_F(LevelEndsManagerTest, RateUsAnswerKeepsThePromptWhileTheStorePageOpens) {
    Open(20, T1(20));
    Tap("Canvas/RateUs/Panel/RateUsButton");
    EXPECT_EQ(Showing(), "rateUs");
    EXPECT_FALSE(Obj("Canvas/WonPanel").activeSelf());
    EXPECT_EQ(platform::Preferences::GetInt("rateUsUserOption", -1), 3);
}

TEST_F(LevelEndsManagerTest, ShareHandsTheMessageOverAtTheEndOfTheFrameAndShowsTheNoticeForAMoment) {
    std::vector<std::pair<std::string, std::string>> shared;
    // The handler records the calls in place of the system's share dialog.
    platform::Share::SetHandler([&](const std::string& subject, const std::string& text) { shared.emplace_back(subject, text); });
    // The screen keeps a pointer to this object, so it has to live until the message has been
    // built.
    PlayStoreVarsObject store{"https://play.google.com/store/apps/details?id=com.example.thwackery"};
    LevelEndsManager& m = Open(1, T1(1), 3, 0, [&](LevelEndsManager& screen) { screen.playStore = &store; });
    // Called directly and not by a tap: a tap steps a frame, which would hide that the message
    // waits for the frame's end.
    m.OnShare();
    EXPECT_TRUE(shared.empty());  // waits for the end of the frame
    Step();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].first, "Thwackery! Whach a mole game");
    EXPECT_EQ(shared[0].second, "Hey! I'm playing Thwackery! You should give it a try! => " + store.thwackeryUrl);
    EXPECT_TRUE(Obj("Canvas/ShareNotice").activeSelf());
    // A little more than the notice's time, so the check does not hang on the exact frame in which
    // it closes.
    StepSeconds(LevelEndsManager::kNoticeSeconds + 0.1);
    EXPECT_FALSE(Obj("Canvas/ShareNotice").activeSelf());
    // Sharing leaves the player on the results screen.
    EXPECT_EQ(world->scenes().activeName(), "LevelEndsScene");
}

TEST_F(LevelEndsManagerTest, ScoreTextsShowTheLevelAndItsScore) {
    // The level and the score go in as numbers, pass through the scene parameters as strings, and
    // must come out unchanged in one text.
    Open(7, 23, 0, 5);
    EXPECT_EQ(Get<platform::Text>("Canvas/FailedPanel/ScoreText").text, "LEVEL 7   SCORE 23");
}

}  // namespace
}  // namespace thwackery::testing
