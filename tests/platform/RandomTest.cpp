// Tests of the random generator: integer ranges exclude their upper bound, float ranges include both ends
// (checked at the extreme raw draws), seeding repeats a stream, and the draws are spread evenly.
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace {

using platform::Random;
using platform::Vec3;

// The generator is one static stream, so each test seeds it before drawing and does not depend on
// which tests ran earlier. Exact results are checked with seeds chosen for their first draw, while
// the spread is checked by counting many draws from this fixed seed. Those counts may stray five
// standard deviations from the expected value; as the seed is fixed, a passing run stays passing
// until the generator or its mappings change.
constexpr uint64_t kSeed = 20240611;

// Seeds whose first raw draw is the largest (all ones) and the smallest (all zeros) the generator gives,
// found by inverting its seeding once. The test checks that they still are before using them.
constexpr uint64_t kSeedOfLargestDraw = 14733349563284274600ull;
constexpr uint64_t kSeedOfSmallestDraw = 7046029254386353131ull;

TEST(RandomTest, MappingsAtTheLargestAndSmallestRawDraws) {
    struct FloatCase {
        float lo, hi;
    };
    // Pairs whose span does not round back to hi (lo + (hi - lo) != hi in floats), and plain ones.
    const FloatCase floats[] = {{0, 1}, {-1, 1}, {3.8f, 7.9f}, {-0.7f, 0.2f}, {0.1f, 0.7f}, {-2.5f, 7.3f}, {1, 1}};
    struct IntCase {
        int lo, hi;
    };
    // The upper bound is excluded, so {-5, -2} gives -3 at the largest draw, and {0, 1} can only
    // give 0 at either extreme.
    const IntCase ints[] = {{0, 10}, {-5, -2}, {0, 1}, {7, 100000}};

    // Both seeds are checked first and stop the test if stale, since the expectations below mean
    // nothing without the extreme draws.
    Random::Seed(kSeedOfLargestDraw);
    ASSERT_EQ(Random::NextU32(), 0xFFFFFFFFu) << "the generator changed: find the seed of its largest first draw again";
    Random::Seed(kSeedOfSmallestDraw);
    ASSERT_EQ(Random::NextU32(), 0u) << "the generator changed: find the seed of its smallest first draw again";

    Random::Seed(kSeedOfLargestDraw);
    EXPECT_EQ(Random::Value(), 1.0f) << "the largest draw is exactly 1";
    for (const FloatCase& c : floats) {
        // Every draw moves the stream on, so the seed is set again before each call to make it use
        // the extreme first draw.
        Random::Seed(kSeedOfLargestDraw);
        EXPECT_EQ(Random::Range(c.lo, c.hi), c.hi) << "Range(" << c.lo << ", " << c.hi << ") at the largest draw";
    }
    for (const IntCase& c : ints) {
        Random::Seed(kSeedOfLargestDraw);
        EXPECT_EQ(Random::Range(c.lo, c.hi), c.hi - 1) << "Range(" << c.lo << ", " << c.hi << ") at the largest draw";
    }
    Random::Seed(kSeedOfLargestDraw);
    // The span here is 4294967295, too large for an int but within 32 unsigned bits.
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), INT_MAX - 1) << "the widest span neither overflows nor reaches hi";

    Random::Seed(kSeedOfSmallestDraw);
    EXPECT_EQ(Random::Value(), 0.0f) << "the smallest draw is exactly 0";
    for (const FloatCase& c : floats) {
        Random::Seed(kSeedOfSmallestDraw);
        EXPECT_EQ(Random::Range(c.lo, c.hi), c.lo) << "Range(" << c.lo << ", " << c.hi << ") at the smallest draw";
    }
    for (const IntCase& c : ints) {
        Random::Seed(kSeedOfSmallestDraw);
        EXPECT_EQ(Random::Range(c.lo, c.hi), c.lo);
    }
    Random::Seed(kSeedOfSmallestDraw);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), INT_MIN);
}

TEST(RandomTest, EmptyIntegerRangeGivesItsLowerBound) {
    Random::Seed(kSeed);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range is treated like an empty one and also gives its first argument.
    EXPECT_EQ(Random::Range(5, 3), 5);
}

TEST(RandomTest, SameSeedSameStreamAndReseedingStartsOver) {
    // Seeds and then collects 64 raw draws, so each call is independent of the ones before it.
    auto draw = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<uint32_t> out;
        for (int i = 0; i < 64; ++i) out.push_back(Random::NextU32());
        return out;
    };
    std::vector<uint32_t> a = draw(kSeed), b = draw(kSeed), c = draw(kSeed + 1);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    // Integer and float draws share the stream, so the replay has to make the same calls in the
    // same order.
    Random::Seed(7);
    int first = Random::Range(0, 1000000);
    float second = Random::Value();
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1000000), first);
    EXPECT_EQ(Random::Value(), second);
}

TEST(RandomTest, IntegersSpreadEvenlyOverTheirRange) {
    constexpr int kDraws = 120000;
    struct Case {
        int lo, hi;
    };
    for (Case c : {Case{0, 10}, Case{-3, 3}, Case{1, 4}}) {
        SCOPED_TRACE(testing::Message() << "Range(" << c.lo << ", " << c.hi << ")");
        Random::Seed(kSeed);
        const int span = c.hi - c.lo;
        std::vector<int> counts(static_cast<std::size_t>(span), 0);
        for (int i = 0; i < kDraws; ++i) {
            int v = Random::Range(c.lo, c.hi);
            // These stop the test before a value out of range could index outside counts.
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            // Subtracting lo maps the range to indexes from 0, so for Range(-3, 3) the value -3 is
            // counted at 0.
            ++counts[static_cast<std::size_t>(v - c.lo)];
        }
        const double expected = static_cast<double>(kDraws) / span;
        // Standard deviation of a binomial count. For Range(0, 10) each value is expected 12000
        // times, sigma is sqrt(12000 * 0.9), about 104, and a count may be off by about 520.
        const double sigma = std::sqrt(expected * (1 - 1.0 / span));
        for (int k = 0; k < span; ++k) EXPECT_NEAR(counts[static_cast<std::size_t>(k)], expected, 5 * sigma) << "value " << c.lo + k;
    }
}

TEST(RandomTest, FloatsSpreadEvenlyBetweenTheirEnds) {
    constexpr int kDraws = 100000;
    Random::Seed(kSeed);
    std::array<int, 4> quarters{};
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        // Value can return exactly 1, which would give index 4, so it is counted in the last
        // quarter.
        ++quarters[std::min<std::size_t>(3, static_cast<std::size_t>(v * 4))];
    }
    // A uniform value on 0 to 1 has variance 1/12, and the mean of n draws has that divided by n,
    // which allows about 0.0046 here.
    EXPECT_NEAR(sum / kDraws, 0.5, 5 * std::sqrt(1.0 / 12 / kDraws));
    for (int q : quarters) EXPECT_NEAR(q, kDraws / 4.0, 5 * std::sqrt(kDraws * 0.25 * 0.75));

    double rangeSum = 0;
    for (int i = 0; i < kDraws; ++i) {
        float v = Random::Range(-2.0f, 6.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 6.0f);
        rangeSum += v;
    }
    // The range is 8 wide, so the deviation grows eightfold, to a tolerance of about 0.037 around
    // the midpoint 2.
    EXPECT_NEAR(rangeSum / kDraws, 2.0, 5 * 8 * std::sqrt(1.0 / 12 / kDraws));
}

TEST(RandomTest, PointsInsideTheUnitSphereFillItEvenly) {
    constexpr int kDraws = 100000;
    Random::Seed(kSeed);
    int innerHalf = 0;
    double sx = 0, sy = 0, sz = 0;
    for (int i = 0; i < kDraws; ++i) {
        Vec3 p = Random::InsideUnitSphere();
        // The small slack allows for rounding in the length of a point on the surface.
        ASSERT_LE(p.length(), 1.0f + 1e-6f);
        // Choosing the radius evenly would put about 50000 points in here and crowd the centre; an
        // even fill gives about 12500.
        if (p.length() <= 0.5f) ++innerHalf;
        sx += p.x;
        sy += p.y;
        sz += p.z;
    }
    // A ball of half the radius holds an eighth of the volume.
    EXPECT_NEAR(innerHalf, kDraws / 8.0, 5 * std::sqrt(kDraws * 0.125 * 0.875));
    // Comes to about 0.007, and catches a fill that leans to one side, which the radius count
    // cannot see.
    const double meanTolerance = 5 * std::sqrt(0.2 / kDraws);  // each coordinate has variance 1/5
    EXPECT_NEAR(sx / kDraws, 0, meanTolerance);
    EXPECT_NEAR(sy / kDraws, 0, meanTolerance);
    EXPECT_NEAR(sz / kDraws, 0, meanTolerance);
}

}  // namespace
