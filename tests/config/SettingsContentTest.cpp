// Tests of the authored configuration in content/settings: every asset reads with exactly its fields, the
// levels follow the lawn's rules and are winnable, the mole kinds arrive in order with their tutorials, and
// the catalogues cover every key the game looks up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/DifficultyObject.h"
#include "config/GameSettings.h"
#include "config/LevelSettings.h"
#include "config/LootSettings.h"
#include "config/MolesScaleSettings.h"
#include "config/MolesSettings.h"
#include "config/SpritesNumbers.h"
#include "config/TutorialsObject.h"
#include "tools/levels/LevelEstimate.h"
#include "tools/levels/SettingsJson.h"

namespace thwackery {
namespace {

// Reads the authored settings assets from the content folder and holds them to rules that loading
// alone does not check. SettingsFolder picks the directory, the fixture opens it as an
// AssetFolder, and the tests load assets from it by name and walk their entries. Several rules tie
// assets together: the level where a mole kind first appears must have that kind's tutorial, a
// level's punches are worked out with the mole catalogue, and combo limits are weighed against
// hole counts and spawn pauses. The tests need no order among themselves, as the test framework
// builds a new fixture for each one.
std::filesystem::path SettingsFolder() {
    // The environment variable moves the tests to another content folder without a rebuild. An
    // empty value counts as unset; joined as it is, it would give the relative path "settings".
    if (const char* dir = std::getenv("THWACKERY_CONTENT_DIR"); dir && *dir) return std::filesystem::path(dir) / "settings";
    // Here the name is a macro fixed at build time; inside the quotes above it is plain text and
    // is not expanded.
    return std::filesystem::path(THWACKERY_CONTENT_DIR) / "settings";
}

class SettingsContent : public ::testing::Test {
protected:
    SettingsContent() : folder(SettingsFolder()) {}

    settings_json::AssetFolder folder;
    const LevelSettings& levels() { return folder.Load<LevelSettings>("LevelSettings"); }
    const MolesSettings& moles() { return folder.Load<MolesSettings>("MolesSettings"); }
};

// The order matters: the arrival test measures the gap between neighbours in this list. The
// catalogue test uses it as the full set of kinds, so a new kind has to be added here to be
// checked.
const MoleType kArrivalOrder[] = {MoleType::Dumb,    MoleType::Quaterback, MoleType::Revezaz,
                                  MoleType::Prussian, MoleType::Thief,      MoleType::Rocker};

// Turns a kind's name into the form used in sprite ids, such as Quaterback into quaterback. The
// cast to unsigned char is needed because std::tolower is undefined for negative char values.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

TEST_F(SettingsContent, EveryAssetReadsWithExactlyItsFields) {
    // Each asset has its own C++ type, so the typed Load calls are wrapped in functions of one
    // signature to fit one table.
    const std::map<std::string, std::function<void()>> assets = {
        {"LevelSettings", [&] { folder.Load<LevelSettings>("LevelSettings"); }},
        {"DifficultyEasy", [&] { folder.Load<DifficultyObject>("DifficultyEasy"); }},
        {"DifficultyNormal", [&] { folder.Load<DifficultyObject>("DifficultyNormal"); }},
        {"DifficultyHard", [&] { folder.Load<DifficultyObject>("DifficultyHard"); }},
        {"MolesSettings", [&] { folder.Load<MolesSettings>("MolesSettings"); }},
        {"MolesScaleSettings", [&] { folder.Load<MolesScaleSettings>("MolesScaleSettings"); }},
        {"LootSettings", [&] { folder.Load<LootSettings>("LootSettings"); }},
        {"GameSettings", [&] { folder.Load<GameSettings>("GameSettings"); }},
        {"SpritesNumbers", [&] { folder.Load<SpritesNumbers>("SpritesNumbers"); }},
        {"TutorialsObject", [&] { folder.Load<TutorialsObject>("TutorialsObject"); }},
    };
    // EXPECT rather than ASSERT lets the loop go on after a failure, so one run names each asset
    // that does not load.
    for (const auto& [name, load] : assets) EXPECT_NO_THROW(load()) << name;
}

TEST_F(SettingsContent, LevelsAreNumberedFromOneOnce) {
    const LevelSettings& settings = levels();
    // The index in the list and the level number are tied together below: 1, 2, 2, 4 fails at
    // index 2, where 3 is expected.
    ASSERT_GE(settings.levels.size(), 30u);
    for (size_t i = 0; i < settings.levels.size(); ++i) {
        const int32_t number = static_cast<int32_t>(i) + 1;
        EXPECT_EQ(settings.levels[i].level, number);
        EXPECT_NO_THROW(settings.Single(number));
    }
    // The last level's number equals the count only because numbering starts at 1 and has no gaps.
    EXPECT_EQ(settings.LastLevel(), static_cast<int32_t>(settings.levels.size()));
}

TEST_F(SettingsContent, DifficultyRisesByThirds) {
    const auto& all = levels().levels;
    // Integer division leaves the remainder to the Hard part: 30 levels split 10, 10 and 10, while
    // 32 split 10, 10 and 12.
    const size_t third = all.size() / 3;
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(all[i].level));
        // Has to stop the test, as the lines below read through this pointer.
        ASSERT_NE(all[i].difficulty, nullptr);
        const DifficultyType expected =
            i < third ? DifficultyType::Easy : (i < 2 * third ? DifficultyType::Normal : DifficultyType::Hard);
        EXPECT_EQ(all[i].difficulty->type, expected);
        EXPECT_GE(all[i].difficulty->minSpawnRate, 1);  // a pause of 0 would bring a mole straight back up
        EXPECT_GT(all[i].difficulty->maxSpawnRate, all[i].difficulty->minSpawnRate);
    }
}

TEST_F(SettingsContent, LayoutsFitTheLawn) {
    const auto& all = levels().levels;
    // Starting at 0 lets the first level pass the comparison with the level before. Equal counts
    // pass as well, so holes may stay the same for several levels.
    size_t previousHoles = 0;
    for (const LevelDefinition& level : all) {
        SCOPED_TRACE("level " + std::to_string(level.level));
        const auto holes = level.holes();
        EXPECT_GE(holes.size(), 3u);
        EXPECT_LE(holes.size(), 9u);
        EXPECT_GE(holes.size(), previousHoles) << "holes never shrink from one level to the next";
        previousHoles = holes.size();
        for (size_t i = 0; i < holes.size(); ++i) {
            const platform::Vec2 a = holes[i].position;
            // Inside the play area with its risen mole (the content check measures the pictures), and the front
            // row clear of the dynamite button in the bottom-right corner.
            EXPECT_TRUE(a.x >= -3.15f && a.x <= 3.15f && a.y >= -1.75f && a.y <= 0.05f) << "hole " << i << " off the lawn";
            // Both parts must hold for a hole to fail: at y -1.5 a hole may sit at x 2.0 but not
            // at 2.5. Taking the absolute value keeps the left corner clear too.
            EXPECT_FALSE(a.y < -1.2f && std::fabs(a.x) > 2.25f) << "hole " << i << " under the dynamite button";
            // Starting at i + 1 compares each pair once and keeps a hole from being measured
            // against itself, which would fail with distance 0.
            for (size_t j = i + 1; j < holes.size(); ++j) {
                const platform::Vec2 b = holes[j].position;
                // Distance on one axis is enough: holes 1.5 apart in the same row pass, while 1.0
                // across and 0.5 up fails. The small slack keeps holes placed exactly at the limit
                // from failing through float rounding.
                EXPECT_TRUE(std::fabs(a.x - b.x) >= 1.5f - 1e-4f || std::fabs(a.y - b.y) >= 0.9f - 1e-4f)
                    << "holes " << i << " and " << j << " overlap";
            }
        }
        int grass = 0;
        for (const LevelObjectPosition& entry : level.levelObjectPositions) {
            if (entry.type == LevelObjectType::HoleAndMole) continue;
            ++grass;
            const platform::Vec2 g = entry.position;
            // Anything that is not a hole must be one of these three types, so a new kind of lawn
            // object fails here until it is given its own rule.
            EXPECT_TRUE(entry.type == LevelObjectType::Grass1 || entry.type == LevelObjectType::Grass2 ||
                        entry.type == LevelObjectType::Grass3);
            EXPECT_TRUE(g.x >= -3.5f && g.x <= 3.5f && g.y >= -2.12f && g.y <= 0.85f) << "grass off the lawn or under the HUD";
            for (const LevelObjectPosition& hole : holes) {
                const float dy = g.y - hole.position.y;
                // Clear of the hole (1.3 wide, the tuft 0.6 wide and 0.4 tall above its foot), of the rim 0.38
                // below its centre and of the 0.95 units its mole rises into.
                EXPECT_FALSE(std::fabs(g.x - hole.position.x) < 0.95f - 1e-4f && dy > -0.8f + 1e-4f && dy < 1.25f)
                    << "grass at (" << g.x << ", " << g.y << ") covers the hole at (" << hole.position.x << ", "
                    << hole.position.y << ")";
            }
        }
        EXPECT_GE(grass, 2);
        // Front rows come later in the layout, so they are drawn over the rows behind them.
        for (size_t i = 1; i < holes.size(); ++i) EXPECT_LE(holes[i].position.y, holes[i - 1].position.y);
    }
    // Pins both ends of the growth; without these two lines, three holes on each level would
    // satisfy the rules above.
    EXPECT_EQ(all.front().holes().size(), 3u);
    EXPECT_EQ(all.back().holes().size(), 9u);
}

TEST_F(SettingsContent, EveryLevelIsWinnable) {
    const MolesSettings& catalogue = moles();
    // Larger than the longest stay allowed, so the first level passes the comparison with its
    // predecessor.
    float previousStay = 1e9f;
    for (const LevelDefinition& level : levels().levels) {
        SCOPED_TRACE("level " + std::to_string(level.level));
        EXPECT_GE(level.countdownStart, 20);
        EXPECT_LE(level.countdownStart, 60);
        EXPECT_GE(level.stayOutsideTime, 0.8f - 1e-6f);
        EXPECT_LE(level.stayOutsideTime, 1.6f + 1e-6f);
        EXPECT_LE(level.stayOutsideTime, previousStay) << "moles never stay longer than on the level before";
        previousStay = level.stayOutsideTime;

        float total = 0;
        for (const MoleTypeDefinition& d : level.molesDefinitions) {
            // The sum alone would not catch this: chances of 120 and -20 also add up to 100.
            EXPECT_GT(d.chance, 0.0f);
            total += d.chance;
        }
        // The float comparison allows a few rounding steps, which adding several fractional
        // chances can produce.
        EXPECT_FLOAT_EQ(total, 100.0f) << "chances are percentages for the punch budget";

        const int32_t t3 = level.GetTargetScore3();
        EXPECT_GT(t3, 0);
        EXPECT_LE(level_estimate::OneStarShare(level), level_estimate::kMaxOneStarShare)
            << "one-star target " << level.GetTargetScore() << " against about "
            << level_estimate::EstimatedMoles(level) * level_estimate::ScorableShare(level) << " scorable moles";
        // Together with the next line this makes the three star targets strictly rising, so no two
        // stars are earned by the same score.
        EXPECT_LT(level.GetTargetScore(), level.GetTargetScore2());
        EXPECT_LT(level.GetTargetScore2(), t3);
        EXPECT_GE(level.GetInitialPunches(catalogue), t3) << "enough punches to kill the three-star number of moles";
    }
}

TEST_F(SettingsContent, MoleKindsArriveOneAfterAnotherWithTheirTutorial) {
    std::map<MoleType, int32_t> arrival;
    // try_emplace keeps the first level stored for a kind and ignores later ones. That gives the
    // arrival level only because the levels are listed in rising order.
    for (const LevelDefinition& level : levels().levels)
        for (const MoleTypeDefinition& d : level.molesDefinitions) arrival.try_emplace(d.moleType, level.level);
    // Must stop the test when a kind is absent: the index operator used below would insert it with
    // level 0 and distort the gaps.
    ASSERT_EQ(arrival.size(), 6u);
    EXPECT_EQ(arrival[MoleType::Dumb], 1);
    for (size_t i = 1; i < std::size(kArrivalOrder); ++i) {
        // A kind arriving on level 4 after one on level 1 has a gap of 3 and passes. Kinds in the
        // wrong order give a negative gap and fail the lower limit.
        const int32_t gap = arrival[kArrivalOrder[i]] - arrival[kArrivalOrder[i - 1]];
        EXPECT_GE(gap, 3) << platform::EnumName(kArrivalOrder[i]);
        EXPECT_LE(gap, 4) << platform::EnumName(kArrivalOrder[i]);
    }

    const TutorialsObject& tutorials = folder.Load<TutorialsObject>("TutorialsObject");
    // With the lookups below, equal counts also rule out spare tutorials: the kinds arrive on
    // different levels, and each of those levels needs its own entry.
    EXPECT_EQ(tutorials.tutorials.size(), arrival.size());
    for (const auto& [kind, level] : arrival) {
        SCOPED_TRACE(platform::EnumName(kind));
        // Tutorials are keyed by level, not by kind, so moving a kind's first appearance means
        // moving its tutorial entry too. The balloon's id then proves that the entry belongs to
        // this kind.
        const Tutorial* tutorial = tutorials.Find(level);
        ASSERT_NE(tutorial, nullptr);
        ASSERT_NE(tutorial->balloon, nullptr);
        EXPECT_EQ(tutorial->balloon->id, "tutorial/balloon_" + Lower(platform::EnumName(kind)));
    }
}

TEST_F(SettingsContent, CataloguesCoverEveryKeyInUse) {
    const MolesSettings& catalogue = moles();
    for (const LevelDefinition& level : levels().levels)
        for (const MoleTypeDefinition& d : level.molesDefinitions) EXPECT_NO_THROW(catalogue.Find(d.moleType));
    // Goes through the kinds apart from the levels, as finding an entry says nothing about its
    // pictures.
    for (MoleType kind : kArrivalOrder) {
        SCOPED_TRACE(platform::EnumName(kind));
        const MoleTypeSprites& entry = catalogue.Find(kind);
        const std::string stem = "moles/" + Lower(platform::EnumName(kind));
        ASSERT_TRUE(entry.sprite && entry.punchedSprite && entry.burntSprite);
        EXPECT_EQ(entry.sprite->id, stem + "_up");
        EXPECT_EQ(entry.punchedSprite->id, stem + "_punched");
        EXPECT_EQ(entry.burntSprite->id, stem + "_burnt");
        EXPECT_GE(entry.punchesRequired, 1);
    }

    const auto& loot = folder.Load<LootSettings>("LootSettings").lootDefinition;
    // Good and bad loot each need two entries of different types, asked for as 0 and 1.
    for (bool good : {true, false}) {
        const LootDefinition& first = LootSettings::Pick(loot, good, 0);
        const LootDefinition& second = LootSettings::Pick(loot, good, 1);
        EXPECT_NE(first.lootType, second.lootType);
        for (const LootDefinition* entry : {&first, &second}) {
            ASSERT_TRUE(entry->sprite && entry->spriteSign);
            EXPECT_EQ(entry->spriteSign->id, good ? "loot/sign_plus" : "loot/sign_minus");
        }
    }

    const SpritesNumbers& numbers = folder.Load<SpritesNumbers>("SpritesNumbers");
    // Covers the four pairs of number and outcome; 2 with success, for example, must give
    // popup/green_2.
    for (int32_t number : {1, 2})
        for (bool success : {true, false}) {
            const SpriteNumberDefinition& entry = numbers.Find(number, success);
            ASSERT_NE(entry.sprite, nullptr);
            EXPECT_EQ(entry.sprite->id, std::string("popup/") + (success ? "green_" : "red_") + std::to_string(number));
        }
}

TEST_F(SettingsContent, CombosComeWithinReach) {
    const GameSettings& game = folder.Load<GameSettings>("GameSettings");
    EXPECT_GT(game.comboTime, 0);
    EXPECT_GT(game.goldenGloveCombo, 0);
    // Strictly greater, so a growing combo reaches the glove before the dynamite.
    EXPECT_GT(game.dynamiteCombo, game.goldenGloveCombo);
    EXPECT_GT(game.showAdEveryXLevels, 0);
    // Moles that come up during one combo window; the opening hit is not counted.
    int glove = 0, dynamite = 0;
    const auto& all = levels().levels;
    for (const LevelDefinition& level : all) {
        // Each hole brings up one mole per cycle of stay plus average pause. With 9 holes, a combo
        // time of 5 and a cycle of 3 seconds, 9 * 5 / 3 gives about 15 moles in the window.
        const double window = static_cast<double>(level.holes().size()) * game.comboTime /
                              (level_estimate::StaySeconds(level) + level_estimate::AveragePause(*level.difficulty));
        // The comparison adds 1 or 0, so this counts levels. The extra 1 leaves a margin: a combo
        // of 5 needs a window of more than 6 moles.
        glove += window > game.goldenGloveCombo + 1;
        dynamite += window > game.dynamiteCombo + 1;
    }
    // Multiplying first matters in whole numbers, as 3 / 4 alone would be 0. With 30 levels the
    // glove must be within reach on 22 and the dynamite on 10.
    EXPECT_GE(glove, static_cast<int>(all.size()) * 3 / 4) << "the golden glove on most levels";
    EXPECT_GE(dynamite, static_cast<int>(all.size()) / 3) << "the dynamite on the later levels";
}

}  // namespace
}  // namespace thwackery
