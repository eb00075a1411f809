// Tests of the game's analytics sends as a level sees them: a service failing inside every send changes
// nothing in the game, the level end still stores the score and shows the outcome.
#include "services/GameAnalytics.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/ui/Ui.h"
#include "progression/Persistence.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

// Fails inside every send, as the JSON writer once did with a device id that was not UTF-8.
struct FailingService : platform::AnalyticsService {
    platform::AnalyticsResult Standard(platform::StandardEvent, const std::string&, const platform::AnalyticsParams&) override {
        throw std::runtime_error("[json.exception.type_error.316] invalid UTF-8 byte at index 0: 0xFF");
    }
    platform::AnalyticsResult Custom(const std::string&, const platform::AnalyticsParams&) override {
        throw std::runtime_error("[json.exception.type_error.316] invalid UTF-8 byte at index 0: 0xFF");
    }
};

using GameAnalyticsTest = PlayFixture;

TEST_F(GameAnalyticsTest, AFailingSendNeverStopsTheLevelEndFromSavingAndShowingTheOutcome) {
    platform::Analytics::SetService(std::make_unique<FailingService>());
    analytics = nullptr;
    settings.goldenGloveCombo = 1000;
    settings.dynamiteCombo = 1000;
    // A level of the test's own: 20 seconds, three holes of Dumb moles, the one-star target 7.
    LevelManager& lm = StartCustomLevel(Level(2, 20, 2, Only(MoleType::Dumb), HoleRows(3)));
    EXPECT_TRUE(log.contains("LevelStart: InvalidData"));
    ASSERT_TRUE(PunchUntilScore(lm, 7, 15));
    lm.ExtraPuches(-100);
    EXPECT_TRUE(lm.LevelEnded());
    EXPECT_TRUE(log.contains("analytics: LevelComplete not sent: [json.exception.type_error.316] invalid UTF-8 byte at index 0: 0xFF"));
    EXPECT_TRUE(log.contains("LevelComplete: InvalidData"));
    const PlayerProgressionData stored = Persistence::Load();
    ASSERT_TRUE(stored.levelScore.has_value());
    ASSERT_EQ(stored.levelScore->size(), 1u);
    EXPECT_EQ((*stored.levelScore)[0].level, 2);
    EXPECT_EQ((*stored.levelScore)[0].score, 7);
    Step();
    EXPECT_TRUE(Obj("Canvas/TransitionPanel/Won").GetComponent<platform::Image>()->enabled());
    ASSERT_TRUE(StepUntil([&] { return requestedScene == "LevelEndsScene"; }, 5)) << "the results come";
}

}  // namespace
}  // namespace thwackery::testing
