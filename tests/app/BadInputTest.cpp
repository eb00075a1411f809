// Bad input through the real binary, one row each: the command line, scene parameters, input scripts and
// control commands. A bad command line or script gives one line on stderr naming what is wrong, and exit
// code 2; a bad control command is answered with an error and the session goes on.
#include <sys/stat.h>

#include <string>

#include "tests/app/BinaryFixture.h"

namespace thwackery::testing {
namespace {

// Adds nothing to BinaryFixture; it gives these tests a suite name of their own.
class BadInputTest : public BinaryFixture {};

TEST_F(BadInputTest, CommandLineScriptsAndParametersGiveOneLineAndExitTwo) {
    // The shared pieces begin with a space, so a row can append them to its options in any order.
    const std::string data = " --data-dir " + Path("data");
    const std::string level = " --scene Main_screen --param level=2";
    // The shell runs printf, which turns octal 377 into the byte 0xff, a byte that cannot occur in
    // UTF-8. Written this way, the test source itself stays plain ASCII.
    const std::string notUtf8 = " --param \"level=$(printf '\\377')\"";
    int scripts = 0;
    // Gives each script the next number, script1.txt, script2.txt and so on, so that no row
    // overwrites another's. The calls happen while the table is built, before the first run.
    auto script = [&](const std::string& text) { return " --input " + File("script" + std::to_string(++scripts) + ".txt", text); };
    // The folder and the FIFO must exist before the first run, or their rows would meet a missing
    // file instead of one of the wrong kind.
    std::filesystem::create_directories(dir_ / "folder");
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    struct Row {
        const char* name;
        // Shell text: the quotes and the $(printf ...) in the rows are resolved before the game
        // sees its arguments.
        std::string args;
        std::string expected;  // in the one line on stderr
        // Commands for a control run; the other rows leave it empty.
        std::string input = "";
        // Text put before the command. One row uses env -u here to take away the display
        // variables, so that a window has nothing to open on.
        std::string env = "";
    } rows[] = {
        // The command line.
        {"a scene the game lacks", "--headless --scene NoSuchScene" + data, "--scene NoSuchScene: the game has no such scene"},
        {"a scene the game lacks, in a window", "--scene NoSuchScene" + data, "--scene NoSuchScene: the game has no such scene"},
        {"a skill that is not a number", "--headless --bot nan" + data, "--bot takes a skill from 0 to 1, got nan"},
        {"a negative skill", "--headless --bot -0.5" + data, "--bot takes a skill from 0 to 1, got -0.5"},
        {"an empty data folder", "--headless --data-dir ''", "--data-dir needs a value, not an empty one"},
        {"too many frames", "--headless --frames 99999999999999999999" + data, "--frames needs a whole number"},
        {"a frame time too short to move the clock", "--headless --dt 1e-320" + data, "--dt needs seconds from 0.0001 to 1"},
        {"a frame time just under the shortest", "--headless --dt 0.0000999" + data, "--dt needs seconds from 0.0001 to 1"},
        {"a dump that cannot be written", "--headless --frames 5 --dump " + Path("nowhere/scene.json") + data,
         "cannot write the dump to " + Path("nowhere/scene.json")},
        {"a log on a full disk", "--headless --frames 30 --log /dev/full" + level + data, "writing the log file /dev/full failed"},
        {"an input script that is a folder", "--headless --input " + Path("folder") + data,
         "--input " + Path("folder") + " is a folder, not an input script"},
        {"an input script that is a FIFO", "--headless --input " + Path("fifo") + data,
         "--input " + Path("fifo") + " is a FIFO, not a regular file"},
        {"an input script that is a device", "--headless --input /dev/zero" + data, "--input /dev/zero is a device, not a regular file"},
        {"a log that is a FIFO", "--headless --frames 5 --log " + Path("fifo") + data,
         "--log " + Path("fifo") + " is a FIFO, not a regular file"},
        {"a dump that is a FIFO", "--headless --frames 5 --dump " + Path("fifo") + data,
         "--dump " + Path("fifo") + " is a FIFO, not a regular file"},
        {"frames given to a control run", "--headless --control --frames 5" + data, "--frames does not go with it"},
        {"a script given to a control run", "--headless --control" + script("10 back\n") + data, "--input does not go with it"},
        {"an input script that is missing", "--headless --input " + Path("missing.txt") + data,
         "cannot open input script " + Path("missing.txt")},
        {"a window with no display", "--frames 5" + data, "no display to open a window on", "",
         "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
        // Scene parameters.
        {"a parameter that is not UTF-8, with --dump", "--headless --frames 5 --dump " + Path("dump") + notUtf8 + data,
         "--param takes text in UTF-8"},
        {"a parameter that is not UTF-8, with the dump command", "--headless --control" + notUtf8 + data, "--param takes text in UTF-8",
         "dump\n"},
        {"a parameter with no key", "--headless --param =2" + data, "--param needs KEY=VALUE"},
        {"a parameter value with a newline", "--headless --param \"level=1$(printf '\nx')\"" + level + data,
         "--param \"level=1\\nx\": a parameter takes no control characters"},
        {"a parameter key with a tab", "--headless --param \"le$(printf '\t')vel=1\"" + data,
         "--param \"le\\tvel=1\": a parameter takes no control characters"},
        // Input scripts.
        {"a negative frame", "--headless" + script("-5 touch 1 2\n") + data, "line 1: frame -5 is out of range"},
        {"an event at frame 0", "--headless" + script("0 touch 1 2\n") + data, "line 1: frame 0 is out of range"},
        {"a frame past the last", "--headless" + script("10 touch 1 2\n99999999999999999999 back\n") + data,
         "line 2: frame 99999999999999999999 is out of range"},
        {"a coordinate out of range", "--headless" + script("10 touch 1e999 2\n") + data, "line 1: touch needs x y"},
        {"a finger out of range", "--headless" + script("10 down 99999999999999999999 1 2\n") + data, "line 1: down needs finger x y"},
        {"an unknown event", "--headless" + script("10 frobnicate\n") + data, "line 1: unknown event \"frobnicate\""},
        {"words after an event", "--headless" + script("10 pause now\n") + data, "line 1: unexpected \"now\""},
        {"a line longer than the limit, quoted short and escaped",
         "--headless" + script("10 back\n20 tap \"" + std::string(5000, '\0') + "\n") + data,
         "line 2: longer than 4096 bytes: \"20 tap \\\"\\x00\\x00"},
        {"a bad line quoted short and escaped", "--headless" + script("10 poke\t" + std::string(3000, '\xff') + "\n") + data,
         "line 1: unknown event \"poke\": \"10 poke\\t\\xff\\xff"},
    };
    // Several rows sit just outside a limit: a frame time of 0.0000999 against the shortest,
    // 0.0001, and a script line of more than 5000 bytes against 4096.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RunResult r = Thwackery(row.args, row.input, row.env);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find("thwackery: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(row.expected), std::string::npos) << r.err;
        // Exactly one newline also means that a newline inside a parameter has to be shown
        // escaped: a raw one would make the count two.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // The scripts with 5000 and 3000 odd bytes would go far over this if they were quoted in
        // full. The temporary folder's path counts towards the limit in the rows that name a file.
        EXPECT_LT(r.err.size(), 300u) << "at most a short piece of the input is quoted";
        // The length 2 is given because a string built from the literal alone would end at its
        // first zero byte. The raw bytes must be absent; their escaped forms, \x00 and \xff, are
        // ordinary characters and pass.
        EXPECT_EQ(r.err.find_first_of(std::string("\0\xff", 2)), std::string::npos) << "and escaped";
        // For the row that sends the dump command this also shows that the command was not
        // answered: the bad parameter ended the run first.
        EXPECT_EQ(r.out, "");
    }
}

// A dump that cannot be written stops the run before it starts, not after the whole run: no log line, no
// analytics, no progress.
TEST_F(BadInputTest, ADumpThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    // The dump's folder does not exist, so the dump cannot be opened. The other options ask for a
    // log and a level with a bot, so a run that did start would have something to leave behind.
    const RunResult r = Thwackery("--headless --frames 30 --scene Main_screen --param level=2 --bot 1 --log " + Path("log") +
                                  " --dump " + Path("nowhere/scene.json") + " --data-dir " + Path("data"));
    EXPECT_EQ(r.code, 2) << r.err;
    // Compares the complete text, so the reason given by the system has to follow the path and
    // nothing may come after it.
    EXPECT_EQ(r.err, "thwackery: cannot write the dump to " + Path("nowhere/scene.json") + ": No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(Path("log"))) << ReadAll(Path("log"));
    EXPECT_FALSE(std::filesystem::exists(Path("data/analytics.jsonl")));
    // The missing folder must not be created as a way to make the dump possible.
    EXPECT_FALSE(std::filesystem::exists(Path("nowhere")));
}

// Each row is a session of its own with two commands: the bad one, then a good one whose answer
// shows that the game is still reading.
TEST_F(BadInputTest, BadControlCommandsAreAnsweredWithAnErrorAndTheSessionGoesOn) {
    struct Row {
        const char* command;
        const char* answer;
    } rows[] = {
        {"frames 99999999999999999999", "error frames takes a whole number from 0 to 10000000, got 99999999999999999999"},
        {"frames -5", "error frames takes a whole number from 0 to 10000000, got -5"},
        {"advance ten", "error advance takes a whole number from 0 to 10000000, got ten"},
        {"frames 1 2", "error frames: unexpected \"2\""},
        {"touch nan 3", "error touch needs x y"},
        {"touch 1e999 3", "error touch needs x y"},
        {"touch 5", "error touch needs x y"},
        {"tap", "error tap needs an object path"},
        {"tap Nowhere/Thing", "error tap: no active object Nowhere/Thing"},
        {"bot 2", "error bot takes a skill from 0 to 1 or off, got 2"},
        {"bot -0.5", "error bot takes a skill from 0 to 1 or off, got -0.5"},
        {"pause now", "error pause: unexpected \"now\""},
        {"poke", "error unknown command poke"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        RunResult r = Thwackery("--headless --control --data-dir " + Path("data"), std::string(row.command) + "\nframes 1\n");
        // A refused command does not spoil the exit code, unlike a line over the length limit,
        // which ends the session with 2.
        EXPECT_EQ(r.code, 0) << r.err;
        // The whole output is compared: one answer for each command, in order, and nothing else.
        EXPECT_EQ(r.out, std::string(row.answer) + "\nok frame 1\n");
    }
}

// A command line over the length limit (endless input such as /dev/zero has no newline at all) is answered
// with an error quoting a short, escaped piece of it, and ends the session with exit code 2.
TEST_F(BadInputTest, AControlLineOverTheLimitEndsTheSession) {
    RunResult r = Thwackery("--headless --control --data-dir " + Path("data"),
                            "frames 1\n" + std::string(10000, '\0') + "\nframes 1\n");
    EXPECT_EQ(r.code, 2) << r.err;
    // The doubled backslashes stand for the visible text \x00, four characters for each zero byte,
    // and not for the byte itself.
    const std::string error = "control command line 2 is longer than 4096 bytes: \"\\x00\\x00";
    EXPECT_EQ(r.out.rfind("ok frame 1\nerror " + error, 0), 0u) << r.out.substr(0, 200);
    EXPECT_NE(r.out.find("...; no more commands are read\n"), std::string::npos) << r.out.substr(0, 200);
    // Escaped in full, the line would take 40000 characters, so this limit shows that it was cut
    // short.
    EXPECT_LT(r.out.size(), 300u);
    // The same error goes to both streams: as an answer for whoever sends the commands, and with
    // the program's name on stderr.
    EXPECT_EQ(r.err.rfind("thwackery: " + error, 0), 0u) << r.err.substr(0, 200);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 200);
}

}  // namespace
}  // namespace thwackery::testing
