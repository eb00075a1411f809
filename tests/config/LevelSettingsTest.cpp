// Tests of LevelSettings: the highest level number and the lookups of a level by number.
#include "config/LevelSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ConfigError.h"

namespace thwackery {
namespace {

// The numbers are kept exactly as given, unsorted and with repeats, because the lookups are tested
// on such lists.
LevelSettings Levels(std::initializer_list<int32_t> numbers) {
    LevelSettings settings;
    int32_t countdown = 20;
    for (int32_t number : numbers) {
        LevelDefinition level;
        level.level = number;
        level.countdownStart = countdown++;  // tells entries with the same number apart
        settings.levels.push_back(level);
    }
    return settings;
}

TEST(LevelSettingsLastLevel, IsTheHighestNumber) {
    struct Case {
        std::initializer_list<int32_t> numbers;
        int32_t last;
    };
    // The all-negative row catches a maximum that starts from 0, which would answer 0 instead of
    // -1.
    const Case cases[] = {
        {{1, 2, 5, 3}, 5},  // not the count (4) nor the last entry (3)
        {{1}, 1},
        {{4, 2, 2}, 4},
        {{-3, -1}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Levels(c.numbers).LastLevel(), c.last);
}

TEST(LevelSettingsLastLevel, EmptyListIsAConfigError) {
    EXPECT_THROW(LevelSettings{}.LastLevel(), platform::ConfigError);
}

// Number 2 stands at positions 1 and 3, so it is ambiguous, while 5 stands at position 2, which
// shows that the lookup goes by number and not by index. The addresses match because the result
// refers to the entry in the list itself.
TEST(LevelSettingsLookup, SingleRequiresExactlyOneEntry) {
    const LevelSettings settings = Levels({1, 2, 5, 2});
    EXPECT_EQ(&settings.Single(5), &settings.levels[2]);
    EXPECT_EQ(&settings.Single(1), &settings.levels[0]);
    try {
        settings.Single(2);
        FAIL() << "a duplicated number must fail";
    } catch (const platform::ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("level 2"), std::string::npos) << e.what();
    }
    try {
        settings.Single(4);
        FAIL() << "a missing number must fail";
    } catch (const platform::ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("4"), std::string::npos) << e.what();
    }
}

// The same list that makes Single fail on 2 is accepted here, and position 1 wins over position 3.
// A missing number still fails.
TEST(LevelSettingsLookup, FirstTakesTheEarliestEntry) {
    const LevelSettings settings = Levels({1, 2, 5, 2});
    EXPECT_EQ(&settings.First(2), &settings.levels[1]);
    EXPECT_EQ(&settings.First(5), &settings.levels[2]);
    EXPECT_THROW(settings.First(3), platform::ConfigError);
}

}  // namespace
}  // namespace thwackery
