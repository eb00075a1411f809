// Tests of the "READY... GO!" opening on the shipped play scene, in levels of the tests' own: it shows only over
// a level without a tutorial balloon, takes no touch, leaves by itself, and the level's clock and moles start exactly as they always do.
#include "level/ReadyGo.h"

#include <string>
#include <utility>
#include <vector>

#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

class ReadyGoTest : public PlayFixture {
protected:
    // Three holes of the plainest mole; `balloons` may give it a tutorial balloon.
    LevelManager& StartOwnLevel(int number, const TutorialsObject* balloons = nullptr) {
        return StartCustomLevel(Level(number, 20, 2, Only(MoleType::Dumb), HoleRows(3)), [&](LevelManager& lm) {
            if (balloons) lm.tutorials = balloons;
        });
    }
    bool Showing() { return Obj("Canvas/ReadyGo").activeInHierarchy(); }
    // The larger of the two words' scales: above 0 while one of them is on screen.
    float WordScale() {
        return std::max(Obj("Canvas/ReadyGo/Ready").localScale().x, Obj("Canvas/ReadyGo/Go").localScale().x);
    }
};

TEST_F(ReadyGoTest, ALevelWithoutABalloonOpensWithReadyGoAndItsClockRunsFromTheFirstFrame) {
    LevelManager& lm = StartOwnLevel(2);
    ASSERT_TRUE(lm.LevelActive()) << "the level has no balloon";
    const int32_t countdown = lm.CurrentCountdown();
    const int32_t punches = lm.PunchesLeft();
    ASSERT_TRUE(Showing());
    Step(8);
    EXPECT_GT(WordScale(), 0.5f) << "READY is on screen";
    Touch(kSky);
    Step();
    EXPECT_EQ(lm.PunchesLeft(), punches - 1) << "a tap during READY is a punch";
    // The clock took its first second exactly one second after the level's first frame, as without the words.
    Step(kFramesPerSecond - 11);
    EXPECT_EQ(lm.CurrentCountdown(), countdown);
    Step();
    EXPECT_EQ(lm.CurrentCountdown(), countdown - 1);
    StepSeconds(0.5);
    EXPECT_FALSE(Showing()) << "gone within a second and a half";
}

TEST_F(ReadyGoTest, TheWordsAreGoneBeforeTheFirstMoleComesUp) {
    for (int level : {2, 36}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Reset();
        StartLevel(level);
        ASSERT_TRUE(Showing());
        std::vector<std::pair<const platform::GameObject*, float>> restingMoles;  // each mole and its height at rest
        for (HoleAndMoleBehavior* hole : world->FindObjectsOfType<HoleAndMoleBehavior>()) {
            const platform::GameObject* mole = hole->gameObject().Find("MoleContainer/Mole");
            ASSERT_NE(mole, nullptr);
            restingMoles.emplace_back(mole, mole->localPosition().y);
        }
        ASSERT_FALSE(restingMoles.empty());
        for (int frame = 0; Showing(); ++frame, Step()) {
            ASSERT_LT(frame, 2 * kFramesPerSecond) << "the words leave by themselves";
            for (const auto& [mole, rest] : restingMoles)
                ASSERT_EQ(mole->localPosition().y, rest) << mole->Path() << " rose at frame " << frame << " under the words";
        }
    }
}

TEST_F(ReadyGoTest, ALevelWithABalloonNeverShowsIt) {
    const TutorialsObject balloons = BalloonsFor({1, 4});
    for (int level : {1, 4}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Reset();
        LevelManager& lm = StartOwnLevel(level, &balloons);
        ASSERT_TRUE(Obj("Canvas/TutorialPanel").activeSelf());
        EXPECT_FALSE(Showing()) << "nothing beside the balloon";
        Touch(ScreenPointOf(Obj("Canvas/TutorialPanel/PlayButton")));
        Step();
        ASSERT_TRUE(lm.LevelActive());
        for (int i = 0; i < kFramesPerSecond; ++i, Step()) ASSERT_FALSE(Showing()) << "nor after it, frame " << i;
    }
}

}  // namespace
}  // namespace thwackery::testing
