// Tests of the advert manager: the freeze of game time and audio while an advert shows and how the time
// scale is restored, the not-ready warning, the default placement, the default handler and the single instance.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "services/AdManager.h"
#include "tests/audio/AudioFixture.h"
#include "tests/services/ScriptedAdverts.h"

namespace thwackery::servicestest {
namespace {

using platform::AdResult;
using platform::GameObject;
using platform::Time;

// Builds on the audio fixture because an advert stops both game time and sound, so the tests need
// a world to step and a mixer to listen to. Adverts come from a scripted service that a test
// controls and whose calls it can read back.
class AdManagerTest : public audiotest::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        auto s = std::make_unique<ScriptedAdverts>();
        // Ownership moves to the platform in the next line, so a plain pointer is kept for
        // scripting. It is valid only while this service stays installed.
        ads = s.get();
        platform::Adverts::SetService(std::move(s));
        ids.adManagerGooglePlayStoreId = "1111";
        ids.bannerGooglePlayStoreId = "2222";
    }
    // The ids are assigned inside the build callback, so they are in place before the caller takes
    // the first step. The manager keeps a pointer to the fixture's `ids`, not a copy.
    AdManager& MakeManager(const std::string& name = "AdManager") {
        AdManager* m = nullptr;
        Build(name, [&](GameObject& o) {
            m = o.AddComponent<AdManager>();
            m->gameIds = &ids;
        });
        return *m;
    }
    // A voice that is playing, to see the global audio pause in the mix.
    platform::AudioSource& Tune() {
        platform::AudioSource* src = nullptr;
        Build("Tune", [&](GameObject& o) {
            src = o.AddComponent<platform::AudioSource>();
            src->clip = &menu;
            src->loop = true;
        });
        src->Play();
        return *src;
    }
    // Mixes 64 stereo frames, two floats each, and returns the very first sample. Zero stands for
    // silence in these tests, and a value above zero shows that the tune is heard.
    float Mixed() {
        float out[2 * 64] = {};
        mixer.Mix(out, 64);
        return out[0];
    }

    AdGameIds ids;
    ScriptedAdverts* ads = nullptr;
};

// A handler that ignores the time scale leaves the restoring to the manager, which puts back the
// scale it found. The exception is 0: it comes back as 1, since restoring it would leave the game
// standing still after the advert.
TEST_F(AdManagerTest, AdvertFreezesTimeAndAudioAndRestoresTheScaleItFound) {
    // Time scale at the request -> after the advert, with a handler that leaves the time scale alone.
    const std::vector<std::pair<float, float>> cases{{1.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}};
    for (auto [before, after] : cases) {
        AdManager& m = MakeManager();
        Tune();
        Step();
        ads->ready["rewardedVideo"] = true;
        Time::SetTimeScale(before);
        std::vector<AdResult> outcomes;
        m.ShowRewardedVideoAd([&](AdResult r) { outcomes.push_back(r); });
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(platform::AudioSource::globalPause());
        const float gameTime = Time::time();
        // Several steps pass while the advert shows, so that game time would visibly advance if
        // the freeze covered only the first frame.
        Step(5);
        EXPECT_EQ(Time::time(), gameTime) << "game time stands still while the advert shows";
        EXPECT_EQ(Mixed(), 0.0f) << "audio is paused while the advert shows";
        EXPECT_EQ(Time::timeScale(), 0.0f);

        ads->Deliver(AdResult::Finished);
        EXPECT_EQ(outcomes, std::vector<AdResult>{AdResult::Finished});
        // The outcome has already reached the handler, but the time scale and the audio pause are
        // checked only after a further step, in which the manager notices that the advert is over.
        Step();
        EXPECT_EQ(Time::timeScale(), after) << "scale before the advert: " << before;
        EXPECT_FALSE(platform::AudioSource::globalPause());
        EXPECT_GT(Mixed(), 0.0f);
        // A second manager would remove itself while this one lives, so it must go before the next
        // case builds its own. The step carries out the destruction.
        world->Destroy(&m.gameObject());
        Step();
    }
}

// The freeze follows the service's showing state and not the outcome. No outcome is delivered here
// at all, yet game time and audio resume.
TEST_F(AdManagerTest, FreezeEndsOnTheFirstFrameTheServiceStopsShowing) {
    AdManager& m = MakeManager();
    Step();
    ads->ready["video"] = true;
    m.ShowInterstitialAd([](AdResult) {});
    Step(3);
    ads->showing = false;  // the advert is gone; the outcome comes later
    // Changing the service's state does nothing by itself; the scale stays 0 until the manager's
    // next step.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Step();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(platform::AudioSource::globalPause());
}

// The request freezes time at once, even though no advert can show. The handler is not called, so
// game code waiting for an outcome gets none, and the earlier scale of 0.5 is back once the steps
// have run.
TEST_F(AdManagerTest, NotReadyGivesOneWarningNoOutcomeAndAOneFrameFreeze) {
    AdManager& m = MakeManager();
    Step();
    Time::SetTimeScale(0.5f);
    int outcomes = 0;
    m.ShowRewardedVideoAd([&](AdResult) { ++outcomes; });
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Step(3);
    EXPECT_EQ(outcomes, 0);
    // Readiness is asked first, and with no advert ready the service is not told to show one.
    EXPECT_TRUE(ads->CallsStarting("Show:").empty());
    std::vector<std::string> warnings;
    for (const auto& line : log.lines())
        if (line.find("Ad was not ready") != std::string::npos) warnings.push_back(line);
    // The size is asserted before the first element is read, and it also shows that further steps
    // do not repeat the warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Ad was not ready. Zone: rewardedVideo"), std::string::npos) << warnings[0];
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FALSE(platform::AudioSource::globalPause());
}

// An empty placement is passed on to the service, whose record writes it as "<default>". The
// request always asks for readiness first and goes on to show only when the answer is yes.
TEST_F(AdManagerTest, EmptyPlacementAsksTheDefaultPlacement) {
    AdManager& m = MakeManager();
    Step();
    m.Video = "";
    ads->calls.clear();
    m.ShowInterstitialAd([](AdResult) {});
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"IsReady:<default>"}));
    ASSERT_FALSE(log.lines().empty());
    const std::string& warning = log.lines().back();
    // Compares the end of the line only, because log lines may begin with other text. The message
    // must stop right after the label, with no placement name behind it.
    EXPECT_EQ(warning.substr(warning.size() - std::string("Ad was not ready. Zone: ").size()), "Ad was not ready. Zone: ");

    ads->ready[""] = true;
    ads->calls.clear();
    // Cleared so that the line about showing the advert can be required to be the only one.
    log.clear();
    m.ShowInterstitialAd([](AdResult) {});
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"IsReady:<default>", "Show:<default>"}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].substr(log.lines()[0].size() - std::string("Showing ad for zone: ").size()), "Showing ad for zone: ");
}

// Called without a handler, the manager supplies its own, which treats a failed, skipped and
// finished advert alike.
TEST_F(AdManagerTest, DefaultHandlerSetsTheTimeScaleToOneForEveryOutcome) {
    for (AdResult r : {AdResult::Failed, AdResult::Skipped, AdResult::Finished}) {
        AdManager& m = MakeManager();
        Step();
        ads->ready["video"] = true;
        m.ShowInterstitialAd();
        EXPECT_EQ(ads->CallsStarting("Show:").back(), "Show:video");
        ASSERT_EQ(Time::timeScale(), 0.0f);
        ads->Deliver(r);
        // No step lies between the delivery and this check, so the handler itself has set the
        // scale rather than the manager's later restoring.
        EXPECT_EQ(Time::timeScale(), 1.0f) << platform::AdResultName(r);
        world->Destroy(&m.gameObject());
        Step();
    }
}

// Readiness belongs to a single placement: one being ready says nothing about another or about the
// default one. The name is handed over as given, an empty one included.
TEST_F(AdManagerTest, ReadinessIsAskedForThePlacementGiven) {
    AdManager& m = MakeManager();
    ads->ready["rewardedVideo"] = true;
    EXPECT_TRUE(m.IsAdWithZoneIdReady(m.RewardedVideo));
    EXPECT_FALSE(m.IsAdWithZoneIdReady(m.Video));
    EXPECT_FALSE(m.IsAdWithZoneIdReady(""));
    EXPECT_EQ(ads->calls.back(), "IsReady:<default>");
}

// The first manager outlives the scene change, so a scene that builds its own would end up with
// two. The later one gives way, and the service is initialised once only.
TEST_F(AdManagerTest, SecondManagerInALaterSceneRemovesItselfAndTheFirstStaysInstance) {
    AdManager& first = MakeManager("First");
    EXPECT_EQ(AdManager::instance(), &first);
    Step();
    EXPECT_EQ(ads->CallsStarting("Initialize:"), std::vector<std::string>{"Initialize:1111:test"});
    world->scenes().SetBuilder([&](platform::World&, const std::string&) { MakeManager("Second"); });
    world->scenes().LoadNow("Next");
    // Leaves time for the duplicate to be destroyed, which happens at the end of a frame and not
    // during the load.
    Step(2);
    EXPECT_EQ(AdManager::instance(), &first);
    EXPECT_EQ(world->Find("Second"), nullptr);
    EXPECT_NE(world->Find("First"), nullptr);
    EXPECT_EQ(ads->CallsStarting("Initialize:").size(), 1u) << "the duplicate starts nothing";
    world->Destroy(&first.gameObject());
    Step();
    // Destroying the owner clears the instance, so callers read null instead of a pointer to a
    // freed object.
    EXPECT_EQ(AdManager::instance(), nullptr);
}

// The instance must not outlive its world even when the manager gets no chance to clear it, or the
// next caller would follow a dangling pointer.
TEST_F(AdManagerTest, InstanceReadsNullOnceItsWorldIsFreed) {
    MakeManager();
    ASSERT_NE(AdManager::instance(), nullptr);
    world.reset();  // freed without the end-of-frame destruction: no OnDestroy runs
    EXPECT_EQ(AdManager::instance(), nullptr);
    world = std::make_unique<platform::World>();  // the fixture's tear-down expects one
}

TEST_F(AdManagerTest, FreezeStartedBeforeASceneChangeCarriesOn) {
    AdManager& m = MakeManager();
    Step();
    world->scenes().SetBuilder([](platform::World&, const std::string&) {});
    ads->ready["video"] = true;
    Time::SetTimeScale(0.5f);
    m.ShowInterstitialAd([](AdResult) {});
    world->scenes().Request("Next");
    // The load happens while the advert still shows, and the steps reach into the new scene. Time
    // has to stay frozen there.
    Step(2);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ads->Deliver(AdResult::Skipped);
    Step();
    // The scale noted before the scene change is the one restored after it, because the manager
    // holding it was carried over.
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

}  // namespace
}  // namespace thwackery::servicestest
