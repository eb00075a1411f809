// The control command reader on well-formed lines: defaults, paths with blanks, the bot's forms.
// (Malformed lines are rows of tests/app/BadInputTest.cpp, through the binary.)
#include "platform/headless/ControlCommand.h"

#include <gtest/gtest.h>

namespace {
using platform::ControlCommand;
using Kind = ControlCommand::Kind;

// A row names just the fields its line sets, and the rest keep their defaults and are still
// compared. So "touch 960 540" must also leave frames at 1, the path empty, the bot on and the
// skill unset.
TEST(ControlCommandTest, ReadsEveryCommandWithItsArguments) {
    struct Row {
        const char* line;
        Kind kind;
        // "frames" without a number means one frame, while "advance 0" keeps its explicit 0, so a
        // missing count and a zero count stay distinct.
        uint64_t frames = 1;
        float x = 0, y = 0;
        const char* path = "";
        bool botOn = true;
        // Unset tells a bare "bot" apart from "bot 0.35", which carries a skill of its own.
        std::optional<float> skill = std::nullopt;
    } rows[] = {
        {"", Kind::None},
        {"   \t\r", Kind::None},
        {"frames 120", Kind::Frames, 120},
        {"frames", Kind::Frames, 1},
        {"advance 0", Kind::Frames, 0},
        {"frames 10000000\r", Kind::Frames, 10000000},
        {"touch 960 540", Kind::Touch, 1, 960, 540},
        {"  touch -1.5e2   0.25 ", Kind::Touch, 1, -150, 0.25f},
        {"tap Canvas/PauseButton", Kind::Tap, 1, 0, 0, "Canvas/PauseButton"},
        {"tap  Canvas/My Button[2] \r", Kind::Tap, 1, 0, 0, "Canvas/My Button[2]"},
        {"back", Kind::Back},
        {"pause", Kind::Pause},
        {"resume", Kind::Resume},
        {"quit", Kind::Quit},
        {"bot", Kind::Bot},
        {"bot 0.35", Kind::Bot, 1, 0, 0, "", true, 0.35f},
        {"bot 1", Kind::Bot, 1, 0, 0, "", true, 1.0f},
        {"bot off", Kind::Bot, 1, 0, 0, "", false},
        {"dump", Kind::Dump},
        {"log", Kind::Log},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const platform::Result<ControlCommand> parsed = ControlCommand::Parse(row.line);
        // The check has to stop the test here, because the next line dereferences the result.
        ASSERT_TRUE(parsed) << parsed.error();
        const ControlCommand& c = *parsed;
        EXPECT_EQ(c.kind, row.kind);
        EXPECT_EQ(c.frames, row.frames);
        EXPECT_EQ(c.x, row.x);
        EXPECT_EQ(c.y, row.y);
        EXPECT_EQ(c.path, row.path);
        EXPECT_EQ(c.botOn, row.botOn);
        EXPECT_EQ(c.skill, row.skill);
    }
}

TEST(ControlCommandTest, AFailedReadGivesAMessageAndNoCommand) {
    ASSERT_TRUE(ControlCommand::Parse("touch 1 2"));
    // Twenty nines are more than a uint64_t can hold (about 1.8e19), so this number overflows the
    // type and not just the allowed range. The message must still be the range message, quoting
    // the number as typed.
    const platform::Result<ControlCommand> failed = ControlCommand::Parse("frames 99999999999999999999");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "frames takes a whole number from 0 to 10000000, got 99999999999999999999");
}

}  // namespace
