// Tests of the level-selection screen on the shipped scene: unlocks and stars from the stored progress,
// starting a level, the settings panel and the back key.
#include <string>
#include <vector>

#include "audio/CommunicationChannel.h"
#include "tests/progression/LevelSelectionFixture.h"

namespace thwackery::testing {
namespace {

// Most tests here write a set of scores, load the scene over them with LoadSelection and run its
// first frame, then read the outcome from the blocks' sprites and places, the active scene, the
// log and the recorded analytics. Input goes in through Tap and Back, and the frames that follow
// let the manager act on it. Scores are built from each level's own targets with T1 to T3, so T1
// is the lowest win and T1 - 1 the highest loss whatever the shipped numbers are.
class LevelSelectionManagerTest : public LevelSelectionFixture {};

TEST_F(LevelSelectionManagerTest, UnlocksFollowTheStoredProgress) {
    struct Case {
        const char* name;
        std::vector<LevelScore> stored;
        bool writeFile;
        std::vector<int> unlocked;  // among levels 1 to 8
    };
    // A level shows unlocked when it has a stored entry, won or lost, or when it follows the
    // highest level won; with no win that is level 1. With 1 and 5 won, 5 is the highest, so 6
    // opens while 2, 3 and 4 stay locked: a win does not open its own successor unless it is the
    // highest. In the last row the loss on 7 opens only 7 itself, and the win on 2 opens 3.
    const std::vector<Case> cases = {
        {"no progress file", {}, false, {1}},
        {"levels 1 to 3 won, 4 lost", {{1, T1(1)}, {2, T2(2)}, {3, T3(3)}, {4, T1(4) - 1}}, true, {1, 2, 3, 4}},
        {"levels 1 and 5 won, nothing between", {{1, T1(1)}, {5, T1(5)}}, true, {1, 5, 6}},
        {"level 3 played and lost only", {{3, 0}}, true, {1, 3}},
        {"a win stored after a later loss", {{7, 0}, {2, T1(2)}}, true, {1, 2, 3, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // googletest calls SetUp and TearDown once per test, not per row, so the loop calls them
        // itself to give each row a fixture of its own.
        SetUp();
        LoadSelection(c.stored, c.writeFile);
        EXPECT_EQ(UnlockedAmongFirst(8), c.unlocked);
        TearDown();
    }
}

TEST_F(LevelSelectionManagerTest, UnlockedLevelsSettingOpensEveryBlockWithoutStars) {
    settings.unlockedLevels = true;
    // The settings are swapped in through the configure callback because the blocks must see the
    // flag in the scene's first frame.
    LoadSelection({}, false, [&](LevelSelectionManager& m) { m.gameSettings = &settings; });
    const int count = static_cast<int>(levels.levels.size());
    std::vector<int> all;
    for (int n = 1; n <= count; ++n) all.push_back(n);
    EXPECT_EQ(UnlockedAmongFirst(count), all);
    // Opening by the setting stores no score, so no star may be filled.
    for (int n = 1; n <= count; ++n) EXPECT_EQ(Stars(n), (std::vector<bool>{false, false, false})) << "level " << n;
}

TEST_F(LevelSelectionManagerTest, HighestPassedLevelCountsOnlyWins) {
    PlayerProgressionData none;
    EXPECT_EQ(LevelSelectionManager::MaxLevel(none, levels), 0);
    // The entries are out of order on purpose: the result must come from comparing levels, not
    // from the last entry. Level 9 is the highest stored but is one point short of its first
    // target, so the answer is 5.
    PlayerProgressionData mixed{std::vector<LevelScore>{{2, T1(2)}, {9, T1(9) - 1}, {5, T3(5)}, {3, T2(3)}}};
    EXPECT_EQ(LevelSelectionManager::MaxLevel(mixed, levels), 5);
    PlayerProgressionData lostOnly{std::vector<LevelScore>{{4, T1(4) - 1}}};
    EXPECT_EQ(LevelSelectionManager::MaxLevel(lostOnly, levels), 0);
}

TEST_F(LevelSelectionManagerTest, StoredEntryOfAnUndefinedLevelIsIgnored) {
    LoadSelection({{99, 1000}, {1, T1(1)}});
    // Block 2 also shows that 99 does not count as the highest win; if it did, the next level
    // would be 100 and block 2 would stay locked.
    EXPECT_EQ(UnlockedAmongFirst(3), (std::vector<int>{1, 2}));
    EXPECT_EQ(Container().children().size(), levels.levels.size());
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("level 99 ignored") != std::string::npos; }));
}

// A stored record naming thousands of levels that do not exist gives one warning with the count, not one each.
TEST_F(LevelSelectionManagerTest, ManyStoredEntriesOfUndefinedLevelsGiveOneWarningWithTheCount) {
    std::vector<LevelScore> stored;
    // Levels 1000 to 5999 make 5000 entries, the count the warning must give along with the first
    // level ignored.
    for (int32_t n = 1000; n < 6000; ++n) stored.push_back({n, 5});
    stored.push_back({1, T1(1)});
    LoadSelection(stored);
    EXPECT_EQ(UnlockedAmongFirst(3), (std::vector<int>{1, 2}));
    std::vector<std::string> warnings;
    for (const std::string& l : log.lines())
        if (l.find("ignored") != std::string::npos) warnings.push_back(l);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("5000 progress entries ignored"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("level 1000 ignored"), std::string::npos) << warnings[0];
}

TEST_F(LevelSelectionManagerTest, GridHoldsOneBlockPerLevelInRowsLeftToRightTopToBottom) {
    LevelSelectionManager& m = LoadSelection({});
    ASSERT_EQ(Container().children().size(), levels.levels.size());
    // Addresses are compared, not values: a block must point at the definition inside the
    // manager's own settings, in the same order.
    for (std::size_t i = 0; i < levels.levels.size(); ++i)
        EXPECT_EQ(BlockOf(static_cast<int>(i + 1)).levelDefinition(), &m.levelSettings->levels[i]);
    const int columns = m.gridColumns;
    ASSERT_GT(columns, 1);
    platform::Rect first = platform::Ui::ScreenRect(Block(1)), second = platform::Ui::ScreenRect(Block(2));
    // Block columns + 1 is the first of the second row, so it shares its x with block 1. Screen y
    // grows upwards, so a lower row has the smaller y.
    platform::Rect below = platform::Ui::ScreenRect(Block(columns + 1));
    EXPECT_GT(second.x, first.x + first.w * 0.5f);
    EXPECT_FLOAT_EQ(second.y, first.y);
    EXPECT_FLOAT_EQ(below.x, first.x);
    EXPECT_LT(below.y + below.h, first.y);  // the next row sits wholly below, stars included
    // Every block lies on the screen.
    for (int n = 1; n <= static_cast<int>(levels.levels.size()); ++n) {
        platform::Rect r = platform::Ui::ScreenRect(Block(n));
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, 1920);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y + r.h, 1080);
    }
}

TEST_F(LevelSelectionManagerTest, StartRaisesTheDefaultMusic) {
    const auto* channel = content->Asset<CommunicationChannel>("CommunicationChannel");
    int raised = 0;
    // The listener goes on before the load because the event is raised while the scene starts. It
    // must come off again before the test ends, since it holds a reference to the local counter.
    int token = channel->OnDefaultMusic.AddListener([&] { ++raised; });
    LoadSelection({});
    channel->OnDefaultMusic.RemoveListener(token);
    EXPECT_EQ(raised, 1);
}

TEST_F(LevelSelectionManagerTest, TappingAnUnlockedBlockStartsItsLevel) {
    LoadSelection({{1, T1(1)}, {2, 0}});
    // Starting a level must overwrite this value with "noReward", or the new level would begin
    // with the old reward.
    SceneManagerWithParameters::SetParam("rewardKey", "rewardTime");  // left over from an advert
    Tap(Block(2));
    EXPECT_EQ(world->scenes().activeName(), "Main_screen");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), "2");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("rewardKey"), "noReward");
    auto sent = analytics->OfKind("custom");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().name, "LevelSelect");
    std::vector<std::string> keys;
    for (const auto& [k, v] : sent.front().params) keys.push_back(k);
    // Comparing vectors checks the order of the parameters as well as their names, which lets the
    // next check take the level from index 0.
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "playtime", "deviceId", "version"}));
    EXPECT_EQ(std::get<int32_t>(sent.front().params[0].second), 2);
    EXPECT_TRUE(log.contains("LevelSelect: Ok"));
}

TEST_F(LevelSelectionManagerTest, TappingALockedBlockDoesNothing) {
    LoadSelection({{1, T1(1)}});
    ASSERT_TRUE(ShowsLocked(3));
    Tap(Block(3));
    Step();
    EXPECT_EQ(world->scenes().activeName(), "LevelSelectionScene");
    EXPECT_TRUE(analytics->sent.empty());
    // An empty level parameter shows that the tap stopped before anything was passed on to the
    // next scene.
    EXPECT_EQ(SceneManagerWithParameters::GetParam("level"), "");
    EXPECT_TRUE(BlockOf(3).blocked());
}

TEST_F(LevelSelectionManagerTest, NoEventWhileAuthoringButTheLevelStillStarts) {
    platform::App::SetAuthoring(true);
    LoadSelection({});
    Tap(Block(1));
    EXPECT_EQ(world->scenes().activeName(), "Main_screen");
    EXPECT_TRUE(analytics->OfKind("custom").empty());
    EXPECT_FALSE(log.contains("LevelSelect: Ok"));
}

TEST_F(LevelSelectionManagerTest, SettingsPanelReplacesTheGridAndTheBackKeyClosesItThenLeaves) {
    LoadSelection({});
    EXPECT_FALSE(Obj("Canvas/SettingsPanel").activeSelf());
    Tap(Obj("Canvas/ShowSettingsButton"));
    EXPECT_TRUE(Obj("Canvas/SettingsPanel").activeSelf());
    EXPECT_FALSE(Obj("Canvas/LevelsPanel").activeSelf());
    EXPECT_FALSE(Obj("Canvas/ShowSettingsButton").activeSelf());
    auto visits = analytics->OfKind("screen_visit");
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].name, "LevelSelectionSettings");
    EXPECT_TRUE(log.contains("LevelSelectionSettings: Ok"));

    // The same key does two things in turn: with the settings open it only returns to the grid,
    // and with the grid showing it leaves for the title.
    Back();
    Step();
    EXPECT_FALSE(Obj("Canvas/SettingsPanel").activeSelf());
    EXPECT_TRUE(Obj("Canvas/LevelsPanel").activeSelf());
    EXPECT_TRUE(Obj("Canvas/ShowSettingsButton").activeSelf());
    EXPECT_EQ(world->scenes().activeName(), "LevelSelectionScene");

    Back();
    Step();
    EXPECT_EQ(world->scenes().activeName(), "Start");
}

TEST_F(LevelSelectionManagerTest, BackKeyIsIgnoredOnAPlatformWithoutOne) {
    LoadSelection({});
    // The platform changes only after the first frame has run, so it has to be looked up when the
    // key is handled, not remembered from the start.
    platform::App::SetPlatform(platform::RuntimePlatform::IPhone);
    Back();
    Step(2);
    EXPECT_EQ(world->scenes().activeName(), "LevelSelectionScene");
}

TEST_F(LevelSelectionManagerTest, HomeButtonGoesToTheTitle) {
    LoadSelection({});
    Tap(Obj("Canvas/HomeButton"));
    EXPECT_EQ(world->scenes().activeName(), "Start");
}

TEST_F(LevelSelectionManagerTest, PanelStatesShowAndHideTheirThreeObjects) {
    LevelSelectionManager& m = LoadSelection({});
    m.SetPanelState(PanelState::Settings);
    // The three flags are compared together, in the order levels panel, settings panel, settings
    // button.
    EXPECT_EQ((std::vector<bool>{Obj("Canvas/LevelsPanel").activeSelf(), Obj("Canvas/SettingsPanel").activeSelf(),
                                 Obj("Canvas/ShowSettingsButton").activeSelf()}),
              (std::vector<bool>{false, true, false}));
    m.SetPanelState(static_cast<PanelState>(7));  // no such state: nothing changes
    EXPECT_TRUE(Obj("Canvas/SettingsPanel").activeSelf());
    m.ShowLevels();
    EXPECT_EQ((std::vector<bool>{Obj("Canvas/LevelsPanel").activeSelf(), Obj("Canvas/SettingsPanel").activeSelf(),
                                 Obj("Canvas/ShowSettingsButton").activeSelf()}),
              (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace thwackery::testing
