// Headless runs through the real binary: the app's quit, pause and resume notifications raised from the
// input script and the control protocol, the frame loop standing still while the app is away, and the bot
// under control and past a tutorial balloon.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/app/BinaryFixture.h"

namespace thwackery::testing {
namespace {
using nlohmann::json;

class HeadlessRunTest : public BinaryFixture {
protected:
    // The names of the custom analytics events stored in the run's data folder, in order.
    std::vector<std::string> CustomEvents() {
        std::vector<std::string> names;
        std::istringstream lines(ReadAll(dir_ / "data" / "analytics.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            json e = json::parse(line);
            if (e.value("kind", "") == "custom") names.push_back(e.value("name", ""));
        }
        return names;
    }
    std::string DataDir() const { return " --data-dir " + Path("data"); }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // The dump lines of a control run's output, parsed.
    static std::vector<json> Dumps(const std::string& out) {
        std::vector<json> dumps;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] == '{') dumps.push_back(json::parse(line));
        return dumps;
    }
    // The answers of a control run's output, without its dumps.
    static std::string Answers(const std::string& out) {
        std::string answers;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.empty() || line[0] != '{') answers += line + "\n";
        return answers;
    }
    static bool ActiveInDump(const json& dump, const std::string& path) {
        for (const json& o : dump["objects"])
            if (o["path"] == path) return o["activeInHierarchy"].get<bool>();
        ADD_FAILURE() << "no " << path << " in the dump";
        return false;
    }
};

TEST_F(HeadlessRunTest, AnsweringYesOnTheQuitDialogEndsAControlRunWithTheQuitEvents) {
    RunResult r = Thwackery("--headless --control --scene Start" + DataDir(),
                            "frames 60\ntap Canvas/SafeArea/QuitButton\nframes 60\ntap Canvas/QuitDialog/Panel/YesButton\n"
                            "frames 120\nframes 10\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // The batch in which the app quit is answered early, and nothing after it is read.
    EXPECT_EQ(r.out.rfind("ok frame 60\nok\nok frame 120\nok\nok frame ", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5) << r.out;
    EXPECT_EQ(r.out.find("ok frame 240"), std::string::npos) << r.out;
    auto events = CustomEvents();
    EXPECT_TRUE(Has(events, "OnConfirmationQuit"));
    EXPECT_TRUE(Has(events, "Quit"));
}

TEST_F(HeadlessRunTest, QuitInTheScriptOrFromTheControllerEndsTheRunWithTheQuitEvent) {
    struct Case {
        const char* name;
        std::string args, input, out;
        int lastFrame;
    } cases[] = {
        {"script", "--input " + File("quit.txt", "150 quit\n") + " --frames 600", "", "", 150},
        // The quit lands on the next frame; the frames asked for after it never run.
        {"control", "--control", "frames 150\nquit\nframes 100\n", "ok frame 150\n", 151},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_ / "data");
        RunResult r = Thwackery("--headless --scene Main_screen --param level=2 --dump " + Path("dump") + " " + c.args + DataDir(), c.input);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(Has(CustomEvents(), "Quit"));
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(json::parse(ReadAll(dir_ / "dump"))["frame"], c.lastFrame) << "the dump is written at the end of the run";
    }
}

TEST_F(HeadlessRunTest, WhileAwayNoGameTimePassesAndPlayComesBackToThePauseMenu) {
    RunResult r = Thwackery("--headless --control --scene Main_screen --param level=2" + DataDir(),
                            "frames 300\ndump\npause\nframes 120\ndump\nresume\nframes 1\ndump\nframes 120\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Answers(r.out), "ok frame 300\nok\nok frame 300\nok\nok frame 301\nok frame 421\n") << "no frame runs in the background";
    auto dumps = Dumps(r.out);
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0], dumps[1]) << "the scene stood still while the app was away";
    EXPECT_FALSE(ActiveInDump(dumps[0], "Canvas/PauseMenu"));
    EXPECT_TRUE(ActiveInDump(dumps[2], "Canvas/PauseMenu")) << "coming back opens the pause menu";
    EXPECT_FALSE(ActiveInDump(dumps[2], "Canvas/PauseButton"));
    EXPECT_EQ(dumps[3]["time"], dumps[2]["time"]) << "the pause menu holds the game's clock";

    // The same from an input script: the frames away do not count.
    std::filesystem::remove_all(dir_ / "data");
    r = Thwackery("--headless --scene Main_screen --param level=2 --frames 500 --dump " + Path("dump") + " --input " +
                  File("away.txt", "300 pause\n420 resume\n") + DataDir());
    ASSERT_EQ(r.code, 0) << r.err;
    json dump = json::parse(ReadAll(dir_ / "dump"));
    EXPECT_EQ(dump["frame"], 500 - 120);
    EXPECT_TRUE(ActiveInDump(dump, "Canvas/PauseMenu"));
}

TEST_F(HeadlessRunTest, GoingToTheBackgroundOnTheTitleSendsThePauseEvent) {
    RunResult r = Thwackery("--headless --control --scene Start" + DataDir(), "frames 10\npause\nframes 5\nresume\nframes 5\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "ok frame 10\nok\nok frame 10\nok\nok frame 15\n");
    EXPECT_TRUE(Has(CustomEvents(), "Pause"));
}

// Level 1 opens with a tutorial balloon: the bot closes it and plays the level to its end.
TEST_F(HeadlessRunTest, TheBotPlaysUnderControlPastTheTutorialBalloon) {
    struct Case {
        const char* name;
        const char* flags;
        const char* input;
    } cases[] = {
        {"--bot with --control", "--bot 1", "frames 3000\ndump\n"},
        {"the bot command", "", "frames 10\nbot 1\nframes 3000\ndump\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_ / "data");
        RunResult r = Thwackery("--headless --control --seed 5 --scene Main_screen --param level=1 " + std::string(c.flags) + DataDir(),
                                c.input);
        ASSERT_EQ(r.code, 0) << r.err;
        auto dumps = Dumps(r.out);
        ASSERT_EQ(dumps.size(), 1u) << r.out;
        EXPECT_EQ(dumps[0]["scene"], "LevelEndsScene");
    }
    // Without the bot the balloon stays.
    RunResult r = Thwackery("--headless --control --scene Main_screen --param level=1" + DataDir(), "frames 600\ndump\n");
    auto dumps = Dumps(r.out);
    ASSERT_EQ(dumps.size(), 1u) << r.out;
    EXPECT_TRUE(ActiveInDump(dumps[0], "Canvas/TutorialPanel"));
}

}  // namespace
}  // namespace thwackery::testing
