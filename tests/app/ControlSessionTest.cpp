// The control session's limits: the log kept between asks is bounded, and a client that closes its end of
// the output ends the session cleanly (no SIGPIPE, the run's analytics saved).
#include "app/ControlSession.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Debug.h"
#include "tests/app/BinaryFixture.h"

namespace thwackery::testing {
namespace {

TEST(ControlSessionTest, TheLogKeptBetweenAsksIsBoundedAndSaysWhatWasDropped) {
    platform::World world;
    world.MakeCurrent();
    platform::HeadlessBackend backend;
    std::istringstream in("log\nlog\n");
    std::ostringstream out;
    ControlSession session(world, backend, in, out, 1);
    for (int i = 0; i < 10005; ++i) platform::Debug::Log("line " + std::to_string(i));
    EXPECT_FALSE(session.Feed()) << "the end of the input ends the session";

    std::istringstream answer(out.str());
    std::string first, line;
    std::getline(answer, first);
    EXPECT_EQ(first, "(5 earlier log lines dropped: at most 10000 are kept between asks)");
    std::getline(answer, line);
    EXPECT_EQ(line, "line 5") << "the oldest go first";
    int kept = 1;
    while (std::getline(answer, line) && line != "end") ++kept;
    EXPECT_EQ(kept, 10000);
    std::getline(answer, line);
    EXPECT_EQ(line, "end") << "the second ask finds nothing new and no drop";
}

class ControlClientTest : public BinaryFixture {};

TEST_F(ControlClientTest, AClientThatStopsReadingEndsTheRunWithItsAnalyticsSaved) {
    // The client reads the answers to the first three commands (26 bytes) and a little of the first dump,
    // then goes: the level is chosen before the pipe closes, and thousands of dumps are left to write into
    // it. Stopping any earlier would race the tap's answer against the pipe closing.
    const std::string data = Path("data");
    const std::string cmd = "bash -c '(printf \"frames 5\\ntap Canvas/LevelsPanel/LevelsContainer/LevelBlock\\nframes 60\\n\"; "
                            "yes dump | head -n 3000) | (timeout 60 " + std::string(THWACKERY_BINARY) +
                            " --headless --control --scene LevelSelectionScene --data-dir " + data + " 2>" + Path("err") +
                            "; echo $? >" + Path("code") + ") | head -c 64 >/dev/null'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(ReadAll(Path("code")), "0\n") << ReadAll(Path("err"));
    EXPECT_NE(ReadAll(data + "/analytics.jsonl").find("\"LevelSelect\""), std::string::npos);
}

}  // namespace
}  // namespace thwackery::testing
