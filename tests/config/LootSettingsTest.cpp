// Tests of LootSettings: good and bad groups, and the pick among the first two entries of a group.
#include "config/LootSettings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/ConfigError.h"
#include "platform/core/Random.h"

namespace thwackery {
namespace {

// Three good pickups interleaved with two bad ones and an empty record.
struct Catalogue {
    // The loot entries below hold pointers to these sprites. Members are initialized in the order
    // they are declared, so the sprites have to stay above the list.
    platform::SpriteInfo time{"loot/extra_time"}, punches{"loot/extra_punches"}, time2{"loot/extra_time_2"},
        timeDown{"loot/time_down"}, punchesDown{"loot/punches_down"};
    // Good and bad alternate so that a position within a group differs from the index in the list:
    // the good group is at 1, 3 and 5, the bad one at 0 and 4.
    std::vector<LootDefinition> loot{
        {LootType::TimeDown, &timeDown, nullptr},        // 0 bad
        {LootType::ExtraTime, &time, nullptr},           // 1 good
        {LootType::None, nullptr, nullptr},              // 2 neither
        {LootType::ExtraPunches, &punches, nullptr},     // 3 good
        {LootType::PunchesDown, &punchesDown, nullptr},  // 4 bad
        {LootType::ExtraTime, &time2, nullptr},          // 5 good, third of its group
    };
};

// None belongs to neither group, so "not good" must not be taken to mean "bad".
TEST(LootSettingsGroups, KindsSortIntoGoodAndBad) {
    struct Case {
        LootType type;
        bool good, bad;
    };
    const Case cases[] = {
        {LootType::None, false, false},         {LootType::ExtraTime, true, false}, {LootType::ExtraPunches, true, false},
        {LootType::TimeDown, false, true},      {LootType::PunchesDown, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::EnumName(c.type));
        EXPECT_EQ(LootSettings::IsGood(c.type), c.good);
        EXPECT_EQ(LootSettings::IsBad(c.type), c.bad);
    }
}

TEST(LootSettingsPick, PositionsCountWithinTheGroupInAuthoredOrder) {
    const Catalogue c;
    EXPECT_EQ(&LootSettings::Pick(c.loot, true, 0), &c.loot[1]);
    EXPECT_EQ(&LootSettings::Pick(c.loot, true, 1), &c.loot[3]);
    EXPECT_EQ(&LootSettings::Pick(c.loot, false, 0), &c.loot[0]);
    EXPECT_EQ(&LootSettings::Pick(c.loot, false, 1), &c.loot[4]);
    // Position 2 is refused although a third good entry exists at index 5, because only the first
    // two of a group can be picked.
    EXPECT_THROW(LootSettings::Pick(c.loot, true, 2), platform::ConfigError);
    EXPECT_THROW(LootSettings::Pick(c.loot, true, -1), platform::ConfigError);
}

TEST(LootSettingsPick, ThirdGoodPickupNeverDrops) {
    const Catalogue c;
    std::set<const LootDefinition*> dropped;
    platform::Random::Seed(11);
    // The seed is fixed, so the 200 draws repeat exactly on every run. The set must hold both
    // allowed entries, which also rules out a pick that gives the same one each time.
    for (int i = 0; i < 200; ++i) dropped.insert(&LootSettings::PickRandom(c.loot, true));
    EXPECT_EQ(dropped, (std::set<const LootDefinition*>{&c.loot[1], &c.loot[3]}));
}

TEST(LootSettingsPick, RandomPickDrawsPositionZeroOrOne) {
    const Catalogue c;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        platform::Random::Seed(seed);
        const LootDefinition& picked = LootSettings::PickRandom(c.loot, false);
        platform::Random::Seed(seed);
        // Seeding again replays the draw, so the same position can be passed to Pick by hand and
        // must lead to the same entry.
        EXPECT_EQ(&picked, &LootSettings::Pick(c.loot, false, platform::Random::Range(0, 2)));
    }
}

TEST(LootSettingsPick, GroupWithOneEntryFailsAtPositionOne) {
    const Catalogue c;
    // Cutting the list after index 3 drops PunchesDown at index 4 and leaves TimeDown alone in the
    // bad group. PickRandom needs two entries in a group to succeed on either draw.
    const std::vector<LootDefinition> oneBad(c.loot.begin(), c.loot.begin() + 4);  // TimeDown only
    EXPECT_EQ(&LootSettings::Pick(oneBad, false, 0), &oneBad[0]);
    try {
        LootSettings::Pick(oneBad, false, 1);
        FAIL() << "expected a ConfigError";
    } catch (const platform::ConfigError& e) {
        // The message must name the group that ran short, since the position alone would not tell
        // which one it was.
        EXPECT_NE(std::string(e.what()).find("bad"), std::string::npos) << e.what();
    }
    EXPECT_THROW(LootSettings::Pick({}, true, 0), platform::ConfigError);
}

}  // namespace
}  // namespace thwackery
