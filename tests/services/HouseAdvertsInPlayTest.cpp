// Tests of the house adverts over the real scenes: a full-screen advert takes the back key and the taps
// meant for the level behind it, that level is frozen from its first frame, and the play scene never
// shows the banner.
#include <memory>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "platform/services/HouseAdverts.h"
#include "platform/core/Time.h"
#include "progression/LevelEndsManager.h"
#include "tests/services/HouseAdvertsFixture.h"

namespace thwackery::testing {
namespace {

using Scenes = SceneManagerWithParameters;

// Plays the real results and play scenes with the house adverts installed, and checks who gets the
// input, the clock and the banner while an advert is up. OpenResults brings up the results screen,
// and a tap on one of its buttons then starts a rewarded advert there or an interstitial over the
// next level. The tests read the LevelManager, the time values, the scene parameters and the
// recorded analytics before and after the advert ends. The order matters: results parameters are
// set before the scene loads, and the adverts must be loaded before a button is tapped.
class HouseAdvertsInPlay : public HouseAdvertsFixture {
protected:

    // Opens the results screen of a level's end, with an interstitial after every won level, and waits
    // until the house adverts have loaded.
    void OpenResults(int level, int score, int punchesLeft, int countdown) {
        // Set before the load, so the values are in place whenever the new scene reads them.
        SetResultsParams(level, score, punchesLeft, countdown);
        settings.showAdEveryXLevels = 1;
        world->scenes().LoadNow("LevelEndsScene");
        // The manager exists only once the scene is loaded, and it gets the fixture's settings
        // before the first frame runs, so the interval of 1 set above applies from the start.
        world->FindObjectOfType<LevelEndsManager>()->gameSettings = &settings;
        platform::HouseAdvertTimings t = house->timings();  // the content's, with no failed shows
        // With a rate above 0 a show may end as failed with no advert on screen, and the tests
        // would then pass or fail by chance.
        t.failureRate = 0;
        house->Configure(t);
        Step();
        // Waiting for the banner as well gives the later hidden-banner checks something to prove:
        // it was up here and was taken down. A failed ASSERT leaves only this helper, not the
        // calling test.
        ASSERT_TRUE(StepUntil([&] { return house->IsReady(std::string("video")) && house->bannerVisible(); }, 5));
    }
    void Tap(std::string_view path) {
        Touch(ScreenPointOf(Obj(path)));
        // One more frame after the touch, because callers check the advert and the active scene
        // straight away.
        Step();
    }
    // Level 5 won and on to level 6: its level, started behind the interstitial shown on the way, or null.
    LevelManager* NextLevelBehindAnInterstitial() {
        // A score equal to the first target already counts as a win, so the won panel with its
        // next button is up.
        OpenResults(5, T1(5), 3, 0);
        Tap("Canvas/WonPanel/NextButton");
        // Fatal gtest assertions need a void function, so a missing advert or level is reported as
        // null and each caller asserts on it.
        if (!house->IsShowing()) return nullptr;
        LevelManager* lm = world->FindObjectOfType<LevelManager>();
        Step();
        return lm && lm->InLevel() ? lm : nullptr;
    }
    void PressBack() {
        Back();
        Step();
    }
    // Copies of the recorded custom events with this name, in the order they were sent, so a test
    // can check both their number and their parameters.
    std::vector<RecordingAnalytics::Sent> Custom(const std::string& name) const {
        std::vector<RecordingAnalytics::Sent> out;
        for (const auto& s : analytics->OfKind("custom"))
            if (s.name == name) out.push_back(s);
        return out;
    }
    int T1(int level) const { return levels.Single(level).GetTargetScore(); }
};

// Score 0 with no punches left and 7 on the countdown gives the failed panel, whose offer starts
// the rewarded advert.
TEST_F(HouseAdvertsInPlay, ARewardedAdvertTakesTheBackKeyAndClosesOnItOnceItsCloseButtonShows) {
    OpenResults(5, 0, 0, 7);
    Tap("Canvas/FailedPanel/Offers/WatchAdPunch");
    ASSERT_TRUE(house->IsShowing());
    PressBack();  // before the close button shows: swallowed
    EXPECT_TRUE(house->IsShowing());
    EXPECT_EQ(world->scenes().activeName(), "LevelEndsScene") << "the results screen never saw the key";
    StepSeconds(1);
    ASSERT_TRUE(world->Find("HouseAdvert/Close")->activeSelf());
    PressBack();
    EXPECT_FALSE(house->IsShowing());
    EXPECT_EQ(world->scenes().activeName(), "Main_screen") << "the skipped advert replays the level";
    EXPECT_EQ(Scenes::GetParam("level"), "5");
    EXPECT_EQ(Scenes::GetParam("rewardKey"), "noReward");
    EXPECT_TRUE(log.contains("Player skipped watching the video ad, no reward."));
    auto sent = Custom("OpenAdReward");
    // Exactly one event, although the back key was pressed twice: the swallowed press reports
    // nothing.
    ASSERT_EQ(sent.size(), 1u);
    // The message is read by position, as the fourth parameter, so reordering the event's
    // parameters breaks this line.
    EXPECT_EQ(std::get<std::string>(sent[0].params[3].second), "Player skipped watching the video ad.");
}

TEST_F(HouseAdvertsInPlay, AnInterstitialTakesTheBackKeyFromTheLevelBehindIt) {
    OpenResults(5, T1(5), 3, 0);
    Tap("Canvas/WonPanel/NextButton");
    ASSERT_TRUE(house->IsShowing());
    ASSERT_EQ(world->scenes().activeName(), "Main_screen");
    LevelManager& lm = *world->FindObjectOfType<LevelManager>();
    // Each pass ends with half a second, so about one second has gone by after the loop and the
    // close button is expected to be active.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press == 0 ? "in the level's first frame" : "half a second later");
        PressBack();
        EXPECT_TRUE(house->IsShowing()) << "the close button has not shown yet";
        EXPECT_FALSE(lm.IsPaused());
        EXPECT_FALSE(Obj("Canvas/PauseMenu").activeSelf());
        StepSeconds(0.5);
    }
    ASSERT_TRUE(world->Find("HouseAdvert/Close")->activeSelf());
    PressBack();
    EXPECT_FALSE(house->IsShowing());
    EXPECT_FALSE(lm.IsPaused());
    EXPECT_FALSE(Obj("Canvas/PauseMenu").activeSelf());
    EXPECT_TRUE(log.contains("Player skipped watching the interstitial ad."));
    Step();
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
}

// Time since the level load is compared with exactly 0: at time scale 0 nothing is added to it, so
// even one unfrozen frame would show.
TEST_F(HouseAdvertsInPlay, TheLevelBehindAnInterstitialIsFrozenFromItsFirstFrame) {
    OpenResults(5, T1(5), 3, 0);
    Tap("Canvas/WonPanel/NextButton");
    ASSERT_TRUE(house->IsShowing());
    ASSERT_EQ(world->scenes().activeName(), "Main_screen");
    LevelManager& lm = *world->FindObjectOfType<LevelManager>();
    Step();
    EXPECT_EQ(platform::Time::timeSinceLevelLoad(), 0.0f) << "its first frame ran at time scale 0";
    const int countdown = lm.CurrentCountdown();
    // Three seconds would be enough for a running countdown to change, and the advert is still up
    // since nothing has closed it.
    StepSeconds(3);
    EXPECT_EQ(platform::Time::timeSinceLevelLoad(), 0.0f);
    EXPECT_EQ(lm.CurrentCountdown(), countdown);
    house->Close();
    Step(2);
    EXPECT_GT(platform::Time::timeSinceLevelLoad(), 0.0f) << "play starts once the advert is gone";
}

TEST_F(HouseAdvertsInPlay, ThePlayScenesBannerStaysHiddenAfterARewardedAdvert) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched to the end" : "skipped");
        // Each pass needs a fresh fixture state, otherwise the skipped case would start from the
        // scene and parameters that the watched case left.
        Reset();
        OpenResults(5, 0, 0, 7);
        Tap("Canvas/FailedPanel/Offers/WatchAdPunch");
        ASSERT_TRUE(house->IsShowing());
        if (watched) {
            // Nothing closes the advert here; it has to run out by itself to count as watched and
            // earn the punch reward.
            ASSERT_TRUE(StepUntil([&] { return !house->IsShowing(); }, 10));
        } else {
            StepSeconds(1);
            house->Close();
        }
        Step();
        ASSERT_EQ(world->scenes().activeName(), "Main_screen");
        EXPECT_EQ(Scenes::GetParam("rewardKey"), watched ? "rewardPunch" : "noReward");
        EXPECT_FALSE(house->bannerVisible());
        // Looks again later because a banner could also be brought up after the level's first
        // frames.
        StepSeconds(5);
        EXPECT_FALSE(house->bannerVisible()) << "not later in the level either";
    }
}

TEST_F(HouseAdvertsInPlay, ATapOnAnInterstitialIsNoPunchInTheLevelBehindIt) {
    LevelManager* level = NextLevelBehindAnInterstitial();
    ASSERT_NE(level, nullptr) << "the next level starts behind an interstitial";
    LevelManager& lm = *level;
    const int punches = lm.PunchesLeft();
    const platform::Vec3 glove = Obj("LeftGlove").position();
    // The same spot is touched with and without the advert, so the advert alone explains why the
    // first touch costs no punch and the second costs one.
    Touch(kSky);
    Step();
    EXPECT_EQ(lm.PunchesLeft(), punches) << "the advert takes the touch";
    EXPECT_EQ(Obj("LeftGlove").position(), glove);
    house->Close();
    Step(2);
    Touch(kSky);
    EXPECT_EQ(lm.PunchesLeft(), punches - 1) << "once the advert is gone a tap is a punch again";
}

// The app goes to the background and comes back through the app's frame loop, during the interstitial
// before a level and again once it has closed: the advert comes first, as it does for the back key.
TEST_F(HouseAdvertsInPlay, ComingBackFromTheBackgroundDuringAnInterstitialLeavesTheLevelToTheAdvert) {
    struct Case {
        const char* name;
        bool advertClosedFirst;
    };
    for (const Case c : {Case{"while the interstitial shows", false}, Case{"after it has closed", true}}) {
        SCOPED_TRACE(c.name);
        Reset();
        LevelManager* level = NextLevelBehindAnInterstitial();
        ASSERT_NE(level, nullptr) << "the next level starts behind an interstitial";
        LevelManager& lm = *level;
        if (c.advertClosedFirst) {
            house->Close();
            Step(2);
        }
        ASSERT_FALSE(lm.IsPaused());
        // The loop is built on the fixture's own world and backend, so its frames drive the level
        // and advert under test. Pause and Resume each take effect in the frame that follows,
        // hence one Frame call after each.
        thwackery::FrameLoop loop{*world, *backend};
        backend->Pause();
        ASSERT_TRUE(loop.Frame());
        ASSERT_TRUE(loop.inBackground());
        backend->Resume();
        ASSERT_TRUE(loop.Frame());
        ASSERT_FALSE(loop.inBackground());
        // The return pauses the level only when no advert covers it: false while the interstitial
        // shows, true once it has closed.
        const bool paused = c.advertClosedFirst;
        EXPECT_EQ(house->IsShowing(), !c.advertClosedFirst);
        EXPECT_EQ(lm.IsPaused(), paused);
        EXPECT_EQ(Obj("Canvas/PauseMenu").activeSelf(), paused);
        std::size_t pauseSends = 0;
        // Adds 1 for each matching visit, so a pause reported twice would give 2 and fail, which a
        // mere check for presence would miss.
        for (const auto& sent : analytics->OfKind("screen_visit")) pauseSends += sent.name == "OnGamePause";
        EXPECT_EQ(pauseSends, paused ? 1u : 0u);
        // In this case the level is now rightly paused, so the unpaused checks below apply only to
        // the case where the advert was still showing.
        if (c.advertClosedFirst) continue;
        // Once the advert is closed the level plays on, unpaused.
        StepSeconds(1);
        house->Close();
        Step(2);
        EXPECT_FALSE(lm.IsPaused());
        EXPECT_FALSE(Obj("Canvas/PauseMenu").activeSelf());
        EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    }
}

}  // namespace
}  // namespace thwackery::testing
