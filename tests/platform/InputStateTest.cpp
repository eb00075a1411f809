// Tests of the frame's touch state built from raw pointer events: phases, the pointer position and the back key.
#include "platform/core/InputState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;
using Kind = PointerEvent::Kind;

RawInput Events(std::vector<PointerEvent> pointers, bool back = false) {
    RawInput raw;
    raw.pointers = std::move(pointers);
    raw.backPressed = back;
    return raw;
}

// Lists the phases in the order of the touch list, so a comparison checks the number of touches
// and their order too.
std::vector<TouchPhase> Phases(const InputState& s) {
    std::vector<TouchPhase> out;
    for (const Touch& t : s.touches()) out.push_back(t.phase);
    return out;
}

TEST(InputStateTest, TouchGoesThroughItsPhasesFrameByFrame) {
    InputState s;
    s.BeginFrame(Events({{Kind::Down, 3, 100, 200}}));
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).fingerId, 3);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Began);
    // A frame without events still has to be begun, since that is what turns a begun touch into a
    // stationary one.
    s.BeginFrame({});
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Stationary);
    s.BeginFrame(Events({{Kind::Move, 3, 110, 190}}));
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(s.pointerPosition(), (Vec2{110, 190}));
    // A lifted touch stays listed for this one frame, at the place where it was lifted, and is
    // gone at the next.
    s.BeginFrame(Events({{Kind::Up, 3, 120, 180}}));
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(s.GetTouch(0).x, 120);
    s.BeginFrame({});
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_EQ(s.pointerPosition(), (Vec2{120, 180})) << "the pointer stays where the last touch was";
}

TEST(InputStateTest, TouchThatEndsInTheFrameItBeganIsSeenBegunFirst) {
    for (Kind end : {Kind::Up, Kind::Cancel}) {
        InputState s;
        // The end is held back a frame so that the beginning is seen. This frame shows the move's
        // (6, 6), and the end's own position 7 appears only with the end phase.
        s.BeginFrame(Events({{Kind::Down, 0, 5, 5}, {Kind::Move, 0, 6, 6}, {end, 0, 7, 7}}));
        EXPECT_EQ(Phases(s), (std::vector<TouchPhase>{TouchPhase::Began}));
        EXPECT_EQ(s.pointerPosition(), (Vec2{6, 6}));
        s.BeginFrame({});
        EXPECT_EQ(Phases(s), (std::vector<TouchPhase>{end == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled}));
        EXPECT_EQ(s.GetTouch(0).x, 7);
        s.BeginFrame({});
        EXPECT_EQ(s.touchCount(), 0);
    }
}

TEST(InputStateTest, FingersAreTrackedApartAndStrayEventsIgnored) {
    InputState s;
    // Fingers 9 and 8 never went down, so their move and lift create no touch.
    s.BeginFrame(Events({{Kind::Down, 1, 10, 10}, {Kind::Down, 2, 50, 50}, {Kind::Move, 9, 0, 0}, {Kind::Up, 8, 0, 0}}));
    EXPECT_EQ(Phases(s), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Began}));
    s.BeginFrame(Events({{Kind::Down, 1, 99, 99}, {Kind::Move, 2, 60, 60}}));
    EXPECT_EQ(Phases(s), (std::vector<TouchPhase>{TouchPhase::Stationary, TouchPhase::Moved}));
    EXPECT_EQ(s.GetTouch(0).x, 10) << "a second down of a finger already down changes nothing";
    EXPECT_EQ(s.pointerPosition(), (Vec2{10, 10})) << "the pointer follows the first touch";
    // The canceled touch keeps its slot for this frame. Once it is dropped, finger 2 slides from
    // index 1 to index 0, so a finger must be followed by its id and not by its index.
    s.BeginFrame(Events({{Kind::Cancel, 1, 10, 10}}));
    EXPECT_EQ(Phases(s), (std::vector<TouchPhase>{TouchPhase::Canceled, TouchPhase::Stationary}));
    s.BeginFrame({});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).fingerId, 2);
}

TEST(InputStateTest, BackKeyCountsForTheFrameItWentDownOnly) {
    InputState s;
    s.BeginFrame(Events({}, true));
    EXPECT_TRUE(s.backKeyDown());
    // The key counts as down only in a frame whose raw input says so; nothing carries over.
    s.BeginFrame({});
    EXPECT_FALSE(s.backKeyDown());
}

}  // namespace
