// Tests of the content check of the level settings: what no shipped level may be, named with file and JSON
// path, both on its own and through `thwackery --check-content`.
#include "config/LevelSettingsCheck.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/TempFolder.h"

namespace thwackery {
namespace {

// Spoils one property of an otherwise valid level and expects exactly one problem line for it,
// first by calling LevelSettingsCheck::Problems on settings built in memory, then by running the
// binary on a spoiled copy of the content. Levels made by Good point at this difficulty and do not
// own it, so it has to outlive them, which a namespace constant does.
const DifficultyObject kEasy{1, 3, DifficultyType::Easy, 10, 49, 30};

// The smallest level the check accepts: a positive countdown and stay time, a difficulty, one mole
// with a chance above 0 and one hole. Each spoiler breaks one of these, so a new rule in the check
// may need a new value here.
LevelDefinition Good(int32_t number) {
    LevelDefinition l;
    l.level = number;
    l.countdownStart = 20;
    l.stayOutsideTime = 1.5f;
    l.difficulty = &kEasy;
    l.molesDefinitions = {{MoleType::Dumb, 100}};
    l.levelObjectPositions = {{{0, 0}, LevelObjectType::HoleAndMole}};
    return l;
}

TEST(LevelSettingsCheck, ReportsWhatNoShippedLevelMayBeWithFileAndPath) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because none of the lambdas captures anything.
        void (*spoil)(LevelDefinition&);
        const char* expected;  // the whole line, for the second of three levels
    };
    const Case cases[] = {
        {"negative countdown", [](LevelDefinition& l) { l.countdownStart = -5; },
         "F at /levels/1/countdownStart: level 2: countdown -5 must be above 0 seconds"},
        {"zero countdown", [](LevelDefinition& l) { l.countdownStart = 0; },
         "F at /levels/1/countdownStart: level 2: countdown 0 must be above 0 seconds"},
        {"zero stay time", [](LevelDefinition& l) { l.stayOutsideTime = 0; },
         "F at /levels/1/stayOutsideTime: level 2: stay time 0.000000 must be above 0 seconds"},
        {"negative stay time", [](LevelDefinition& l) { l.stayOutsideTime = -1; },
         "F at /levels/1/stayOutsideTime: level 2: stay time -1.000000 must be above 0 seconds"},
        {"no holes", [](LevelDefinition& l) { l.levelObjectPositions = {{{0, 0}, LevelObjectType::Grass1}}; },
         "F at /levels/1/levelObjectPositions: level 2: no holes (no entry of type HoleAndMole)"},
        {"no moles", [](LevelDefinition& l) { l.molesDefinitions.clear(); },
         "F at /levels/1/molesDefinitions: level 2: no moles (the mix is empty)"},
        {"no chance", [](LevelDefinition& l) { l.molesDefinitions = {{MoleType::Dumb, 0}, {MoleType::Dumb, -3}}; },
         "F at /levels/1/molesDefinitions: level 2: no moles (no mole has a chance above 0)"},
        {"no difficulty", [](LevelDefinition& l) { l.difficulty = nullptr; }, "F at /levels/1/difficulty: level 2: no difficulty"},
        {"number taken", [](LevelDefinition& l) { l.level = 1; }, "F at /levels/1/level: level 1: the number of /levels/0 too"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spoiled level sits between two good ones. Its index 1 and its number 2 differ, so a
        // message that mixes up the JSON path and the level number is caught.
        LevelSettings settings{{Good(1), Good(2), Good(3)}};
        c.spoil(settings.levels[1]);
        // Comparing with a list of one line also fails when a good neighbour is reported or the
        // same fault is named twice. In the "no chance" case, chances of 0 and -3 together give a
        // single line for the level, not one for each mole.
        EXPECT_EQ(LevelSettingsCheck::Problems(settings, "F"), std::vector<std::string>{c.expected});
    }
    EXPECT_TRUE(LevelSettingsCheck::Problems(LevelSettings{{Good(1), Good(2)}}, "F").empty());
    EXPECT_EQ(LevelSettingsCheck::Problems(LevelSettings{}, "F"), std::vector<std::string>{"F at /levels: the level list is empty"});
    // A stay time of 0 or less stays loadable: the game reads it as 2 seconds, only the check objects.
}

// A file that cannot be opened gives an empty string and no error. For the settings file, the JSON
// parser then throws on the empty text.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Through the binary: a copy of the built content with one level spoiled fails the check with exit 2.
TEST(LevelSettingsCheck, CheckContentFailsOnAnImpossibleLevel) {
    namespace fs = std::filesystem;
    const testsupport::TempFolder dir("thwackery-levelcheck");
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* expected;
    };
    const Case cases[] = {
        {"/levels/2/countdownStart", -5, "settings/LevelSettings.json at /levels/2/countdownStart: level 3: countdown -5"},
        {"/levels/0/stayOutsideTime", 0, "settings/LevelSettings.json at /levels/0/stayOutsideTime: level 1: stay time 0"},
        {"/levels/4/molesDefinitions", nlohmann::json::array(), "settings/LevelSettings.json at /levels/4/molesDefinitions: level 5: no moles"},
        {"/levels", nlohmann::json::array(), "settings/LevelSettings.json at /levels: the level list is empty"},
        {"/levels/3/level", 2, "settings/LevelSettings.json at /levels/3/level: level 2: the number of /levels/1 too"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // Empties the folder between cases, so the copy meets no existing files and the output of
        // an earlier run cannot satisfy this one.
        dir.Clear();
        fs::copy(THWACKERY_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
        const fs::path settings = dir / "content/settings/LevelSettings.json";
        nlohmann::json doc = nlohmann::json::parse(ReadAll(settings));
        // The pointer replaces whatever stands at that place, a single number or, for "/levels",
        // the whole list. Giving /levels/3 the number 2 makes it clash with /levels/1, which
        // already has it.
        doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
        std::ofstream(settings, std::ios::trunc) << doc.dump(2);
        // std::system hands back only a status, so both streams are redirected to files in the
        // temporary folder to be read afterwards.
        const std::string cmd = std::string(THWACKERY_BINARY) + " --check-content --content " + (dir / "content").string() +
                                " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
        const int status = std::system(cmd.c_str());
        // The exit code below means something only if the command ended normally and was not
        // stopped by a signal.
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        // The expected texts are beginnings of the messages; the full wording is already pinned by
        // the test above. Both streams are printed on failure.
        EXPECT_NE(ReadAll(dir / "err").find(c.expected), std::string::npos) << ReadAll(dir / "err") << ReadAll(dir / "out");
    }
}

}  // namespace
}  // namespace thwackery
