// Tests of LevelDefinition: holes, the three target scores, the punch budget and the weighted mole choice.
#include "config/LevelDefinition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/MolesSettings.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Random.h"

namespace thwackery {
namespace {

// A level with `holes` holes and `grass` grass tufts (interleaved), a countdown and a difficulty's divisor.
struct LevelFixture {
    DifficultyObject difficulty;
    LevelDefinition level;

    // The divisor of the target scores is maxSpawnRate. Passing 0 for it is allowed and makes
    // every target 0.
    LevelFixture(int32_t countdown, int32_t maxSpawnRate, int holes, int grass = 0) {
        difficulty.minSpawnRate = 1;
        difficulty.maxSpawnRate = maxSpawnRate;
        level.level = 1;
        level.countdownStart = countdown;
        // The level keeps a pointer to the difficulty beside it, so the two must live and die
        // together in one fixture.
        level.difficulty = &difficulty;
        const LevelObjectType grassTypes[] = {LevelObjectType::Grass1, LevelObjectType::Grass2, LevelObjectType::Grass3};
        for (int i = 0; i < holes || i < grass; ++i) {
            // Grass goes in before the hole of the same index, so 4 holes and 3 tufts give grass,
            // hole, grass, hole, grass, hole, hole. A hole's place in the list therefore differs
            // from its place among the holes.
            if (i < grass) level.levelObjectPositions.push_back({{-2.8f, 0.1f * static_cast<float>(i)}, grassTypes[i % 3]});
            if (i < holes) level.levelObjectPositions.push_back({{1.5f * static_cast<float>(i), 0.0f}, LevelObjectType::HoleAndMole});
        }
    }
    // A copy's level would still point at the difficulty inside the original fixture and dangle
    // once that one is gone.
    LevelFixture(const LevelFixture&) = delete;
};

// The last number of each entry is the punches the kind requires: 2 for Quaterback, 3 for Rocker
// and 1 for the others. The budget tests rely on these weights.
MolesSettings Catalogue() {
    MolesSettings moles;
    moles.moleSprites = {
        {MoleType::Dumb, nullptr, nullptr, nullptr, true, 1},
        {MoleType::Prussian, nullptr, nullptr, nullptr, true, 1},
        {MoleType::Quaterback, nullptr, nullptr, nullptr, false, 2},
        {MoleType::Revezaz, nullptr, nullptr, nullptr, false, 1},
        {MoleType::Rocker, nullptr, nullptr, nullptr, true, 3},
    };
    return moles;
}

TEST(LevelDefinitionHoles, KeepsOnlyHolesInAuthoredOrder) {
    LevelFixture f(30, 3, 4, 3);
    ASSERT_EQ(f.level.levelObjectPositions.size(), 7u);
    const std::vector<LevelObjectPosition> holes = f.level.holes();
    ASSERT_EQ(holes.size(), 4u);
    for (size_t i = 0; i < holes.size(); ++i) {
        EXPECT_EQ(holes[i].type, LevelObjectType::HoleAndMole);
        // The x coordinate encodes the order of creation (0, 1.5, 3, 4.5), so a reordered or
        // skipped hole fails here.
        EXPECT_FLOAT_EQ(holes[i].position.x, 1.5f * static_cast<float>(i));
    }
    // A new vector each time: changing one leaves the level alone.
    std::vector<LevelObjectPosition> copy = f.level.holes();
    copy.clear();
    EXPECT_EQ(f.level.holes().size(), 4u);
}

TEST(LevelDefinitionTargets, GrassChangesNoTarget) {
    LevelFixture withGrass(30, 3, 4, 3);
    LevelFixture holesOnly(30, 3, 4, 0);
    // (30 - 3) / 3 = 9 for each hole, times 4 holes = 36. Counting the 3 tufts as well would give
    // 63.
    EXPECT_EQ(withGrass.level.GetTargetScore3(), 36);
    EXPECT_EQ(withGrass.level.GetTargetScore3(), holesOnly.level.GetTargetScore3());
    EXPECT_EQ(withGrass.level.GetTargetScore2(), holesOnly.level.GetTargetScore2());
    EXPECT_EQ(withGrass.level.GetTargetScore(), holesOnly.level.GetTargetScore());
}

// The expected values stand in the order they are derived: the third target first, the first as
// half of it, and the second from that half.
struct TargetCase {
    int32_t countdown, maxSpawnRate;
    int holes;
    int32_t t3, t1, t2;
};

// The third target is (countdown - divisor) / divisor in whole numbers, times the holes. For 45, 4
// and 5 holes: 41 / 4 gives 10, times 5 is 50. Half of it is 25, and one and a half times that is
// 37.5, floored to 37. The division must come before the multiplication: 41 x 5 / 4 would give 51.
TEST(LevelDefinitionTargets, WorkedValuesAndEdges) {
    const TargetCase cases[] = {
        {60, 4, 6, 84, 42, 63},   // worked values
        {45, 4, 5, 50, 25, 37},
        {30, 3, 3, 27, 13, 19},   // odd T3: halved first, so 19 and not 20
        {30, 0, 3, 0, 0, 0},      // no divisor: every target is 0
        {4, 4, 5, 0, 0, 0},       // countdown equal to the divisor
        {2, 4, 3, 0, 0, 0},       // (2 - 4) / 4 truncates toward zero to 0
        {0, 4, 3, -3, -1, -2},    // q = -1: T1 truncates toward zero, T2 floors -1.5
        {31, 4, 1, 6, 3, 4},      // (31 - 4) / 4 = 6.75 truncates to 6
        {20, 3, 0, 0, 0, 0},      // no holes
    };
    for (const TargetCase& c : cases) {
        LevelFixture f(c.countdown, c.maxSpawnRate, c.holes);
        SCOPED_TRACE("c=" + std::to_string(c.countdown) + " m=" + std::to_string(c.maxSpawnRate) +
                     " h=" + std::to_string(c.holes));
        EXPECT_EQ(f.level.GetTargetScore3(), c.t3);
        EXPECT_EQ(f.level.GetTargetScore(), c.t1);
        EXPECT_EQ(f.level.GetTargetScore2(), c.t2);
    }
}

TEST(LevelDefinitionTargets, NoDifficultyIsAConfigError) {
    LevelDefinition level;
    // The number is unlike any default or index, so finding it in the message shows that the
    // failing level is named.
    level.level = 7;
    level.levelObjectPositions.push_back({{0, 0}, LevelObjectType::HoleAndMole});
    try {
        level.GetTargetScore3();
        FAIL() << "expected a ConfigError";
    } catch (const platform::ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("level 7"), std::string::npos) << e.what();
    }
}

// The name doubles as the trace text, so a failing row can be told from its neighbours.
struct PunchCase {
    const char* name;
    int32_t countdown, maxSpawnRate;
    int holes;
    std::vector<MoleTypeDefinition> mix;
    int32_t punches;
};

// Each entry adds chance x T3 / 100 x punches required, and the sum loses its fraction at the end.
// Rounding each entry separately would turn 18.9 + 16.2 into 18 + 16 = 34 instead of 35. The sum
// stays in single precision, so changing it to double would move some budgets by one punch.
TEST(LevelDefinitionPunches, BudgetFollowsTheMix) {
    // T3 = 27 for (30, 3, 3); T3 = 100 for (63, 3, 5); T3 = 1 for (6, 3, 1).
    const PunchCase cases[] = {
        {"worked example: 18.9 + 16.2 = 35.1", 30, 3, 3, {{MoleType::Dumb, 70}, {MoleType::Quaterback, 30}}, 35},
        {"empty mix", 30, 3, 3, {}, 0},
        {"zero target", 30, 0, 3, {{MoleType::Dumb, 100}}, 0},
        {"punchesRequired weights each kind", 30, 3, 3, {{MoleType::Rocker, 50}, {MoleType::Dumb, 50}}, 54},
        {"chances are percentages, not weights", 30, 3, 3, {{MoleType::Dumb, 50}}, 13},
        {"chance times T3 before the division: 53 x 100 / 100 is exactly 53", 63, 3, 5, {{MoleType::Dumb, 53}}, 53},
        // Single precision: the float sum is 27 here where a double sum falls just below it, and the reverse.
        {"float sum reaching 27", 30, 3, 3, {{MoleType::Dumb, 10}, {MoleType::Revezaz, 62}, {MoleType::Prussian, 28}}, 27},
        {"float sum just below 27", 30, 3, 3, {{MoleType::Dumb, 11}, {MoleType::Revezaz, 65}, {MoleType::Prussian, 24}}, 26},
        {"float sum just below 1", 6, 3, 1, {{MoleType::Dumb, 1}, {MoleType::Revezaz, 78}, {MoleType::Prussian, 21}}, 0},
        {"negative target gives a negative budget", 0, 4, 3, {{MoleType::Dumb, 100}}, -3},
    };
    const MolesSettings moles = Catalogue();
    for (const PunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture f(c.countdown, c.maxSpawnRate, c.holes);
        // The mix does not enter into the target score, so it can be set after the fixture is
        // built.
        f.level.molesDefinitions = c.mix;
        EXPECT_EQ(f.level.GetInitialPunches(moles), c.punches);
    }
}

TEST(LevelDefinitionPunches, FirstCatalogueEntryOfAKindCounts) {
    MolesSettings moles = Catalogue();
    // The second Dumb entry asks for 5 punches. If it won, the budget would be 94.5 + 16.2, cut to
    // 110, instead of 35.
    moles.moleSprites.push_back({MoleType::Dumb, nullptr, nullptr, nullptr, false, 5});
    LevelFixture f(30, 3, 3);
    f.level.molesDefinitions = {{MoleType::Dumb, 70}, {MoleType::Quaterback, 30}};
    EXPECT_EQ(f.level.GetInitialPunches(moles), 35);
}

TEST(LevelDefinitionPunches, KindMissingFromTheCatalogueIsAConfigError) {
    const MolesSettings moles = Catalogue();  // has no Thief
    LevelFixture f(30, 3, 3);
    f.level.level = 13;
    // The known kind comes first, so the failure has to come from looking up the second entry and
    // not from the mix as a whole.
    f.level.molesDefinitions = {{MoleType::Dumb, 80}, {MoleType::Thief, 20}};
    try {
        f.level.GetInitialPunches(moles);
        FAIL() << "expected a ConfigError";
    } catch (const platform::ConfigError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Thief"), std::string::npos) << what;
        EXPECT_NE(what.find("level 13"), std::string::npos) << what;
    }
}

// Kinds are handed out in turn from the values 0 to 5 and play no part in the choice, which
// depends on the chances and their order.
std::vector<MoleTypeDefinition> Mix(std::initializer_list<float> chances) {
    std::vector<MoleTypeDefinition> mix;
    int kind = 0;
    for (float chance : chances) mix.push_back({static_cast<MoleType>(kind++ % 6), chance});
    return mix;
}

struct ChooseCase {
    const char* name;
    std::vector<MoleTypeDefinition> probs;
    float u;
    std::optional<size_t> chosen;  // nullopt: "Choose cant choose"
};

// The walk starts with r = u x the sum of the chances. An entry is taken when r is below its
// chance; otherwise the chance is subtracted and the next entry is tried. For chances 1 and 3 at u
// 0.3, r is 1.2: not below 1, then 0.2 is below 3, so the second is taken. The strict comparison
// is what keeps an entry of chance 0 from being chosen when r is 0.
TEST(LevelDefinitionChoose, WalksTheWeightsWithAStrictTest) {
    // This is the largest float below 1. It sits beside the u 1 rows to mark where the walk stops
    // finding an entry.
    const float belowOne = std::nextafter(1.0f, 0.0f);
    const ChooseCase cases[] = {
        {"u 0.6: r 60 fails the first, 10 < 30 takes the second", Mix({50, 30, 20}), 0.6f, 1},
        {"u 0.5: r 50 on the boundary goes to the later entry", Mix({50, 30, 20}), 0.5f, 1},
        {"u 0 takes the first", Mix({50, 30, 20}), 0.0f, 0},
        {"u 0.8: r 80 on the second boundary goes to the third", Mix({50, 30, 20}), 0.8f, 2},
        {"u just below 1 takes the last", Mix({50, 30, 20}), belowOne, 2},
        {"u 1 walks off the end", Mix({50, 30, 20}), 1.0f, std::nullopt},
        {"chance 0 is never chosen at u 0", Mix({0, 100}), 0.0f, 1},
        {"chance 0 is never chosen at u 0.5", Mix({0, 100}), 0.5f, 1},
        {"chance 0 is never chosen below 1", Mix({0, 100}), belowOne, 1},
        {"chance 0 then 100 fails at u 1", Mix({0, 100}), 1.0f, std::nullopt},
        {"weights need not add up to 100", Mix({1, 3}), 0.3f, 1},
        {"empty mix", {}, 0.5f, std::nullopt},
        {"empty mix at u 0", {}, 0.0f, std::nullopt},
        {"every chance 0", Mix({0, 0}), 0.5f, std::nullopt},
        {"single entry", Mix({100}), 0.5f, 0},
        // Single precision: with these weights a double walk would pick entry 0 and fail at u 1.
        {"float product: (0.1 + 0.2 + 0.7) x 0.1 is not below 0.1f", Mix({0.1f, 0.2f, 0.7f}), 0.1f, 1},
        {"inexact subtractions leave room at u 1", Mix({0.1f, 0.1f, 0.7f}), 1.0f, 2},
        {"float product: 1.5 x 0.2 rounds up to 0.3f", Mix({0.3f, 0.2f, 1.0f}), 0.2f, 1},
        {"float running total: 0.1 + 0.7 + 0.1 is walked off exactly at u 1", Mix({0.1f, 0.7f, 0.1f}), 1.0f, std::nullopt},
    };
    for (const ChooseCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.chosen) {
            const MoleTypeDefinition& chosen = LevelDefinition::Choose(c.probs, c.u);
            // Addresses are compared because Choose returns a reference into the given list and
            // not a copy, so that list must outlive the result.
            EXPECT_EQ(&chosen, &c.probs[*c.chosen]);
        } else {
            try {
                LevelDefinition::Choose(c.probs, c.u);
                ADD_FAILURE() << "expected Choose to fail";
            } catch (const platform::ConfigError& e) {
                EXPECT_STREQ(e.what(), "Choose cant choose");
            }
        }
    }
}

// The same seed is played twice: once through Choose, once by hand. Equal entries show that the
// first value is used as u, and equal following values show that no further one was drawn.
TEST(LevelDefinitionChoose, DrawsOneRandomValuePerCall) {
    const std::vector<MoleTypeDefinition> mix = Mix({30, 30, 40});
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        platform::Random::Seed(seed);
        const MoleTypeDefinition& drawn = LevelDefinition::Choose(mix);
        const float after = platform::Random::Value();

        platform::Random::Seed(seed);
        const float u = platform::Random::Value();
        EXPECT_EQ(&drawn, &LevelDefinition::Choose(mix, u));
        EXPECT_EQ(after, platform::Random::Value());
    }
}

// A failed choice still uses up one random value, so whatever draws next gets the same number
// whether or not the mix was empty.
TEST(LevelDefinitionChoose, DrawsEvenWhenTheMixIsEmpty) {
    platform::Random::Seed(7);
    EXPECT_THROW(LevelDefinition::Choose({}), platform::ConfigError);
    const float after = platform::Random::Value();
    platform::Random::Seed(7);
    // This draw stands in for the one Choose made before it threw. Without it the two sequences
    // would be one step apart.
    platform::Random::Value();
    EXPECT_EQ(after, platform::Random::Value());
}

}  // namespace
}  // namespace thwackery
