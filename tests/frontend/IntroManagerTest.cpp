// Tests of the intro: its five steps, their log lines, skipping and the smoke correction, on the shipped scene.
#include <string>
#include <vector>

#include "frontend/IntroManager.h"
#include "platform/Frame.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "tests/frontend/FrontendFixture.h"

namespace thwackery::testing {
namespace {

// These tests follow the shipped intro through its current step name, its log lines and the one
// picture that is active. Time moves only when a test steps frames, while NextStep and the next
// area advance it at once.
class IntroManagerTest : public FrontendFixture {
protected:
    IntroManager& Load() {
        LoadScene("Intro");
        Step();  // the first frame: the first step starts
        return *world->FindObjectOfType<IntroManager>();
    }
    std::vector<std::string> SkipLines() const {
        std::vector<std::string> out;
        for (const auto& l : log.lines())
            if (l.rfind("Skipping ", 0) == 0) out.push_back(l);
        return out;
    }
    // Gives the number of the single active picture, 0 if none is, or -1 if several are. With
    // pictures 2 and 4 active, shown becomes 2 and then -1, and a further one keeps it at -1.
    int ShownPicture() const {
        int shown = 0;
        for (int i = 1; i <= 5; ++i)
            if (Obj("Canvas/Intro" + std::to_string(i)).activeSelf()) shown = shown ? -1 : i;
        return shown;
    }
    bool Grown(int hole) const {
        auto* a = Obj("Canvas/Intro3/Hole" + std::to_string(hole)).GetComponent<platform::Animator>();
        return a->currentStateName() != "Hidden";
    }
};

TEST_F(IntroManagerTest, WithoutInputEachStepLogsOnceAndTheTitleLoadsAfterTheLastWait) {
    IntroManager& intro = Load();
    EXPECT_EQ(intro.CurrentStep(), "BeginIntro");
    EXPECT_EQ(ShownPicture(), 1);
    const int holes = 4;  // the shipped intro's growing holes
    // 5 + 5 + (0.6 x holes + 5) + 5 + 10 seconds in all.
    const double total = 5 + 5 + (0.6 * holes + 5) + 5 + 10;
    StepSeconds(total - 0.1);
    EXPECT_EQ(intro.CurrentStep(), "Intro05");
    EXPECT_EQ(ShownPicture(), 5);
    EXPECT_TRUE(leftFor.empty() && !world->scenes().hasPending());
    // A step that ends by its own wait logs the same Skipping line as one cut short by the player.
    EXPECT_EQ(SkipLines(), (std::vector<std::string>{"Skipping BeginIntro to Intro02", "Skipping Intro02 to Intro03",
                                                     "Skipping Intro03 to Intro04", "Skipping Intro04 to Intro05"}));
    StepSeconds(0.2);
    EXPECT_EQ(SkipLines().back(), "Skipping Intro05 to SkipTutorial");
    EXPECT_EQ(leftFor, "Start");
}

TEST_F(IntroManagerTest, NextRightAfterTheStartGoesToTheSecondPicture) {
    IntroManager& intro = Load();
    Click("Canvas/NextArea");
    EXPECT_EQ(SkipLines(), std::vector<std::string>{"Skipping BeginIntro to Intro02"});
    EXPECT_EQ(intro.CurrentStep(), "Intro02");
    EXPECT_EQ(ShownPicture(), 2);
}

TEST_F(IntroManagerTest, NextDuringTheHolesMovesOnAndLeavesTheRestUngrown) {
    IntroManager& intro = Load();
    intro.NextStep();
    intro.NextStep();  // now in Intro03: the first hole grows at once, the second after 0.6 s
    // 0.7 seconds covers one 0.6 second gap but not the second at 1.2, so exactly two holes have
    // grown.
    StepSeconds(0.7);
    EXPECT_TRUE(Grown(1));
    EXPECT_TRUE(Grown(2));
    intro.NextStep();
    EXPECT_EQ(intro.CurrentStep(), "Intro04");
    // Holes three and four were due at 1.2 and 1.8 seconds, so three more seconds would show them
    // if the growing went on.
    StepSeconds(3);
    EXPECT_FALSE(Grown(3));
    EXPECT_FALSE(Grown(4));
}

TEST_F(IntroManagerTest, NextInTheLastStepLeavesForTheTitleWithTheSoundStopped) {
    IntroManager& intro = Load();
    for (int i = 0; i < 4; ++i) intro.NextStep();
    EXPECT_EQ(intro.CurrentStep(), "Intro05");
    intro.NextStep();
    EXPECT_FALSE(Get<platform::AudioSource>("IntroManager").isPlaying());
    // No frame is stepped after the last NextStep, so the load is still queued here rather than
    // done.
    EXPECT_TRUE(world->scenes().hasPending());
}

TEST_F(IntroManagerTest, AtTimeScaleZeroTheWaitsNeverEnd) {
    IntroManager& intro = Load();
    platform::Time::SetTimeScale(0);
    // Thirty seconds of frames is well past the first step's 5 second wait, so only the stopped
    // clock can hold it there. NextStep does not depend on that clock.
    StepSeconds(30);
    EXPECT_EQ(intro.CurrentStep(), "BeginIntro");
    intro.NextStep();
    EXPECT_EQ(intro.CurrentStep(), "Intro02");
}

TEST_F(IntroManagerTest, SmokesKeepTheirPlaceOnTheLayoutAspectAndMoveOutOnANarrowerScreen) {
    struct Case {
        int w, h;
        // For 1440 by 1080 the screen aspect is 1.333 against the layout's 1.778, so the factor is
        // 1.333 and an x of 300 would become 400.
        float factor;  // layout aspect over screen aspect
    } cases[] = {{1920, 1080, 1.0f}, {1440, 1080, (16.0f / 9.0f) / (1440.0f / 1080.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetUp();
        world->screen().SetSize(c.w, c.h);
        LoadScene("Intro");
        // The position is read after the load but before the first frame, because the correction
        // is applied during that frame.
        platform::Vec2 before = Obj("Canvas/Intro5/Smoke1").rect.anchoredPosition;
        platform::RunFrame(*world, platform::RawInput{{}, false, false, false, false, c.w, c.h}, kDt);
        platform::Vec2 after = Obj("Canvas/Intro5/Smoke1").rect.anchoredPosition;
        EXPECT_FLOAT_EQ(after.x, before.x * c.factor);
        EXPECT_FLOAT_EQ(after.y, before.y * c.factor);
    }
}

}  // namespace
}  // namespace thwackery::testing
