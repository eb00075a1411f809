// The input script reader on well-formed scripts: every event, comments and blank lines, paths with
// blanks, several events on one frame. (Malformed lines are rows of tests/app/BadInputTest.cpp.)
#include "platform/headless/InputScript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
using platform::InputScript;
using platform::ScriptEvent;
using Kind = ScriptEvent::Kind;

// One script holds every kind of event, so the checks below also show that neighbouring lines do
// not disturb each other.
TEST(InputScriptTest, ReadsEveryEventByFrame) {
    std::istringstream text(
        "# a comment\n"
        "\n"
        "120 touch 960 540   # lands mid-screen\n"
        "130 down 1 300 200\n"
        "130 move 1 310.5 205\n"
        "140 up -2 310 205\n"
        "150 tap Canvas/My Button[2]  \n"
        "300 back\n"
        "400 pause\n"
        "460 resume\n"
        "10000000 quit\n");
    InputScript script;
    const platform::Status parsed = script.Parse(text);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(script.lastFrame(), 10000000u);
    // A frame without events gives a null pointer and not an empty list, so a caller has to test
    // the pointer before using it.
    EXPECT_EQ(script.EventsAt(1), nullptr);

    const auto* touch = script.EventsAt(120);
    ASSERT_TRUE(touch && touch->size() == 1);
    EXPECT_EQ((*touch)[0].kind, Kind::Touch);
    EXPECT_EQ((*touch)[0].x, 960);
    EXPECT_EQ((*touch)[0].line, 3);

    // Events of one frame keep the order of their lines: down has to come before the move that
    // follows it.
    const auto* both = script.EventsAt(130);
    ASSERT_TRUE(both && both->size() == 2);
    EXPECT_EQ((*both)[0].kind, Kind::Down);
    EXPECT_EQ((*both)[1].kind, Kind::Move);
    EXPECT_EQ((*both)[1].x, 310.5f);
    // A finger number may be negative.
    EXPECT_EQ(script.EventsAt(140)->at(0).finger, -2);
    // The blank inside the path stays, and the two trailing ones are dropped.
    EXPECT_EQ(script.EventsAt(150)->at(0).path, "Canvas/My Button[2]");

    struct Row {
        uint64_t frame;
        Kind kind;
    } rows[] = {{300, Kind::Back}, {400, Kind::Pause}, {460, Kind::Resume}, {10000000, Kind::Quit}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frame);
        const auto* events = script.EventsAt(row.frame);
        ASSERT_TRUE(events && events->size() == 1);
        EXPECT_EQ((*events)[0].kind, row.kind);
    }
}

}  // namespace
