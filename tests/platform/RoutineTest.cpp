// Tests of timed routines: first steps inside the start call, each kind of wait in the frame, stopping,
// ending with their object, and the error boundary around each step.
#include "platform/core/Routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/ConfigError.h"
#include "platform/core/Time.h"
#include "tests/platform/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::Calls;
using enginetest::EngineFixture;
using enginetest::Note;
using enginetest::Probe;

// Counts its live copies; a routine holding one by value shows whether its frame still exists.
struct Alive {
    // The parameter declared by a routine is copied into its frame and the temporary at the call
    // dies with the statement, so after a start the count holds just the frame's own copy. Passing
    // Alive(&a) leaves a at 1, and freeing the frame brings it to 0.
    explicit Alive(int* c) : count(c) { ++*count; }
    Alive(const Alive& o) : count(o.count) { ++*count; }
    // Assignment would swap the counter pointer without adjusting either count, so the totals
    // could no longer be relied on.
    Alive& operator=(const Alive&) = delete;
    ~Alive() { --*count; }
    int* count;
};

// A component with no behaviour of its own, there to own the routines that the tests start.
struct Runner : Component {
    template <class V>
    void Reflect(V&) {}
};

// Notes "label:0", waits, "label:1", waits, ... and "label:end" after the last wait.
Routine Steps(std::string label, int waits, std::function<detail::WaitAwaiter()> wait) {
    // label and wait are taken by value because the frame outlives the statement that starts it;
    // references to the caller's temporaries would dangle after the first wait. wait is called
    // again in each round, so each round begins a fresh wait.
    for (int i = 0; i < waits; ++i) {
        Note(label + ":" + std::to_string(i));
        co_await wait();
    }
    Note(label + ":end");
}
detail::WaitAwaiter EachFrame() { return NextFrame(); }

// Has no way out of its loop, so its frame goes only when something outside the body ends it. The
// unnamed Alive still lives in the frame, which lets a count of 0 prove that the routine was
// ended.
Routine Held(Alive, std::function<detail::WaitAwaiter()> wait) {
    for (;;) co_await wait();
}

// Records the game time straight after each wait. The second wait begins in the very step that
// recorded the first time, and the vector behind the pointer must outlive the routine.
Routine TimesOfSteps(double seconds, std::vector<double>* at) {
    for (int i = 0; i < 2; ++i) {
        co_await WaitForSeconds(seconds);
        at->push_back(Time::time());
    }
}

class RoutineTest : public EngineFixture {
protected:
    RoutineTest() {
        // The fixture is built anew for each test while the registry carries over between them, so
        // the type is added only when it is not there yet.
        if (!Registry::Get().Find("Runner")) Registry::Get().Add<Runner>("Runner");
        holder = world.CreateObject("Holder");
        runner = holder->AddComponent<Runner>();
    }
    GameObject* holder;
    Runner* runner;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    runner->StartCoroutine(Steps("r", 1, EachFrame));
    EXPECT_EQ(Take(), (Calls{"r:0"}));
    EXPECT_EQ(world.routines().running(), 1u);
    Step();
    EXPECT_EQ(Take(), (Calls{"r:end"}));
    EXPECT_EQ(world.routines().running(), 0u);

    runner->StartCoroutine(Steps("done", 0, EachFrame));
    EXPECT_EQ(Take(), (Calls{"done:end"})) << "a routine with no wait finishes inside the call";
    EXPECT_EQ(world.routines().running(), 0u);
}

TEST_F(RoutineTest, WaitForSecondsCountsGameTime) {
    std::vector<double> at;
    runner->StartCoroutine(TimesOfSteps(0.3, &at));
    // A frame is 0.125 s of game time here. Two frames give 0.25, short of 0.3, and the third
    // gives 0.375. The second wait then ends at 0.375 + 0.3 = 0.675, which the frames at 0.5 and
    // 0.625 miss and the one at 0.75 reaches.
    Step(2);
    EXPECT_TRUE(at.empty());
    Step();
    EXPECT_EQ(at, (std::vector<double>{0.375})) << "resumed in the first frame whose game time reaches the end";
    Step(3);
    EXPECT_EQ(at, (std::vector<double>{0.375, 0.75})) << "the next wait counts from the step that began it";
}

TEST_F(RoutineTest, WaitForSecondsFreezesAtTimeScaleZeroAndStretchesWhenSlowed) {
    std::vector<double> at;
    runner->StartCoroutine(TimesOfSteps(0.25, &at));
    Time::SetTimeScale(0);
    Step(40);
    EXPECT_TRUE(at.empty()) << "no game time passes at time scale 0";
    Time::SetTimeScale(0.5f);
    // At half speed a frame adds 0.0625 s, so three frames reach 0.1875 and the fourth reaches
    // exactly 0.25. Real time ignores the scale and counts all 40 + 3 + 1 = 44 frames.
    Step(3);
    EXPECT_TRUE(at.empty());
    Step();
    ASSERT_EQ(at.size(), 1u);
    EXPECT_DOUBLE_EQ(at[0], 0.25);
    EXPECT_DOUBLE_EQ(world.time().realtimeSinceStartup, 44 * kFrame);
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsForTheNextFrame) {
    std::vector<double> at;
    runner->StartCoroutine(TimesOfSteps(0, &at));
    EXPECT_TRUE(at.empty());
    Step();
    // One entry and not two: the second zero-second wait begins inside this frame and must not end
    // in it.
    EXPECT_EQ(at.size(), 1u);
}

TEST_F(RoutineTest, NextFrameResumesAfterTheNextFramesUpdates) {
    auto* p = holder->AddComponent<Probe>("p");
    p->onUpdate = [&](Probe& self) {
        // Starting from the first Update only, in the middle of a frame, shows that the routine is
        // not resumed later in that same frame.
        if (self.updates == 1) runner->StartCoroutine(Steps("r", 2, EachFrame));
    };
    // Drops whatever adding the probe noted, so the list below begins with the first frame.
    Take();
    Step(3);
    EXPECT_EQ(Take(), (Calls{"p:Start", "p:Update", "r:0", "p:Update", "r:1", "p:Update", "r:end"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterRenderingOfTheSameFrame) {
    world.afterRender.AddListener([] { Note("render"); });
    auto* p = holder->AddComponent<Probe>("p");
    p->onUpdate = [&](Probe& self) {
        if (self.updates == 1) runner->StartCoroutine(Steps("r", 2, [] { return EndOfFrame(); }));
    };
    Take();
    Step(3);
    EXPECT_EQ(Take(), (Calls{"p:Start", "p:Update", "r:0", "render", "r:1", "p:Update", "render", "r:end", "p:Update", "render"}))
        << "a wait begun at the end of a frame ends at the end of the next";
}

TEST_F(RoutineTest, WaitUntilTestsOnceAFrameFromTheNextFrame) {
    bool ready = true;
    int checks = 0;
    runner->StartCoroutine(Steps("r", 2, [&] {
        return WaitUntil([&] {
            ++checks;
            return ready;
        });
    }));
    EXPECT_EQ(checks, 0) << "not tested inside the start call, even when it already holds";
    Step();
    EXPECT_EQ(Take(), (Calls{"r:0", "r:1"}));
    // The first frame made one check, which passed, and began the second wait without testing it
    // in that frame. The three frames with ready false bring checks to 4, and the last one to 5.
    ready = false;
    Step(3);
    EXPECT_EQ(checks, 4);
    EXPECT_EQ(Take(), Calls{});
    ready = true;
    Step();
    EXPECT_EQ(Take(), (Calls{"r:end"}));
    EXPECT_EQ(checks, 5);
}

TEST_F(RoutineTest, StopCoroutineEndsOneAndStopAllCoroutinesEndsOnlyItsOwn) {
    int a = 0, b = 0, c = 0;
    RoutineHandle first = runner->StartCoroutine(Held(Alive(&a), EachFrame));
    // A wait far longer than the test, so b can fall to 0 only by stopping and not by the wait
    // running out.
    runner->StartCoroutine(Held(Alive(&b), [] { return WaitForSeconds(100); }));
    auto* other = world.CreateObject("Other")->AddComponent<Runner>();
    other->StartCoroutine(Held(Alive(&c), [] { return EndOfFrame(); }));
    EXPECT_EQ(a + b + c, 3);
    EXPECT_EQ(world.routines().running(), 3u);

    runner->StopCoroutine(first);
    EXPECT_EQ(a, 0) << "a stopped routine ends at its current wait";
    EXPECT_EQ(b, 1);
    Step();
    runner->StopCoroutine(first);  // stopping it again does nothing
    runner->StopAllCoroutines();
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    Step(2);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(world.routines().running(), 1u);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesAndReactivationDoesNotBringThemBack) {
    GameObject* child = world.CreateObject("Child", holder);
    auto* inner = child->AddComponent<Runner>();
    int own = 0, below = 0;
    runner->StartCoroutine(Held(Alive(&own), EachFrame));
    inner->StartCoroutine(Held(Alive(&below), EachFrame));
    holder->SetActive(false);
    EXPECT_EQ(own + below, 0) << "deactivating an ancestor ends the routines below it too";
    holder->SetActive(true);
    Step(2);
    EXPECT_EQ(world.routines().running(), 0u);

    holder->SetActive(false);
    runner->StartCoroutine(Steps("inactive", 1, EachFrame));
    EXPECT_EQ(Take(), Calls{}) << "an inactive object cannot start a routine";
    EXPECT_EQ(LogLinesWith({"Holder", "inactive"}).size(), 1u);
}

TEST_F(RoutineTest, DestructionEndsRoutinesAtTheEndOfTheFrame) {
    int count = 0;
    runner->StartCoroutine(Held(Alive(&count), EachFrame));
    world.Destroy(holder);
    // Destroy only marks the object, so the routine is still alive until the frame is stepped.
    EXPECT_EQ(count, 1);
    Step();
    EXPECT_EQ(count, 0);
    EXPECT_EQ(world.routines().running(), 0u);
}

// What a condition saw after ending its own routine; kept outside the condition, whose captures may be gone.
int* liveFrames = nullptr;
// Starts at -1 so that a condition that never ran cannot be mistaken for one that saw 0 or 1 live
// frames.
int framesSeenAfterStopping = -1;

TEST_F(RoutineTest, ConditionThatEndsItsOwnRoutineIsNotFreedWhileItRuns) {
    int count = 0;
    liveFrames = &count;
    runner->StartCoroutine(Held(Alive(&count), [this] {
        return WaitUntil([this] {
            holder->SetActive(false);  // ends the routine whose condition this is
            framesSeenAfterStopping = *liveFrames;
            return false;
        });
    }));
    Step();
    EXPECT_EQ(framesSeenAfterStopping, 1) << "the routine's frame, and the condition in it, outlive the call";
    EXPECT_EQ(count, 0) << "and go right after it";
    EXPECT_EQ(world.routines().running(), 0u);
    holder->SetActive(true);
    Step(2);
    EXPECT_EQ(count, 0);
}

// waitFirst chooses whether the stop comes inside the start call or in a step resumed by a later
// frame. A coroutine may be destroyed only while suspended, so the running one has to get as far
// as its next co_await before it can end; the last note must never appear.
Routine StopsItsOwnComponent(Component* owner, bool waitFirst) {
    if (waitFirst) co_await NextFrame();
    Note("s:stopping");
    owner->StopAllCoroutines();
    Note("s:goes on to its wait");
    co_await NextFrame();
    Note("s:resumed after stopping");
}

TEST_F(RoutineTest, RoutineThatStopsItsOwnComponentsRoutinesEndsAtItsNextWait) {
    for (bool waitFirst : {false, true}) {
        SCOPED_TRACE(waitFirst ? "in a later step" : "in the first step");
        int sibling = 0;
        runner->StartCoroutine(Held(Alive(&sibling), EachFrame));
        runner->StartCoroutine(StopsItsOwnComponent(runner, waitFirst));
        // With waitFirst the stop comes in the first of these frames, which leaves two more in
        // which a routine wrongly kept would resume and add its last note.
        Step(3);
        EXPECT_EQ(Take(), (Calls{"s:stopping", "s:goes on to its wait"}));
        EXPECT_EQ(sibling, 0);
        EXPECT_EQ(world.routines().running(), 0u);
    }
}

Routine FailsOnSecondStep(bool configError) {
    Note("f:0");
    co_await NextFrame();
    // Two exception types, so that the boundary is tested with a plain standard exception as well
    // as with ConfigError.
    if (configError) throw ConfigError("no catalogue entry \"Hat\"");
    throw std::runtime_error("boom");
}
Routine FailsAtOnce() {
    throw ConfigError("Choose cant choose");
    // Never reached, but its presence makes the function a coroutine. Without it the throw would
    // happen while the argument is evaluated, before StartCoroutine is entered.
    co_return;
}

TEST_F(RoutineTest, ErrorInAStepIsLoggedWithComponentAndObjectAndEndsOnlyThatRoutine) {
    auto* p = holder->AddComponent<Probe>("p");
    Take();
    int sibling = 0;
    runner->StartCoroutine(Held(Alive(&sibling), EachFrame));
    runner->StartCoroutine(FailsOnSecondStep(true));
    runner->StartCoroutine(FailsOnSecondStep(false));
    // Both failures come in the first frame. The second shows that the sibling and the probe on
    // the same object carry on, and that neither error is logged again.
    Step(2);
    EXPECT_EQ(LogLinesWith({"Runner", "Holder", "routine", "no catalogue entry \"Hat\""}).size(), 1u)
        << testing::PrintToString(log.lines());
    EXPECT_EQ(LogLinesWith({"Runner", "Holder", "routine", "boom"}).size(), 1u);
    EXPECT_EQ(sibling, 1);
    EXPECT_EQ(world.routines().running(), 1u);
    EXPECT_EQ(p->updates, 2);
}

TEST_F(RoutineTest, ErrorInAConditionEndsThatRoutine) {
    int count = 0, sibling = 0;
    // The return type is spelled out because a body that only throws would be deduced to return
    // void, which cannot serve as a condition.
    runner->StartCoroutine(Held(Alive(&count), [] { return WaitUntil([]() -> bool { throw ConfigError("no level 99"); }); }));
    runner->StartCoroutine(Held(Alive(&sibling), EachFrame));
    Step(2);
    EXPECT_EQ(LogLinesWith({"Runner", "Holder", "condition", "no level 99"}).size(), 1u) << testing::PrintToString(log.lines());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sibling, 1);
}

TEST_F(RoutineTest, ErrorInTheFirstStepStaysInsideTheStartCall) {
    // Declared outside the macro, which runs its statement in a block of its own, because the
    // handle is needed again below.
    RoutineHandle h;
    EXPECT_NO_THROW(h = runner->StartCoroutine(FailsAtOnce()));
    EXPECT_EQ(LogLinesWith({"Runner", "Holder", "Choose cant choose"}).size(), 1u);
    EXPECT_EQ(world.routines().running(), 0u);
    // The routine ended inside the start call, so this stop has nothing left to end and must do no
    // harm.
    runner->StopCoroutine(h);
    Step();
}

Routine StartsAnother(Runner* other) {
    Note("outer:0");
    other->StartCoroutine(Steps("inner", 1, EachFrame));
    Note("outer:1");
    co_await NextFrame();
    Note("outer:end");
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsItsFirstStepInPlace) {
    auto* other = world.CreateObject("Other")->AddComponent<Runner>();
    runner->StartCoroutine(StartsAnother(other));
    EXPECT_EQ(Take(), (Calls{"outer:0", "inner:0", "outer:1"}));
    Step();
    Calls next = Take();
    // Sorted because the test leaves open which of the two routines resumes first within the
    // frame.
    std::sort(next.begin(), next.end());
    EXPECT_EQ(next, (Calls{"inner:end", "outer:end"}));
}

Routine Parked(Alive) {
    co_await NextFrame();
}

TEST_F(RoutineTest, RoutineFramesAreFreedWhenReplacedDroppedOrLeftRunningInADyingWorld) {
    int count = 0;
    {
        Routine r = Parked(Alive(&count));
        EXPECT_EQ(count, 1);
        // The new frame is made while the old one is still held, so two exist for a moment; a
        // count still at 2 afterwards would mean the old frame leaked.
        r = Parked(Alive(&count));
        EXPECT_EQ(count, 1) << "assigning over a routine frees the frame it held";
    }
    EXPECT_EQ(count, 0) << "a routine never started is freed with its handle";
    {
        // This world dies at the closing brace with its routine still waiting. count is declared
        // outside the block because the frame's Alive writes to it while the world is torn down.
        World other;
        other.MakeCurrent();
        other.CreateObject("Runner")->AddComponent<Runner>()->StartCoroutine(Held(Alive(&count), EachFrame));
        EXPECT_EQ(count, 1);
    }
    // The world made current above no longer exists, so the fixture's own must be current again
    // before anything else relies on it.
    world.MakeCurrent();
    EXPECT_EQ(count, 0);
}

}  // namespace
