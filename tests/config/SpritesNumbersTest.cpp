// Tests of SpritesNumbers: a pop-up digit is found by magnitude and by gain or loss, first match wins.
#include "config/SpritesNumbers.h"

#include <gtest/gtest.h>

#include "platform/core/ConfigError.h"

namespace thwackery {
namespace {

TEST(SpritesNumbersFind, MatchesNumberAndSuccessTogether) {
    const platform::SpriteInfo green2{"popup/green_2"}, red2{"popup/red_2"}, red1{"popup/red_1"},
        red2Again{"popup/red_2_again"};
    SpritesNumbers numbers;
    numbers.spriteDefinition = {
        {2, true, &green2},
        {1, false, &red1},
        {2, false, &red2},
        {2, false, &red2Again},
    };
    EXPECT_EQ(numbers.Find(2, false).sprite, &red2);  // a loss of 2: not the green 2 authored first
    EXPECT_EQ(numbers.Find(2, true).sprite, &green2);
    EXPECT_EQ(numbers.Find(1, false).sprite, &red1);
    EXPECT_THROW(numbers.Find(1, true), platform::ConfigError);
    EXPECT_THROW(numbers.Find(3, false), platform::ConfigError);
}

}  // namespace
}  // namespace thwackery
