// Tests of the animation state machine: bool, integer and trigger conditions, any-state transitions,
// exit time, keyframe sampling, and evaluation in scaled time.
#include "platform/animation/Animator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "platform/ui/Ui.h"
#include "tests/platform/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::EngineFixture;
using Mode = AnimCondition::Mode;

// Assembles small controllers in code from keys, tracks, states and transitions, and steps an
// Animator through them to see which state it is in and what its clip has written to the object.
// The helpers below fill these plain structs, and MoleMachine joins them into the controller that
// many tests start from and then alter. Most tests call Step on the animator itself with exact
// times; those about time scale, real time and activation step the whole world through the
// fixture. A step tests the transitions first and then advances the clip of the state it ends up
// in, which the expected times below rely on.
AnimKey Key(float time, float value) {
    AnimKey k;
    k.time = time;
    k.value = value;
    return k;
}
AnimKey SpriteKey(float time, Sprite sprite) {
    AnimKey k;
    k.time = time;
    k.sprite = sprite;
    return k;
}
// An empty path means the animator's own object; otherwise the path names an object below it, such
// as "Face" or "Canvas/Badge".
AnimTrack Track(AnimProperty property, std::vector<AnimKey> keys, std::string path = "") {
    return {std::move(path), property, std::move(keys)};
}
// The clip's length is given apart from its keys, so a state without tracks still has a duration
// that exit times can be measured against.
AnimState State(std::string name, float length, std::vector<AnimTrack> tracks = {}, bool loop = false) {
    AnimState s;
    s.name = std::move(name);
    s.clip.length = length;
    s.clip.loop = loop;
    s.clip.tracks = std::move(tracks);
    return s;
}
// Without an exit time the transition depends on its conditions alone; the 1 stored then has no
// effect because hasExitTime is false. A given exit time is a share of the source clip, so 1.0 on
// a clip of 0.5 s means 0.5 s.
AnimTransition Transition(int from, int to, std::vector<AnimCondition> conditions, std::optional<float> exitTime = {}) {
    AnimTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    t.hasExitTime = exitTime.has_value();
    t.exitTime = exitTime.value_or(1);
    return t;
}

// States 0 Down, 1 Up, 2 Hit. Down -> Up while goesUp, Up -> Down when not; any state -> Hit on the hit
// trigger; Hit -> Down after its clip.
enum { kGoesUp, kLevel, kHit };
// These values are positions in the controller's states, and those of the enum above are positions
// in its parameters. Reordering either list in MoleMachine without its enum would point
// transitions at the wrong entry.
enum { kDown, kUp, kHitState };
// The controller is returned by value, so a test can change its own copy before stepping. Some
// tests change the transition out of Hit as transitions[3], so its place in the list matters. A
// source of -1 stands for any state.
AnimatorController MoleMachine() {
    AnimatorController c;
    c.name = "Mole";
    c.parameters = {{"goesUp", AnimParamType::Bool, 0}, {"level", AnimParamType::Int, 0}, {"hit", AnimParamType::Trigger, 0}};
    c.states = {State("Down", 0.5f), State("Up", 0.5f), State("Hit", 0.5f)};
    c.transitions = {
        Transition(kDown, kUp, {{kGoesUp, Mode::If, 0}}),
        Transition(kUp, kDown, {{kGoesUp, Mode::IfNot, 0}}),
        Transition(-1, kHitState, {{kHit, Mode::If, 0}}),
        Transition(kHitState, kDown, {}, 1.0f),
    };
    return c;
}

class AnimatorTest : public EngineFixture {
protected:
    // The animator keeps the controller's address and no copy, so the controller must outlive
    // every step the animator takes. That is why the tests hold it in a local variable declared
    // before the animator.
    Animator* Make(const AnimatorController& controller, GameObject* o = nullptr) {
        if (!o) o = world.CreateObject("Mole");
        auto* a = o->AddComponent<Animator>();
        a->controller = &controller;
        return a;
    }
};

TEST_F(AnimatorTest, BoolConditionsMoveBetweenStates) {
    AnimatorController c = MoleMachine();
    Animator* a = Make(c);
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Down");
    a->SetBool("goesUp", true);
    EXPECT_TRUE(a->GetBool("goesUp"));
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Up");
    // The step that changes the state also spends its whole 0.1 s in the new one, so the time
    // reads 0.1 and neither 0 nor the 0.2 that counting on from Down would give.
    EXPECT_FLOAT_EQ(a->stateTime(), 0.1f) << "a new state starts its clip from 0";
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Up") << "a bool stays set";
    a->SetBool("goesUp", false);
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Down");
}

// Each comparison is tried on both sides of its threshold. Greater and Less are strict, as the
// pairs of 2 against 2 show, and the last two cases cover values and thresholds around zero and
// below it.
TEST_F(AnimatorTest, IntegerConditionsCompareWithTheirThreshold) {
    struct Case {
        Mode mode;
        float threshold;
        int value;
        bool fires;
    };
    const Case cases[] = {
        {Mode::Equals, 2, 2, true},  {Mode::Equals, 2, 3, false},   {Mode::NotEqual, 2, 3, true}, {Mode::NotEqual, 2, 2, false},
        {Mode::Greater, 2, 3, true}, {Mode::Greater, 2, 2, false},  {Mode::Less, 2, 1, true},     {Mode::Less, 2, 2, false},
        {Mode::Less, 0, -1, true},   {Mode::Greater, -1, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(k.mode) << " threshold " << k.threshold << " value " << k.value);
        AnimatorController c = MoleMachine();
        // With this as the only transition left, the state's name tells directly whether the
        // condition fired.
        c.transitions = {Transition(kDown, kUp, {{kLevel, k.mode, k.threshold}})};
        Animator* a = Make(c);
        a->SetInteger("level", k.value);
        EXPECT_EQ(a->GetInteger("level"), k.value);
        a->Step(0.1f);
        EXPECT_EQ(a->currentStateName(), k.fires ? "Up" : "Down");
    }
}

TEST_F(AnimatorTest, AllConditionsOfATransitionMustHold) {
    AnimatorController c = MoleMachine();
    c.transitions = {Transition(kDown, kUp, {{kGoesUp, Mode::If, 0}, {kLevel, Mode::Greater, 1}})};
    Animator* a = Make(c);
    a->SetBool("goesUp", true);
    // The bool holds but level is still 0, which is not greater than 1, so the transition has to
    // wait for both.
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Down");
    a->SetInteger("level", 2);
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Up");
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFiresAndWaitsUntilThen) {
    AnimatorController c = MoleMachine();
    // Hit can be reached only from Up here, so a trigger set while in Down has no transition to
    // use it yet.
    c.transitions = {Transition(kUp, kHitState, {{kHit, Mode::If, 0}}), Transition(kDown, kUp, {{kGoesUp, Mode::If, 0}}),
                     Transition(kHitState, kUp, {}, 1.0f)};
    Animator* a = Make(c);
    a->SetTrigger("hit");
    a->Step(0.1f);
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Down");
    EXPECT_TRUE(a->GetBool("hit")) << "a trigger no transition used stays set";
    a->SetBool("goesUp", true);
    // Two steps are needed because a step takes one transition at most: the first goes from Down
    // to Up, the second from Up to Hit, using up the trigger that was waiting.
    a->Step(0.1f);
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Hit");
    EXPECT_FALSE(a->GetBool("hit"));
    // Hit was entered with 0.1 s on its clip. Four steps bring it to 0.5 s, the fifth leaves for
    // Up, and the sixth would go to Hit again if the trigger were still set.
    for (int i = 0; i < 6; ++i) a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Up") << "consumed: back in Up it does not fire again";

    a->SetTrigger("hit");
    a->ResetTrigger("hit");
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Up");
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButNeverRestartsItsTarget) {
    for (int from : {kDown, kUp}) {
        SCOPED_TRACE(from);
        AnimatorController c = MoleMachine();
        Animator* a = Make(c);
        // The machine starts in Down, so it needs goesUp and one step to be in Up when the trigger
        // comes.
        if (from == kUp) a->SetBool("goesUp", true);
        a->Step(0.1f);
        a->SetTrigger("hit");
        a->Step(0.1f);
        EXPECT_EQ(a->currentStateName(), "Hit");
    }
    AnimatorController c = MoleMachine();
    Animator* a = Make(c);
    a->SetTrigger("hit");
    a->Step(0.1f);
    a->Step(0.1f);
    // The clip stands at 0.2 s of 0.5 s when the trigger is set again. Running on gives 0.3 s,
    // while a restart would give 0.1 s.
    a->SetTrigger("hit");
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Hit");
    EXPECT_NEAR(a->stateTime(), 0.3f, 1e-6f) << "the state's clip kept running";
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheGivenShareOfTheSourceClip) {
    struct Case {
        float exitTime;
        int stepsInHit;  // steps of 0.125 s spent in Hit (clip 0.5 s) before the transition out
    };
    for (Case k : {Case{1.0f, 4}, Case{0.5f, 2}, Case{0.0f, 1}}) {
        SCOPED_TRACE(k.exitTime);
        AnimatorController c = MoleMachine();
        c.transitions[3].exitTime = k.exitTime;
        Animator* a = Make(c);
        a->SetTrigger("hit");
        int steps = 0;
        // The limit of 20 steps ends the loop if the transition never comes, so the test fails and
        // does not hang.
        do {
            a->Step(0.125f);
            ++steps;
        } while (a->currentStateName() == "Hit" && steps < 20);
        // The last step is the one that leaves. With exit time 1 the steps in Hit end at 0.125,
        // 0.25, 0.375 and 0.5 s and the fifth step moves to Down, so 5 - 1 = 4.
        EXPECT_EQ(steps - 1, k.stepsInHit);
        EXPECT_EQ(a->currentStateName(), "Down");
    }
    AnimatorController c = MoleMachine();
    c.transitions[3].conditions = {{kGoesUp, Mode::If, 0}};
    Animator* a = Make(c);
    a->SetTrigger("hit");
    // Ten steps take the clip to 1.25 s, far past its end, so only the missing condition holds the
    // state back.
    for (int i = 0; i < 10; ++i) a->Step(0.125f);
    EXPECT_EQ(a->currentStateName(), "Hit") << "exit time and conditions must both hold";
    a->SetBool("goesUp", true);
    a->Step(0.125f);
    EXPECT_EQ(a->currentStateName(), "Down");
}

TEST_F(AnimatorTest, ClipsSampleKeyframesLinearlyAndHoldTheirEnds) {
    AnimatorController c;
    c.states = {State("Bob", 2, {Track(AnimProperty::PositionY, {Key(0.5f, 0), Key(1, 2), Key(2, -2)})})};
    Animator* a = Make(c);
    GameObject& o = a->gameObject();
    struct Sample {
        float step, y;
    };
    // The sample times add up to 0.25, 0.75, 1.5, 1.75 and 2.75 s. The first lies before the first
    // key and holds 0, the last lies past the end and holds -2, and the others fall between two
    // keys, such as 0.75 halfway from 0 to 2.
    for (Sample s : {Sample{0.25f, 0}, Sample{0.5f, 1}, Sample{0.75f, 0}, Sample{0.25f, -1}, Sample{1, -2}}) {
        a->Step(s.step);
        EXPECT_FLOAT_EQ(o.localPosition().y, s.y) << "at " << a->stateTime();
    }
}

TEST_F(AnimatorTest, LoopingClipsWrapAndSpeedScalesTheClip) {
    AnimatorController c;
    c.states = {State("Spin", 1, {Track(AnimProperty::Rotation, {Key(0, 0), Key(1, 360)})}, true)};
    c.states[0].speed = 2;
    Animator* a = Make(c);
    // At speed 2 a step of 0.25 s moves the clip by 0.5 s, half a turn. The next step adds 0.75 s,
    // and 1.25 s wraps to 0.25 s, a quarter turn.
    a->Step(0.25f);
    EXPECT_FLOAT_EQ(a->gameObject().localRotation(), 180);
    a->Step(0.375f);
    EXPECT_FLOAT_EQ(a->gameObject().localRotation(), 90) << "1.25 s into a 1 s loop";
}

TEST_F(AnimatorTest, ControllerWithoutParametersStillAdvances) {
    AnimatorController c;
    c.states = {State("Idle", 1, {Track(AnimProperty::PositionX, {Key(0, 0), Key(1, 1)})}), State("Done", 0)};
    c.transitions = {Transition(0, 1, {}, 1.0f)};
    Animator* a = Make(c);
    for (int i = 0; i < 3; ++i) a->Step(0.25f);
    EXPECT_FLOAT_EQ(a->gameObject().localPosition().x, 0.75f);
    a->Step(0.25f);
    // The step before brought the clip to its full second; the transition is tested at the start
    // of this one. Done has a clip of length 0, which must be accepted too.
    a->Step(0.25f);
    EXPECT_EQ(a->currentStateName(), "Done");
}

TEST_F(AnimatorTest, TracksDriveTheirPropertiesOnTheAnimatorsObjectAndBelow) {
    SpriteInfo open{}, closed{};
    open.id = "eyes/open";
    closed.id = "eyes/closed";
    AnimatorController c;
    // Alpha is driven on a SpriteRenderer and on a UI Image alike. The track to "Missing/Child"
    // finds no object, and the tracks beside it must work all the same.
    c.states = {State("Blink", 1,
                      {
                          Track(AnimProperty::SpriteImage, {SpriteKey(0, &open), SpriteKey(0.5f, &closed)}, "Face"),
                          Track(AnimProperty::Alpha, {Key(0, 1), Key(1, 0)}, "Face"),
                          Track(AnimProperty::Active, {Key(0, 1), Key(0.75f, 0)}, "Hat"),
                          Track(AnimProperty::Scale, {Key(0, 1), Key(1, 3)}),
                          Track(AnimProperty::Alpha, {Key(0, 1), Key(1, 0)}, "Canvas/Badge"),
                          Track(AnimProperty::PositionX, {Key(0, 5)}, "Missing/Child"),
                      })};
    GameObject* mole = world.CreateObject("Mole");
    auto* face = world.CreateObject("Face", mole)->AddComponent<SpriteRenderer>();
    GameObject* hat = world.CreateObject("Hat", mole);
    GameObject* canvas = world.CreateObject("Canvas", mole, true);
    auto* badge = world.CreateObject("Badge", canvas, true)->AddComponent<Image>();
    Animator* a = Make(c, mole);

    a->Step(0.25f);
    EXPECT_EQ(face->sprite, &open);
    EXPECT_FLOAT_EQ(face->color.a, 0.75f);
    EXPECT_FLOAT_EQ(badge->color.a, 0.75f);
    EXPECT_TRUE(hat->activeSelf());
    EXPECT_FLOAT_EQ(mole->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(mole->localScale().y, 1.5f);
    EXPECT_FLOAT_EQ(mole->localScale().z, 1) << "Scale drives x and y";
    a->Step(0.25f);
    EXPECT_EQ(face->sprite, &closed) << "sprites step at their key";
    a->Step(0.25f);
    EXPECT_FALSE(hat->activeSelf());
}

// Up rises from 0 to 1 over a second; Down goes to -1 over a second from wherever Up left the object when
// its track starts from the current value, from its first key (2) when it does not.
TEST_F(AnimatorTest, ATrackFromTheCurrentValueStartsWhereTheLastStateLeftOff) {
    for (bool fromCurrent : {true, false}) {
        SCOPED_TRACE(fromCurrent ? "from the current value" : "from its first key");
        AnimatorController c = MoleMachine();
        c.states[kUp] = State("Up", 1, {Track(AnimProperty::PositionY, {Key(0, 0), Key(1, 1)})});
        AnimTrack down = Track(AnimProperty::PositionY, {Key(0, 2), Key(1, -1)});
        down.fromCurrent = fromCurrent;
        c.states[kDown] = State("Down", 1, {down});
        c.transitions = {Transition(kDown, kUp, {{kGoesUp, Mode::If, 0}}), Transition(kUp, kDown, {{kGoesUp, Mode::IfNot, 0}})};
        GameObject* o = world.CreateObject("Mole");
        o->SetLocalPosition({0, -1, 0});
        Animator* a = Make(c, o);
        a->SetBool("goesUp", true);
        a->Step(0.5f);
        ASSERT_FLOAT_EQ(o->localPosition().y, 0.5f);
        a->SetBool("goesUp", false);
        // Up left the object at 0.5. Half of the way from there to -1 is -0.25, and half of the
        // way from the first key at 2 to -1 is 0.5.
        a->Step(0.5f);  // halfway down
        EXPECT_FLOAT_EQ(o->localPosition().y, fromCurrent ? -0.25f : 0.5f);
        a->Step(0.5f);
        EXPECT_FLOAT_EQ(o->localPosition().y, -1.0f);
        // The object is destroyed and a frame run while this round's controller still exists,
        // because the animator holds its address.
        world.Destroy(o);
        Step();
    }
}

TEST_F(AnimatorTest, UpdatesInScaledTimeSoItFreezesAtTimeScaleZero) {
    AnimatorController c;
    c.states = {State("Slide", 2, {Track(AnimProperty::PositionX, {Key(0, 0), Key(2, 2)})})};
    Animator* a = Make(c);
    GameObject& o = a->gameObject();
    Step(4);
    EXPECT_FLOAT_EQ(o.localPosition().x, 0.5f);
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_FLOAT_EQ(o.localPosition().x, 0.5f);
    Time::SetTimeScale(0.5f);
    // Four frames make 0.5 s, as the first check shows; at half speed they add only 0.25 to the
    // position.
    Step(4);
    EXPECT_FLOAT_EQ(o.localPosition().x, 0.75f);
    a->SetEnabled(false);
    Time::SetTimeScale(1);
    Step(4);
    EXPECT_FLOAT_EQ(o.localPosition().x, 0.75f) << "a disabled animator stands still";
}

// A screen fade runs on real time: a pause (time scale 0) must not freeze it half drawn, and its last key may
// switch its own object off.
TEST_F(AnimatorTest, AnUnscaledAnimatorRunsInRealTimeAndMaySwitchItsOwnObjectOff) {
    AnimatorController c;
    c.states = {State("Fade", 1, {Track(AnimProperty::PositionX, {Key(0, 0), Key(1, 1)}), Track(AnimProperty::Active, {Key(0, 1), Key(1, 0)})})};
    Animator* a = Make(c);
    a->unscaledTime = true;
    GameObject& o = a->gameObject();
    Time::SetTimeScale(0);
    Step(4);
    EXPECT_FLOAT_EQ(o.localPosition().x, 0.5f);
    EXPECT_TRUE(o.activeSelf());
    Step(4);
    EXPECT_FLOAT_EQ(o.localPosition().x, 1.0f);
    EXPECT_FALSE(o.activeSelf()) << "the clip's last key switches the object off";
    // Further frames must not bring the object back, although the Active track's first key would
    // switch it on.
    Step(2);
    EXPECT_FALSE(o.activeSelf());
}

TEST_F(AnimatorTest, EachActivationStartsInTheDefaultState) {
    AnimatorController c = MoleMachine();
    Animator* a = Make(c);
    a->SetBool("goesUp", true);
    Step(3);
    ASSERT_EQ(a->currentStateName(), "Up");
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    EXPECT_EQ(a->currentStateName(), "Down");
    EXPECT_EQ(a->stateTime(), 0);
    // With the bool cleared, the next frame has no reason to go to Up, whether or not the
    // parameters outlived the deactivation.
    a->SetBool("goesUp", false);
    Step();
    EXPECT_EQ(a->currentStateName(), "Down");
}

TEST_F(AnimatorTest, UnknownParameterIsReportedWithTheObject) {
    AnimatorController c = MoleMachine();
    Animator* a = Make(c);
    a->SetBool("goesUpp", true);
    EXPECT_EQ(LogLinesWith({"Animator", "Mole", "goesUpp"}).size(), 1u);
    a->Step(0.1f);
    // The unknown name is logged and otherwise ignored: it sets no other parameter, so goesUp
    // stays false.
    EXPECT_EQ(a->currentStateName(), "Down");
}

}  // namespace
