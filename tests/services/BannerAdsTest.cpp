// Tests of the banner: its start-up wait for the service, the banner rule on every scene change with the
// case-insensitive match of excluded scenes, and a destroyed banner component never being called.
#include <memory>
#include <string>
#include <vector>

#include "services/BannerAds.h"
#include "tests/audio/AudioFixture.h"
#include "tests/services/ScriptedAdverts.h"

namespace thwackery::servicestest {
namespace {

using platform::GameObject;

// Puts a scripted advert service in place of the real one, so that a test decides when the
// placement is ready and when a banner is loaded, and then reads the calls the banner component
// made.
class BannerAdsTest : public audiotest::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        auto s = std::make_unique<ScriptedAdverts>();
        // The pointer is taken before ownership moves to Adverts; it lets the tests script the
        // service and read its calls afterwards.
        ads = s.get();
        platform::Adverts::SetService(std::move(s));
        ids.bannerGooglePlayStoreId = "2222";
        // A builder that adds nothing lets the tests load a scene of any name and see only the
        // effect of the change itself.
        world->scenes().SetBuilder([](platform::World&, const std::string&) {});
    }
    BannerAds& MakeBanner(std::vector<std::string> excluded) {
        BannerAds* b = nullptr;
        // The lambda captures by reference and sets b, so it has to run before Build returns.
        Build("BannerAdsManager", [&](GameObject& o) {
            b = o.AddComponent<BannerAds>();
            b->gameIds = &ids;
            b->excludedScenes = std::move(excluded);
        });
        return *b;
    }
    // The banner calls (show, hide, position) since the last look.
    std::vector<std::string> BannerCalls() {
        std::vector<std::string> out;
        for (const auto& c : ads->calls)
            if (c.rfind("ShowBanner", 0) == 0 || c.rfind("HideBanner", 0) == 0 || c.rfind("SetBannerPosition", 0) == 0)
                out.push_back(c);
        // Drops every recorded call, also those not returned, such as Initialize. Check such calls
        // before calling this.
        ads->calls.clear();
        return out;
    }

    AdGameIds ids;
    ScriptedAdverts* ads = nullptr;
};

TEST_F(BannerAdsTest, ExcludedScenesMatchIgnoringCase) {
    BannerAds& b = MakeBanner({"Main_screen", "Intro"});
    // Whole names are compared: "Main_screen2" and "Main" are not excluded, although one extends
    // the listed name and the other begins it.
    const std::vector<std::pair<std::string, bool>> cases{
        {"Main_screen", true}, {"main_screen", true}, {"MAIN_SCREEN", true}, {"intro", true},
        {"Main_screen2", false}, {"Main", false}, {"LevelSelectionScene", false}, {"", false},
    };
    for (const auto& [scene, excluded] : cases) EXPECT_EQ(b.IsExcluded(scene), excluded) << scene;
    BannerAds& none = MakeBanner({});
    EXPECT_FALSE(none.IsExcluded("Main_screen"));
}

TEST_F(BannerAdsTest, WaitsForThePlacementAndTheBannerThenAppliesTheRule) {
    world->scenes().LoadNow("Start");
    MakeBanner({"Main_screen"});
    Step(3);
    EXPECT_EQ(ads->CallsStarting("Initialize:"), std::vector<std::string>{"Initialize:2222:test"});
    EXPECT_TRUE(BannerCalls().empty()) << "nothing before the placement is ready";
    ads->ready["banner"] = true;
    Step(3);
    // Readiness of the placement alone sets the position; showing waits for bannerLoaded as well.
    EXPECT_EQ(BannerCalls(), std::vector<std::string>{"SetBannerPosition:bottom"}) << "no banner before one is loaded";
    ads->bannerLoaded = true;
    Step();
    EXPECT_EQ(BannerCalls(), std::vector<std::string>{"ShowBanner:banner"});
    Step(3);
    EXPECT_TRUE(BannerCalls().empty()) << "the start-up routine has ended";
}

TEST_F(BannerAdsTest, SceneChangesHideOnExcludedScenesWhateverTheirCaseAndShowElsewhere) {
    ads->ready["banner"] = true;
    ads->bannerLoaded = true;
    world->scenes().LoadNow("Start");
    MakeBanner({"Main_screen"});
    Step(2);
    // Throws away the calls of the start-up, so that the checks below see only those of the scene
    // changes.
    BannerCalls();
    world->scenes().LoadNow("MAIN_SCREEN");
    // No Step lies between the load and this check: the rule is applied during LoadNow itself.
    EXPECT_EQ(BannerCalls(), std::vector<std::string>{"HideBanner:keep"});
    world->scenes().LoadNow("LevelEndsScene");
    EXPECT_EQ(BannerCalls(), std::vector<std::string>{"ShowBanner:banner"});
    world->scenes().LoadNow("Main_screen");
    EXPECT_EQ(BannerCalls(), std::vector<std::string>{"HideBanner:keep"});
}

TEST_F(BannerAdsTest, SceneChangesShowNothingWhileThePlacementIsNotReadyButStillHideOnExcludedScenes) {
    world->scenes().LoadNow("Start");
    MakeBanner({"Main_screen"});
    Step(2);
    BannerCalls();
    world->scenes().LoadNow("LevelSelectionScene");
    Step(2);
    EXPECT_TRUE(BannerCalls().empty());
    world->scenes().LoadNow("Main_screen");
    // Hiding does not depend on the placement, which is still not ready here.
    EXPECT_EQ(BannerCalls(), std::vector<std::string>{"HideBanner:keep"});
}

TEST_F(BannerAdsTest, DestroyedBannerIsNotCalledOnLaterSceneChanges) {
    ads->ready["banner"] = true;
    ads->bannerLoaded = true;
    // With nothing excluded and the advert ready and loaded, a live banner would answer the later
    // scene change with ShowBanner, so the empty list at the end is a real result.
    BannerAds& b = MakeBanner({});
    Step(2);
    world->Destroy(&b.gameObject());
    Step();
    EXPECT_TRUE(log.contains("Destroyed"));
    BannerCalls();
    world->scenes().LoadNow("LevelSelectionScene");
    EXPECT_TRUE(BannerCalls().empty());
}

}  // namespace
}  // namespace thwackery::servicestest
