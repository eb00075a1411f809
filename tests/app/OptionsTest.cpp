// Tests of the command line's parse: each flag lands in its own field, a flag's value is read only where it
// takes one, and the flags that change each other's meaning (--control, --bot before another flag) do.
// The errors of a bad command line are checked through the binary (BadInputTest).
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Bot.h"
#include "tests/CommandLine.h"

namespace thwackery {
namespace {

platform::Result<Options> Parse(std::vector<std::string> words) {
    return testsupport::ParseWords<Options>("thwackery", std::move(words));
}

TEST(OptionsTest, EachFlagLandsInItsField) {
    const auto o = Parse({"--scene", "S", "--input", "I", "--data-dir", "D", "--log", "L", "--dump", "U", "--content", "C",
                          "--seed", "7", "--frames", "9", "--dt", "0.5", "--param", "a=b=c", "--param", "k=", "--authoring"});
    ASSERT_TRUE(o) << o.error();
    EXPECT_EQ(o->mode, Options::Mode::Desktop);
    EXPECT_EQ(std::vector<std::string>({o->scene, o->inputFile, o->dataDir, o->logFile, o->dumpFile, o->contentDir}),
              std::vector<std::string>({"S", "I", "D", "L", "U", "C"}));
    EXPECT_EQ(o->seed, 7u);
    EXPECT_TRUE(o->seedGiven);
    EXPECT_EQ(o->frames, 9u);
    EXPECT_EQ(o->dt, 0.5);
    using Params = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(o->params, (Params{{"a", "b=c"}, {"k", ""}}));
    EXPECT_TRUE(o->authoring);
    EXPECT_FALSE(o->botSkill);
}

// --bot takes the next argument as its skill only when it is a number; --control runs headless.
TEST(OptionsTest, BotSkillAndControlModes) {
    struct Case {
        std::vector<std::string> words;
        std::optional<float> skill;
        Options::Mode mode;
        bool control;
    };
    const Case cases[] = {
        {{"--bot"}, Bot::kDefaultSkill, Options::Mode::Desktop, false},
        {{"--bot", "--headless"}, Bot::kDefaultSkill, Options::Mode::Headless, false},
        {{"--bot", "0.25", "--control"}, 0.25f, Options::Mode::Headless, true},
        {{"--bot", "1", "--check-content"}, 1.0f, Options::Mode::CheckContent, false},
        {{"--control", "--progress"}, std::nullopt, Options::Mode::Progress, true},
        {{"--headless", "-h"}, std::nullopt, Options::Mode::Help, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        const auto o = Parse(c.words);
        ASSERT_TRUE(o) << o.error();
        EXPECT_EQ(o->botSkill, c.skill);
        EXPECT_EQ(o->mode, c.mode);
        EXPECT_EQ(o->control, c.control);
    }
}

}  // namespace
}  // namespace thwackery
