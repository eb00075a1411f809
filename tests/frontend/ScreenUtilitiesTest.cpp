// Tests of the parallax timing, the single-instance rule, the safe area and the panel slide timings.
#include <string>

#include "frontend/DontDestroyAndKeepSingleInstance.h"
#include "frontend/PanelAnimator.h"
#include "frontend/Parallaxer.h"
#include "frontend/SafeArea.h"
#include "frontend/StartGameController.h"
#include "frontend/TestSceneManager.h"
#include "platform/Frame.h"
#include "platform/ui/Screen.h"
#include "platform/core/Time.h"
#include "tests/frontend/FrontendFixture.h"

namespace thwackery::testing {
namespace {
using platform::GameObject;

// Fixture for the parallax tests. Make builds a configured Parallaxer, InUse counts the pool
// entries now on screen, and Frame runs one frame of a chosen length, so a test can place the
// spawn timer exactly.
class ParallaxerTest : public FrontendFixture {
protected:
    // Sets every field before Wake, because an immediate spawn is already in the pool when Make
    // returns, with no frame run in between.
    Parallaxer& Make(int pool, float rate, bool immediate = false) {
        MainCamera();
        GameObject* o = Build("Clouds");
        Parallaxer* p = o->AddComponent<Parallaxer>();
        p->Template = content->Template("Cloud");
        p->poolSize = pool;
        p->shiftSpeed = 1;
        p->spawnRate = rate;
        p->ySpawnRange = {0.5f, 1.5f};
        p->defaultSpawnPosition = {10, 0, 0};
        p->spawnImmediate = immediate;
        p->immediateSpawnPosition = {2, 0, 0};
        p->targetAspectRatio = {16, 9};
        Wake(o);
        return *p;
    }
    int InUse(const Parallaxer& p) const {
        int n = 0;
        for (const auto& e : p.pool()) n += e.inUse;
        return n;
    }
    // Runs a frame with no touches on a 1920 by 1080 screen. That is the 16:9 of
    // targetAspectRatio, so spawn positions are not scaled.
    void Frame(double dt) { platform::RunFrame(*world, platform::RawInput{{}, false, false, false, false, 1920, 1080}, dt); }
};

TEST_F(ParallaxerTest, SpawnsWhenTheTimerExceedsThePeriodNotWhenItReachesIt) {
    Parallaxer& p = Make(4, 1);
    for (int frame = 1; frame <= 10; ++frame) {
        Frame(0.25);  // the longest frame the clock takes
        // With a period of 1, four frames bring the timer to exactly 1, which is not enough; the
        // fifth makes it 1.25 and spawns. The second spawn comes at frame 10 and not 9, so the
        // timer restarts from zero and drops the extra 0.25. Steps of 0.25 are exact in binary, so
        // rounding cannot blur the comparison.
        EXPECT_EQ(InUse(p), frame >= 10 ? 2 : frame >= 5 ? 1 : 0) << "frame " << frame;
    }
}

TEST_F(ParallaxerTest, EntryAndExitFollowTheScreenProportions) {
    struct Case {
        int w, h;
        // The x where an item enters: the default 10 times the screen's proportions over the
        // target's. 3840 by 1080 is twice as wide as 16:9, so 10 becomes 20.
        float entry;
    } cases[] = {{1920, 1080, 10}, {3840, 1080, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SetUp();
        world->screen().SetSize(c.w, c.h);
        // The period of 0.1 is shorter than the single frame of 0.125 s below, so that one frame
        // is enough to spawn the only item.
        Parallaxer& p = Make(1, 0.1f);
        platform::RunFrame(*world, platform::RawInput{{}, false, false, false, false, c.w, c.h}, 0.125);
        ASSERT_EQ(InUse(p), 1);
        GameObject* item = p.pool()[0].transform.get();
        // Exact equality holds because an item does not drift in the frame that spawns it.
        EXPECT_FLOAT_EQ(item->position().x, c.entry);
        EXPECT_GE(item->position().y, 0.5f);
        EXPECT_LE(item->position().y, 1.5f);
        // Drift until just past the exit: the item is parked again (and no new spawn takes it this frame).
        p.spawnRate = 100;
        // Only 0.01 is left before the exit, less than one frame's drift at shiftSpeed 1 (0.125),
        // so the next frame must carry the item over it.
        item->SetPosition({-c.entry + 0.01f, 1, 0});
        platform::RunFrame(*world, platform::RawInput{{}, false, false, false, false, c.w, c.h}, 0.125);
        EXPECT_FALSE(p.pool()[0].inUse);
        EXPECT_FLOAT_EQ(item->position().x, 1000);
    }
}

TEST_F(ParallaxerTest, ImmediateSpawnWithOneItemPlacesOnlyTheImmediateOne) {
    Parallaxer& p = Make(1, 100, true);
    ASSERT_EQ(InUse(p), 1);
    EXPECT_FLOAT_EQ(p.pool()[0].transform->position().x, 2);
    // The long period of 100 rules out timer spawns, so both items in use come from waking: entry
    // 0 at the immediate position, x 2, and entry 1 at the usual entry, x 10.
    Parallaxer& two = Make(2, 100, true);
    EXPECT_EQ(InUse(two), 2);
    EXPECT_FLOAT_EQ(two.pool()[1].transform->position().x, 10);
}

TEST_F(ParallaxerTest, AtTimeScaleZeroNothingMovesOrSpawns) {
    Parallaxer& p = Make(3, 0.1f, true);
    float x = p.pool()[0].transform->position().x;
    platform::Time::SetTimeScale(0);
    for (int i = 0; i < 20; ++i) Frame(0.125);
    EXPECT_FLOAT_EQ(p.pool()[0].transform->position().x, x);
    // Both are the immediate spawns. The third entry is left free so that a timer spawn could
    // show: 20 frames of 0.125 s are 2.5 s, many times the period of 0.1.
    EXPECT_EQ(InUse(p), 2);
}

class SingleInstanceTest : public FrontendFixture {
protected:
    // Returns a raw pointer that is good only until the next Step if the object is a duplicate, so
    // callers turn it into a Ref at once and test that afterwards.
    GameObject* Keeper(const std::string& name) {
        GameObject* o = Build(name);
        o->AddComponent<DontDestroyAndKeepSingleInstance>();
        Wake(o);
        return o;
    }
};

TEST_F(SingleInstanceTest, TheFirstCopyStaysAndAfterItIsDestroyedTheNextOneStays) {
    GameObject* first = Keeper("X");
    platform::Ref<GameObject> firstRef = first->ref();
    platform::Ref<GameObject> second = Keeper("X")->ref();
    Step();
    EXPECT_TRUE(firstRef);
    EXPECT_FALSE(second);
    world->Destroy(first);
    // Lets the destruction finish before the third copy wakes, so the name is free again and the
    // third is not taken for a duplicate.
    Step();
    platform::Ref<GameObject> third = Keeper("X")->ref();
    Step();
    EXPECT_TRUE(third);
    EXPECT_EQ(&DontDestroyAndKeepSingleInstance::Instance("X")->gameObject(), third.get());
}

// Loading the title removes kept objects; the one named BannerAdsManager is spared, so its name is
// part of the rule.
TEST_F(SingleInstanceTest, TheTitleClearsKeptCopiesButTheBannerManager) {
    platform::Ref<GameObject> x = Keeper("X")->ref();
    platform::Ref<GameObject> banner = Keeper("BannerAdsManager")->ref();
    LoadScene("Start");
    Step(2);
    EXPECT_FALSE(x);
    EXPECT_TRUE(banner);
}

TEST_F(FrontendFixture, SafeAreaAnchorsFollowTheSafeRectangle) {
    platform::Rect safe{0, 0, 1920, 1080};
    // The source captures the rectangle by reference, so assigning to it later is all it takes for
    // the next frame to see a new safe area.
    platform::Screen::SetSafeAreaSource([&] { return safe; });
    GameObject* canvas = Build("Canvas", nullptr, true);
    canvas->AddComponent<platform::Canvas>();
    GameObject* panel = world->CreateObject("Panel", canvas, true);
    panel->AddComponent<SafeArea>();
    Wake(canvas);
    EXPECT_FLOAT_EQ(panel->rect.anchorMin.x, 0);
    EXPECT_FLOAT_EQ(panel->rect.anchorMax.y, 1);
    safe = {96, 0, 1728, 1026};  // a notch on the left and right, a bar at the top
    Step();
    // Each anchor is an edge of the safe area over the screen size: 96 / 1920 = 0.05 on the left,
    // (96 + 1728) / 1920 = 0.95 on the right and 1026 / 1080 = 0.95 at the top.
    EXPECT_FLOAT_EQ(panel->rect.anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(panel->rect.anchorMax.x, 0.95f);
    EXPECT_FLOAT_EQ(panel->rect.anchorMax.y, 0.95f);
}

TEST_F(FrontendFixture, TestScenePanelAppearsAfterTwoSecondsOfGameTime) {
    GameObject* panel = world->CreateObject("Panel");
    panel->SetActive(false);
    GameObject* o = Build("TestSceneManager");
    o->AddComponent<TestSceneManager>()->panel = panel->ref();
    Wake(o);
    Step();                  // the routine starts and waits 2 s from here
    platform::Time::SetTimeScale(0);
    StepSeconds(5);          // frozen time does not count
    platform::Time::SetTimeScale(1);
    // Stops one frame short of the two seconds, so the following Step is the very frame in which
    // the panel must appear.
    StepSeconds(2.0 - 1.0 / kFramesPerSecond);
    EXPECT_FALSE(panel->activeSelf());
    Step();
    EXPECT_TRUE(panel->activeSelf());
}

class PanelAnimatorTest : public FrontendFixture {
protected:
    // Builds a panel whose slide in ends at y 0 and whose slide out ends at y 1000; the latter is
    // also where a panel that starts off screen waits.
    PanelAnimator& Make(bool offScreen, bool animateIn) {
        GameObject* canvas = Build("Canvas", nullptr, true);
        canvas->AddComponent<platform::Canvas>();
        GameObject* panel = world->CreateObject("Panel", canvas, true);
        panel->rect.anchoredPosition = {0, 0};
        PanelAnimator* a = panel->AddComponent<PanelAnimator>();
        // A curve that rises to 1.2 at half time and settles at 1.
        a->inAnim.keys = {{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}};
        a->inAnimDuration = 0.5f;
        a->inAnimEndPosition = {0, 0, 0};
        a->outAnimEndPosition = {0, 1000, 0};
        a->startOffScreen = offScreen;
        a->AnimateInOnStart = animateIn;
        Wake(canvas);
        return *a;
    }
    float Y(const PanelAnimator& a) const { return a.gameObject().rect.anchoredPosition.y; }
};

TEST_F(PanelAnimatorTest, ASlideOvershootsThenSnapsToItsEndAfterItsTime) {
    PanelAnimator& a = Make(false, true);  // AnimateInOnStart alone still starts off screen
    Step();                                // start: at 1000, sliding in from scene time 1/64
    EXPECT_FLOAT_EQ(Y(a), 1000);
    StepSeconds(0.25);  // half time: the curve is at 1.2, past the end position
    // The slide runs from 1000 to 0, so a curve value of 1.2 gives 1000 - 1200 = -200. The
    // tolerance of 1 absorbs the frame timing.
    EXPECT_NEAR(Y(a), 1000 - 1000 * 1.2f, 1);
    StepSeconds(0.25);
    // One more frame takes the slide past its 0.5 s, where it lands exactly on the end position
    // and its state returns to none.
    Step();
    EXPECT_FLOAT_EQ(Y(a), 0);
    EXPECT_EQ(a.animState(), AnimState::none);
}

TEST_F(PanelAnimatorTest, AStartedSlideStandsStillAtTimeScaleZero) {
    PanelAnimator& a = Make(true, false);
    Step();
    EXPECT_FLOAT_EQ(Y(a), 1000);
    a.StartAnimIn();
    StepSeconds(0.1);
    float y = Y(a);
    platform::Time::SetTimeScale(0);
    // A second is twice the slide's whole duration, so a slide running on real time would have
    // finished here and left the into state.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(Y(a), y);
    EXPECT_EQ(a.animState(), AnimState::into);
}

}  // namespace
}  // namespace thwackery::testing
