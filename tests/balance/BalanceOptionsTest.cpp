// The balance lab's command line: level lists with ranges, skills kept as written (the play hands the same
// text to the bot as `thwackery --bot` reads), and each bad value refused with the flag it came with.
#include "tools/balance/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/CommandLine.h"
#include "tests/ResultText.h"

namespace balance {
namespace {

using testsupport::FailureOf;
using testsupport::Succeeded;

// Feeds word lists through the same parser a command line would use and checks either the filled
// Options or the exact error text. Level lists are also tested directly through ParseLevelList,
// where an empty optional means the text was refused. The parser gets its words without a program
// name, which is passed separately.
platform::Result<Options> Parse(std::vector<std::string> words) {
    return testsupport::ParseWords<Options>("thwackery_balance", std::move(words));
}

TEST(BalanceOptionsTest, LevelListsAndTheirRanges) {
    struct Case {
        const char* text;
        std::optional<std::vector<int>> levels;
    } cases[] = {
        {"7", std::vector<int>{7}},
        {"1-3,9,12-13", std::vector<int>{1, 2, 3, 9, 12, 13}},
        {"4-4", std::vector<int>{4}},
        {"5-1", std::nullopt},
        {"1-", std::nullopt},
        {"a", std::nullopt},
        {"1,,2", std::nullopt},
        {"", std::nullopt},
        {"2.5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Compares whole optionals, so a refused list and an accepted but empty one are different
        // results.
        EXPECT_EQ(ParseLevelList(c.text), c.levels);
    }
}

TEST(BalanceOptionsTest, ValuesLandInTheirFieldsAndSkillsKeepTheirText) {
    const auto o = Parse({"--levels", "2-3", "--skills", "0.10,1", "--seeds", "4", "--first-seed", "9", "--jobs", "3", "--out", "O",
                          "--content", "C", "--no-progress"});
    ASSERT_TRUE(Succeeded(o));
    EXPECT_EQ(o->levels, (std::vector<int>{2, 3}));
    // Compared as strings on purpose: had "0.10" passed through a number and back, it could have
    // come out as "0.1".
    EXPECT_EQ(o->skills, (std::vector<std::string>{"0.10", "1"}));
    EXPECT_EQ(o->seeds, 4);
    EXPECT_EQ(o->firstSeed, 9u);
    EXPECT_EQ(o->jobs, 3);
    EXPECT_EQ(o->out, "O");
    EXPECT_EQ(o->content, "C");
    EXPECT_FALSE(o->progress);
}

TEST(BalanceOptionsTest, BadValuesAreRefusedNamingTheirFlag) {
    struct Case {
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        {{"--skills", "0.5,1.5"}, "--skills 0.5,1.5: not a valid value"},
        {{"--skills", "-0.1"}, "--skills -0.1: not a valid value"},
        {{"--skills", "nan"}, "--skills nan: not a valid value"},
        {{"--skills", "0.5x"}, "--skills 0.5x: not a valid value"},
        {{"--seeds", "0"}, "--seeds 0: not a valid value"},
        {{"--jobs", "0"}, "--jobs 0: not a valid value"},
        {{"--jobs", "4 "}, "--jobs 4 : not a valid value"},
        {{"--levels", "3-1"}, "--levels 3-1: not a valid value"},
        {{"--out", ""}, "--out : not a valid value"},
        {{"--seeds"}, "--seeds needs a value"},
        {{"--fast", "1"}, "unknown option --fast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The whole message must match, down to the offending text as typed: "4 " keeps its
        // trailing space, and an empty --out leaves nothing between the flag and the colon.
        EXPECT_EQ(FailureOf(Parse(c.words)), c.error);
    }
}

}  // namespace
}  // namespace balance
