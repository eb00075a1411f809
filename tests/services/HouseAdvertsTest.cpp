// Tests of the house adverts: readiness after the load time, the full-screen advert with its countdown and
// close button, the three outcomes, the failure rate, and the banner strip at the bottom centre.
#include <string>
#include <vector>

#include "platform/services/HouseAdverts.h"
#include "platform/ui/Ui.h"
#include "tests/audio/AudioFixture.h"

namespace thwackery::servicestest {
namespace {

using platform::AdResult;
using platform::GameObject;
using platform::HouseAdverts;

// Drives a HouseAdverts service directly, without the game's scenes, and checks its readiness, its
// outcomes and its banner. SetUp gives it short fixed timings and no failures; a test then
// initialises it, runs frames until the load time is over, and shows a placement. The outcome
// comes back through the callback that Show passes in, and outcomes keeps them all in order of
// delivery. Since that list is not cleared within a test, later expectations include the earlier
// results too.
class HouseAdvertsTest : public audiotest::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        platform::HouseAdvertTimings t;
        // Loading takes 0.5 s, an interstitial 2 s and a rewarded advert 3 s, with the close
        // button after 1 s. The waits in the tests are chosen around these values.
        t.loadSeconds = 0.5f;
        t.videoSeconds = 2.0f;
        t.rewardedSeconds = 3.0f;
        t.closableAfterSeconds = 1.0f;
        t.failureRate = 0.0f;
        house.Configure(t);
        // An empty builder lets a test load a scene by any name, so what is found afterwards was
        // kept across the load and not built by it.
        world->scenes().SetBuilder([](platform::World&, const std::string&) {});
    }
    // Counts 64 frames to a second, so quarter seconds are whole frames: 1.25 becomes 80. Smaller
    // fractions are cut off.
    void Seconds(double s) { Step(static_cast<int>(s * 64)); }
    // Shows a placement and collects its outcomes.
    void Show(const platform::AdPlacement& placement) {
        house.Show(placement, {[this](AdResult r) { outcomes.push_back(r); }});
    }

    HouseAdverts house;
    std::vector<AdResult> outcomes;
};

TEST_F(HouseAdvertsTest, PlacementsBecomeReadyAfterTheLoadTime) {
    EXPECT_FALSE(house.IsReady("video")) << "not before Initialize";
    house.Initialize("1234", true);
    EXPECT_FALSE(house.IsReady("video"));
    Seconds(0.5);
    for (const char* id : {"video", "rewardedVideo", "banner"}) EXPECT_TRUE(house.IsReady(std::string(id))) << id;
    EXPECT_TRUE(house.IsReady(std::nullopt)) << "the default placement is the interstitial";
    // The load time has passed for the known placements, so this one is refused for its name
    // alone.
    EXPECT_FALSE(house.IsReady(std::string("nonsense")));
    EXPECT_TRUE(house.IsBannerLoaded());
}

TEST_F(HouseAdvertsTest, WatchedToTheEndFinishesAndClosingEarlySkips) {
    house.Initialize("1234", true);
    Seconds(0.5);
    Show(std::string("rewardedVideo"));
    EXPECT_TRUE(house.IsShowing());
    EXPECT_FALSE(house.IsReady("video")) << "one advert at a time";
    GameObject* advert = world->Find("HouseAdvert");
    ASSERT_NE(advert, nullptr);
    ASSERT_NE(advert->GetComponent<platform::Canvas>(), nullptr);
    auto* art = advert->Find("Art")->GetComponent<platform::Image>();
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(advert->Find("Countdown/Seconds")->GetComponent<platform::Text>()->text, "3");
    EXPECT_FALSE(advert->Find("Close")->activeSelf()) << "the close button waits";
    Seconds(1.25);
    EXPECT_TRUE(advert->Find("Close")->activeSelf());
    // After 1.25 of 3 seconds, 1.75 remain and the text reads 2, so the part second is not cut
    // off.
    EXPECT_EQ(advert->Find("Countdown/Seconds")->GetComponent<platform::Text>()->text, "2");
    // Brings the total to 3.25 s, past the rewarded length, so the advert ends by itself.
    Seconds(2);
    EXPECT_EQ(outcomes, std::vector<AdResult>{AdResult::Finished});
    EXPECT_FALSE(house.IsShowing());
    // The advert's object is looked up one frame after the end, while IsShowing is already false
    // at once.
    Step();
    EXPECT_EQ(world->Find("HouseAdvert"), nullptr);

    Seconds(0.5);  // the next advert loads
    Show(std::string("video"));
    // Between the 1 s at which closing is allowed and the 2 s at which the video would finish, so
    // the click gives Skipped.
    Seconds(1.25);
    world->Find("HouseAdvert/Close")->GetComponent<platform::Button>()->onClick.Invoke();
    EXPECT_EQ(outcomes, (std::vector<AdResult>{AdResult::Finished, AdResult::Skipped}));
    EXPECT_FALSE(house.IsShowing());
}

TEST_F(HouseAdvertsTest, AnAdvertOnScreenSurvivesASceneLoadAndRunsOnAtTimeScaleZero) {
    house.Initialize("1234", true);
    Seconds(0.5);
    Show(std::nullopt);
    // Frames keep running but scaled time stands still, so reaching Finished after 2.25 s shows
    // that the advert counts unscaled time.
    platform::Time::SetTimeScale(0);
    world->scenes().LoadNow("Next");
    Seconds(2.25);
    EXPECT_EQ(outcomes, std::vector<AdResult>{AdResult::Finished});
}

TEST_F(HouseAdvertsTest, FailsWhenNotReadyOrWhenTheFailureDrawSaysSo) {
    Show(std::string("video"));
    // No frame has run since Show, so the failure is delivered within the call itself.
    EXPECT_EQ(outcomes, std::vector<AdResult>{AdResult::Failed}) << "not initialised";
    house.Initialize("1234", true);
    Seconds(0.5);
    platform::HouseAdvertTimings t = house.timings();
    // Certain failure makes the draw predictable. The load time is over by now, so this second
    // failure comes from the rate and not from readiness.
    t.failureRate = 1.0f;
    house.Configure(t);
    Show(std::string("rewardedVideo"));
    EXPECT_EQ(outcomes, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
    EXPECT_FALSE(house.IsShowing());
    EXPECT_EQ(world->Find("HouseAdvert"), nullptr);
}

TEST_F(HouseAdvertsTest, BannerSitsAtTheBottomCentreAndHidingKeepsItLoaded) {
    house.Initialize("1234", true);
    Seconds(0.5);
    house.SetBannerPosition(platform::BannerPosition::BottomCenter);
    house.ShowBanner("banner");
    GameObject* banner = world->Find("HouseBanner/Banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->rect.anchorMin.x, 0.5f);
    EXPECT_EQ(banner->rect.anchorMin.y, 0.0f);
    // With the anchor at the bottom and the pivot on the strip's lower edge, the banner stands on
    // the screen edge whatever its height.
    EXPECT_EQ(banner->rect.pivot.y, 0.0f);
    EXPECT_TRUE(house.bannerVisible());
    house.HideBanner(false);
    EXPECT_FALSE(house.bannerVisible());
    world->scenes().LoadNow("Next");
    house.ShowBanner("banner");
    // Compares pointers: a strip rebuilt after the load would look the same but fail here.
    EXPECT_EQ(world->Find("HouseBanner/Banner"), banner) << "the same strip, kept across the load";
    EXPECT_TRUE(house.bannerVisible());
}

}  // namespace
}  // namespace thwackery::servicestest
