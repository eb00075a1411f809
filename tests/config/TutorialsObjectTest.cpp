// Tests of TutorialsObject: a level's balloon is the first entry with its number.
#include "config/TutorialsObject.h"

#include <gtest/gtest.h>

namespace thwackery {
namespace {

TEST(TutorialsObjectFind, FirstEntryOfTheLevelOrNone) {
    const platform::SpriteInfo one{"tutorial/balloon_dumb"}, four{"tutorial/balloon_quaterback"},
        fourAgain{"tutorial/balloon_other"};
    TutorialsObject tutorials;
    tutorials.tutorials = {{4, &four}, {1, &one}, {4, &fourAgain}};
    ASSERT_NE(tutorials.Find(4), nullptr);
    EXPECT_EQ(tutorials.Find(4)->balloon, &four);
    ASSERT_NE(tutorials.Find(1), nullptr);
    EXPECT_EQ(tutorials.Find(1)->balloon, &one);
    EXPECT_EQ(tutorials.Find(2), nullptr);
    EXPECT_EQ(TutorialsObject{}.Find(1), nullptr);
}

}  // namespace
}  // namespace thwackery
