// The thwackery binary end to end: the content check, its one-line errors, and deterministic headless runs.
#include <algorithm>
#include <functional>

#include "tests/app/BinaryFixture.h"

namespace thwackery::testing {
namespace {
namespace fs = std::filesystem;

// Judges the command line from outside, by the exit code, the two output streams and the files a
// run leaves in dir_. The content tests copy the built content to dir_/content, spoil one thing
// there and point --check-content at the copy, so the built content itself stays as it was. The
// headless tests play a level from an input script or with the bot, then read the log and dump the
// run wrote. A test that reuses the content folder must remove it first, because the copy does not
// overwrite files.
class RunnerTest : public BinaryFixture {
protected:
    // A copy of the built content with one file replaced.
    fs::path ContentWith(const std::string& relative, const std::string& text) {
        fs::path copy = dir_ / "content";
        // Without an overwrite option this throws when a file is already there, so a caller that
        // runs more than once has to remove the folder before each call.
        fs::copy(THWACKERY_CONTENT_DIR, copy, fs::copy_options::recursive);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the binary is started on it. Binary mode matters for the music clip,
        // whose bytes must arrive unchanged.
        std::ofstream(copy / relative, std::ios::binary | std::ios::trunc) << text;
        return copy;
    }
};

TEST_F(RunnerTest, CheckContentListsEveryLevelWithTargetsAndPunches) {
    RunResult r = Thwackery("--check-content");
    ASSERT_EQ(r.code, 0) << r.err;
    // Level 1 is compared as a whole line, its newline included, so a changed hole count, target
    // or punch count in the content has to be changed here too.
    EXPECT_NE(r.out.find("level 1: holes 3, countdown 20, targets 7/10/15, punches 15\n"), std::string::npos) << r.out;
    // The leading newline ties the match to the start of a line. For level 30 only its presence is
    // checked, not its numbers.
    EXPECT_NE(r.out.find("\nlevel 30: "), std::string::npos);
    EXPECT_NE(r.out.find("content ok:"), std::string::npos);
}

// Each broken file gives exactly one line naming the file and the JSON path, and exit code 2.
TEST_F(RunnerTest, ContentErrorsAreOneLineWithFileAndPathAndExitTwo) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;  // must appear in the one line
    } cases[] = {
        {"settings/GameSettings.json", R"({"comboTime": 4, "comboTimes": 5})", "settings/GameSettings.json at /comboTimes: unknown field"},
        {"settings/GameSettings.json", R"({"comboTime": "four"})", "settings/GameSettings.json at /comboTime: expected a whole number"},
        {"templates/Grass1.json", R"({"name": "Grass1", "components": [{"type": "Sprinkler"}]})",
         "templates/Grass1.json at /components/0/type: (object Grass1) unknown component type \"Sprinkler\""},
        {"templates/Grass1.json", R"({"name": "Grass1", "components": [{"type": "SpriteRenderer", "sprite": "lawn/nothing"}]})",
         "templates/Grass1.json at /components/0/sprite:"},
        {"templates/LevelContainer.json", R"({"name": "LevelContainer", "components": [{"type": "SpriteRenderer", "mask": "Nowhere"}]})",
         "templates/LevelContainer.json at /components/0/mask:"},
        // A play area lowered under the first level's holes: their risen moles would reach into the HUD.
        {"settings/PlayArea.json", R"({"min": [-3.8, -2.1], "max": [3.8, 0.3]})",
         "settings/LevelSettings.json at /levels/0/levelObjectPositions/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The previous case's copy has to go, both for the copy to succeed and so that only this
        // case's file is broken.
        fs::remove_all(dir_ / "content");
        fs::path content = ContentWith(c.file, c.text);
        RunResult r = Thwackery("--check-content --content " + content.string());
        EXPECT_EQ(r.code, 2);
        // The text may stand anywhere in the line. Cases that end at the colon after the JSON
        // path, such as the sprite and mask ones, pin the place of the error and leave its wording
        // free.
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        // Counting newlines catches a second reported problem as well as a line that is not ended.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Content the check used to pass: each spoiled copy fails with one line naming the file and JSON path, and
// exit code 2.
TEST_F(RunnerTest, MissingScenesFoldersForFilesAndPagesOutsideTheAtlasFailTheCheck) {
    struct Case {
        const char* name;
        // A std::function rather than a plain function pointer, because the spoilers below carry
        // captured file names and paths.
        std::function<void(const fs::path&)> spoil;  // on the content copy
        std::string start;                            // how the one line starts
        std::string mention;                          // and what else it says
    };
    const std::string atlasPage = "\"file\": \"atlas0.png\"";
    const auto movePage = [atlasPage](const std::string& to) {
        // Both strings are captured by value, since the returned function runs in the loop below,
        // long after the parameter "to" has gone.
        return [atlasPage, to](const fs::path& content) {
            std::string manifest = ReadAll(content / "atlas/atlas.json");
            // If the manifest no longer held this exact text, find would give npos and replace
            // would throw, so a change in the manifest's layout cannot leave the copy unspoiled
            // unnoticed.
            manifest.replace(manifest.find(atlasPage), atlasPage.size(), "\"file\": \"" + to + "\"");
            std::ofstream(content / "atlas/atlas.json", std::ios::trunc) << manifest;
        };
    };
    const auto folderFor = [](const char* file) {
        return [file](const fs::path& content) {
            // The file goes first, because a folder cannot be created under a name that a file
            // still holds.
            fs::remove(content / file);
            fs::create_directory(content / file);
        };
    };
    const auto removed = [](const char* file) { return [file](const fs::path& content) { fs::remove(content / file); }; };
    // The atlas names its manifest in full, and the JSON path in its own words.
    const std::string manifest = (dir_ / "content/atlas/atlas.json").string() + " at /: atlas ";
    const std::string outside = "pages[0].file: expected a file name in the atlas folder";
    const Case cases[] = {
        {"a scene the game loads is gone", removed("scenes/LevelEndsScene.json"), "scenes/LevelEndsScene.json at /: ",
         "scene LevelEndsScene is missing"},
        {"the start-up scene is gone", removed("scenes/Intro.json"), "scenes/Intro.json at /: ", "scene Intro is missing"},
        {"a folder for a scene", folderFor("scenes/Start.json"), "scenes/Start.json at /: ", "a folder where a JSON file belongs"},
        {"a folder for a template", folderFor("templates/Grass1.json"), "templates/Grass1.json at /: ",
         "object template Grass1: a folder where a JSON file belongs"},
        {"a folder for a settings asset", folderFor("settings/GameSettings.json"), "settings/GameSettings.json at /: ",
         "settings asset GameSettings: a folder where a JSON file belongs"},
        {"a folder for the atlas manifest", folderFor("atlas/atlas.json"), manifest, "atlas.json: not a regular file"},
        {"a page above the atlas folder", movePage("../atlas/atlas0.png"), manifest, outside},
        {"a page by an absolute path", movePage((dir_ / "content/atlas/atlas0.png").string()), manifest, outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "content");
        // The copy is made here and not with ContentWith, which can only replace a file's text,
        // while these cases also delete files and put folders in their place.
        fs::copy(THWACKERY_CONTENT_DIR, dir_ / "content", fs::copy_options::recursive);
        c.spoil(dir_ / "content");
        RunResult r = Thwackery("--check-content --content " + (dir_ / "content").string());
        EXPECT_EQ(r.code, 2) << r.out;
        // Searching backwards from position 0 can match only at position 0, so this asks whether
        // the output starts with the text. Anything printed before the error line fails it.
        EXPECT_EQ(r.err.rfind(c.start, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Music streams as it plays, so the check decodes it to its end: a clip damaged past its headers fails it.
TEST_F(RunnerTest, AMusicClipDamagedPastItsHeadersFailsTheCheck) {
    std::string music = ReadAll(fs::path(THWACKERY_CONTENT_DIR) / "audio/music/hard.ogg");
    // As many zero bytes go in as come out, so the file keeps its length and its start. In a clip
    // of 100,000 bytes, for example, bytes 50,000 to 52,999 are blanked. The clip still opens, and
    // only decoding that reaches the middle meets the damage.
    music.replace(music.size() / 2, 3000, 3000, '\0');
    RunResult r = Thwackery("--check-content --content " + ContentWith("audio/music/hard.ogg", music).string());
    EXPECT_EQ(r.code, 2) << r.out;
    // The expected text stops before the frame number, which depends on the clip and on where
    // decoding gives up.
    EXPECT_EQ(r.err.rfind("audio/music/hard.ogg at /: audio clip music/hard: its stream ends at frame ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(RunnerTest, ARequiredReferenceLeftOutOfASceneIsAContentError) {
    std::string scene = ReadAll(fs::path(THWACKERY_CONTENT_DIR) / "scenes/Main_screen.json");
    const std::string field = "\"powerUpManager\": \"PowerUps\",";
    const std::size_t at = scene.find(field);
    // Must stop the test here, since erasing at npos would throw. It also tells a reworded scene
    // file apart from a check that fails to notice the missing field.
    ASSERT_NE(at, std::string::npos);
    // The field's trailing comma is part of the erased text, so the scene remains valid JSON and
    // the error is about the reference, not about syntax.
    scene.erase(at, field.size());
    RunResult r = Thwackery("--check-content --content " + ContentWith("scenes/Main_screen.json", scene).string());
    EXPECT_EQ(r.code, 2);
    // The object's index in the scene is left out of both expected texts, so adding or reordering
    // objects does not break the test.
    EXPECT_NE(r.err.find("scenes/Main_screen.json at /objects/"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/powerUpManager: (object LevelManager, component LevelManager) the required reference \"powerUpManager\" is missing"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(RunnerTest, SameSeedAndInputGiveByteIdenticalLogAndDump) {
    std::ofstream(dir_ / "input.txt") << "# start the level, then punch around\n"
                                         "100 tap Canvas/TutorialPanel/PlayButton\n"
                                         "200 touch 320 560\n250 touch 960 560\n300 touch 1600 560\n"
                                         "400 down 1 960 540\n401 move 1 970 545\n420 up 1 970 545\n";
    // The runs differ only in their tag, which gives each its own data folder, log and dump. With
    // a shared data folder the second run could start from what the first one saved.
    auto run = [&](const std::string& tag) {
        return Thwackery("--headless --seed 11 --scene Main_screen --param level=1 --frames 900 --input " +
                         (dir_ / "input.txt").string() + " --data-dir " + (dir_ / ("data" + tag)).string() + " --log " +
                         (dir_ / ("log" + tag)).string() + " --dump " + (dir_ / ("dump" + tag)).string());
    };
    RunResult a = run("a"), b = run("b");
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    std::string logA = ReadAll(dir_ / "loga"), dumpA = ReadAll(dir_ / "dumpa");
    // Two empty or failed outputs would also be equal, so first make sure that the level really
    // started and that the dump shows the play scene.
    EXPECT_NE(logA.find("LevelStart: Ok\n"), std::string::npos);
    EXPECT_NE(dumpA.find("\"scene\": \"Main_screen\""), std::string::npos);
    EXPECT_EQ(logA, ReadAll(dir_ / "logb"));
    EXPECT_EQ(dumpA, ReadAll(dir_ / "dumpb"));
}

TEST_F(RunnerTest, AMalformedInputScriptNamesItsLine) {
    std::ofstream(dir_ / "bad.txt") << "10 touch 1 2\n20 poke 3 4\n";
    RunResult r = Thwackery("--headless --input " + (dir_ / "bad.txt").string() + " --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 2: unknown event \"poke\""), std::string::npos) << r.err;
}

TEST_F(RunnerTest, ABotPlayedLevelEndsAndHandsTheFourResultsOver) {
    // The level has to end within the 4000 frames for the checks below to hold. A change that
    // slows play or the bot down may need a higher limit.
    RunResult r = Thwackery("--headless --seed 9 --scene Main_screen --param level=2 --bot 0.9 --frames 4000 --data-dir " +
                            (dir_ / "data").string() + " --log " + (dir_ / "log").string() + " --dump " + (dir_ / "dump").string());
    ASSERT_EQ(r.code, 0) << r.err;
    // The level ended, the results scene loaded, and the parameters it reads were set before.
    std::string dump = ReadAll(dir_ / "dump");
    EXPECT_NE(dump.find("\"scene\": \"LevelEndsScene\""), std::string::npos) << dump.substr(0, 400);
    // Only the level number is known beforehand, from --param level=2. The other three depend on
    // how the bot played, so they are matched up to the opening quote of their value.
    for (const char* key : {"\"currentLevel\": \"2\"", "\"levelScore\": \"", "\"punchesLeft\": \"", "\"currentCountdown\": \""})
        EXPECT_NE(dump.find(key), std::string::npos) << key;
    std::string log = ReadAll(dir_ / "log");
    // Winning and losing both count, so a change of balance does not break the test as long as the
    // level ends.
    EXPECT_TRUE(log.find("LevelComplete: Ok") != std::string::npos || log.find("LevelFail: Ok") != std::string::npos) << log;
    // A second process reads the same data folder, which shows that the result was saved to disk
    // and did not just live in the first run's memory.
    RunResult progress = Thwackery("--progress --data-dir " + (dir_ / "data").string());
    EXPECT_EQ(progress.code, 0);
    EXPECT_NE(progress.out.find("{\"level\":2,\"score\":"), std::string::npos) << progress.out;
}

}  // namespace
}  // namespace thwackery::testing
