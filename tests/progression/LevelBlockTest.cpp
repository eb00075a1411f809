// Tests of one level block: its two digits, its stars and the layout of both digit sets.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ConfigError.h"
#include "tests/progression/LevelSelectionFixture.h"

namespace thwackery::testing {
namespace {

class LevelBlockTest : public LevelSelectionFixture {
protected:
    // The centre of a block part relative to the block's centre, in UI units (y up).
    platform::Vec2 Offset(int n, std::string_view child) const {
        // Both rectangles are in screen pixels. Dividing by the scale turns the distance between
        // centres into UI units: with a block drawn 100 pixels wide the scale is 0.5, and a part
        // 17.5 pixels left of the centre gives -35. The child must exist, as the result of Find is
        // dereferenced.
        platform::Rect b = platform::Ui::ScreenRect(Block(n)), p = platform::Ui::ScreenRect(*Block(n).Find(child));
        float scale = b.w / 200.0f;  // the block is 200 units wide
        return {(p.x + p.w * 0.5f - b.x - b.w * 0.5f) / scale, (p.y + p.h * 0.5f - b.y - b.h * 0.5f) / scale};
    }
    std::pair<std::string, std::string> DigitSprites(int n) const {
        return {SpriteId(Part(n, "Tens").sprite), SpriteId(Part(n, "Units").sprite)};
    }
};

TEST_F(LevelBlockTest, DigitsOfALevelNumber) {
    // Below ten the tens digit is 0, so 7 reads as 0 and 7. A three-digit number keeps its first
    // two digits: 123 gives 1 and 2.
    const std::vector<std::pair<int, std::pair<int, int>>> cases = {
        {0, {0, 0}}, {1, {0, 1}}, {7, {0, 7}}, {9, {0, 9}}, {10, {1, 0}}, {12, {1, 2}}, {36, {3, 6}}, {99, {9, 9}}, {123, {1, 2}},
    };
    for (const auto& [level, digits] : cases) EXPECT_EQ(LevelBlock::Digits(level), digits) << "level " << level;
    EXPECT_THROW(LevelBlock::Digits(-3), platform::ConfigError);
}

TEST_F(LevelBlockTest, BlocksDrawTheirDigitsFromTheSetOfTheirState) {
    // A stored result opens level 12 even with a score of 0. Level 2 has no result but follows
    // level 1, which reached its one-star target, so it draws from the open set too. Levels 7 and
    // 10 have neither and use the small digits.
    LoadSelection({{1, T1(1)}, {12, 0}});
    EXPECT_EQ(DigitSprites(1), std::make_pair(std::string("levels/digit_0"), std::string("levels/digit_1")));
    EXPECT_EQ(DigitSprites(2), std::make_pair(std::string("levels/digit_0"), std::string("levels/digit_2")));
    EXPECT_EQ(DigitSprites(12), std::make_pair(std::string("levels/digit_1"), std::string("levels/digit_2")));
    EXPECT_EQ(DigitSprites(10), std::make_pair(std::string("levels/digit_small_1"), std::string("levels/digit_small_0")));
    EXPECT_EQ(DigitSprites(7), std::make_pair(std::string("levels/digit_small_0"), std::string("levels/digit_small_7")));
}

TEST_F(LevelBlockTest, EachDigitSetSitsWhereItsStateDrawsIt) {
    LoadSelection({{1, T1(1)}});
    ASSERT_TRUE(ShowsUnlocked(1));
    ASSERT_TRUE(ShowsLocked(5));
    struct Expect {
        int level;
        const char* part;
        platform::Vec2 at;
    };
    // The digits sit symmetrically about the block's middle, 35 units out on an open block and 21
    // on a locked one. The check allows half a unit either way.
    for (const Expect& e : {Expect{1, "Tens", {-35, -25}}, Expect{1, "Units", {35, -25}}, Expect{5, "Tens", {-21, -35}},
                            Expect{5, "Units", {21, -35}}, Expect{5, "Shackle", {0, 48}}}) {
        platform::Vec2 got = Offset(e.level, e.part);
        EXPECT_NEAR(got.x, e.at.x, 0.5f) << "level " << e.level << " " << e.part;
        EXPECT_NEAR(got.y, e.at.y, 0.5f) << "level " << e.level << " " << e.part;
    }
    EXPECT_FLOAT_EQ(Block(1).rect.size.x, 200);  // the open box at its own size
    EXPECT_FLOAT_EQ(Block(1).rect.size.y, 200);
    EXPECT_TRUE(Part(1, "").preserveAspect);
}

TEST_F(LevelBlockTest, StarsFollowTheStoredScoreAgainstTheThreeTargets) {
    // Levels whose three targets differ, so each threshold is its own case.
    std::vector<int> usable;
    // The targets must rise strictly from above 0, or the cases below contradict themselves. With
    // equal first and second targets, one point below the second would earn no star instead of
    // one.
    for (const auto& l : levels.levels)
        if (l.GetTargetScore() > 0 && l.GetTargetScore() < l.GetTargetScore2() && l.GetTargetScore2() < l.GetTargetScore3())
            usable.push_back(l.level);
    ASSERT_GE(usable.size(), 6u);
    struct Case {
        int score;
        std::vector<bool> stars;
    };
    std::vector<LevelScore> stored;
    std::vector<Case> cases;
    // Each call takes the next usable level, so entry i of the stored scores and entry i of the
    // cases belong together. The calls must stay in the order of a to f: a case put in between
    // would be scored against the targets of another level.
    auto add = [&](int score, std::vector<bool> stars) {
        int level = usable[cases.size()];
        stored.push_back({level, score});
        cases.push_back({score, std::move(stars)});
    };
    int a = usable[0], b = usable[1], c = usable[2], d = usable[3], e = usable[4], f = usable[5];
    add(T1(a) - 1, {false, false, false});  // played, below the one-star target
    add(T1(b), {true, false, false});
    add(T2(c) - 1, {true, false, false});
    add(T2(d), {true, true, false});
    add(T3(e), {true, true, true});
    add(T3(f) + 40, {true, true, true});
    LoadSelection(stored, true, [&](LevelSelectionManager& m) { m.gameSettings = &settings; });
    for (std::size_t i = 0; i < cases.size(); ++i) {
        int level = stored[i].level;
        // This holds for the first case as well: a stored score below the one-star target still
        // opens the block.
        EXPECT_TRUE(ShowsUnlocked(level)) << "level " << level;
        EXPECT_EQ(Stars(level), cases[i].stars) << "level " << level << " with " << cases[i].score;
    }
}

TEST_F(LevelBlockTest, UnlockedBlockWithoutAStoredResultShowsNoStars) {
    LoadSelection({{1, T3(1)}});
    ASSERT_TRUE(ShowsUnlocked(2));
    // Level 1 has three stars at the same time, so the empty stars of level 2 are its own state
    // and not a screen that draws none.
    EXPECT_EQ(Stars(2), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Stars(1), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(SpriteId(Part(2, "Star1").sprite), "ui/star_empty");
}

TEST_F(LevelBlockTest, BlockStaysAsShownForTheWholeVisit) {
    LoadSelection({});
    ASSERT_TRUE(ShowsLocked(2));
    Persistence::Save(LevelScore{1, T3(1)});  // the file changes while the screen is open
    // The new score would open level 2 and give level 1 three stars. Five more frames change
    // neither, so blocks do not follow the file while the screen is up.
    Step(5);
    EXPECT_TRUE(ShowsLocked(2));
    EXPECT_EQ(Stars(1), (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace thwackery::testing
