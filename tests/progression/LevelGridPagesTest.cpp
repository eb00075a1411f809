// Tests of the level grid's pages and its next-level ring on the shipped level-selection scene: more levels
// than one page holds split into pages that open at the next level's, the buttons lead from page to page, and
// the ring sits on the block of the level after the highest won.
#include "progression/LevelGridPages.h"

#include <string>
#include <vector>

#include "tests/progression/LevelSelectionFixture.h"

namespace thwackery::testing {
namespace {

class LevelGridPagesTest : public LevelSelectionFixture {
protected:
    // The shipped levels and four more, 37 to 40: one page and a bit at the scene's 9 x 4 cells.
    LevelSettings Forty() const {
        LevelSettings out = levels;
        for (int32_t n = 37; n <= 40; ++n) {
            LevelDefinition extra = levels.levels.back();
            extra.level = n;
            out.levels.push_back(extra);
        }
        return out;
    }
    LevelGridPages& Pages() const { return Get<LevelGridPages>("LevelSelection"); }
    // The grid positions (from 1) whose blocks show.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < Container().children().size(); ++i)
            if (Container().children()[i]->activeSelf()) out.push_back(static_cast<int>(i) + 1);
        return out;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> out;
        for (int n = from; n <= to; ++n) out.push_back(n);
        return out;
    }
    // The grid position (from 1) of the block that holds the ring; 0 when the ring is hidden.
    int RingOn() const {
        const platform::GameObject& ring = *Pages().marker.get();
        if (!ring.activeSelf()) return 0;
        for (std::size_t i = 0; i < Container().children().size(); ++i)
            if (ring.parent() == Container().children()[i]) return static_cast<int>(i) + 1;
        return -1;
    }
    static std::vector<LevelScore> WonUpTo(const LevelSettings& grid, int32_t last) {
        std::vector<LevelScore> out;
        for (int32_t n = 1; n <= last; ++n) out.push_back({n, grid.Single(n).GetTargetScore()});
        return out;
    }
};

TEST_F(LevelGridPagesTest, TheGridOpensAtTheNextLevelsPageWithItsRing) {
    const LevelSettings forty = Forty();
    struct Case {
        const char* name;
        const LevelSettings* settings;
        int32_t won;  // levels 1 to won stored as won
        int page;
        std::vector<int> shown;
        int ring;
        bool previous, next;
    };
    const Case cases[] = {
        {"the shipped levels fit one page", &levels, 6, 0, Range(1, 36), 7, false, false},
        {"every shipped level won: no next level", &levels, 36, 0, Range(1, 36), 0, false, false},
        {"forty levels, none won", &forty, 0, 0, Range(1, 36), 1, false, true},
        {"forty levels, 36 won: the next is the first of page two", &forty, 36, 1, Range(37, 40), 37, true, false},
        {"forty levels, 38 won", &forty, 38, 1, Range(37, 40), 39, true, false},
        {"forty levels, all won", &forty, 40, 0, Range(1, 36), 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        LoadSelection(WonUpTo(*c.settings, c.won), true, [&](LevelSelectionManager& m) { m.levelSettings = c.settings; });
        Step();
        EXPECT_EQ(Pages().page(), c.page);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(RingOn(), c.ring);
        EXPECT_EQ(Obj("Canvas/LevelsPanel/PreviousPage").activeSelf(), c.previous);
        EXPECT_EQ(Obj("Canvas/LevelsPanel/NextPage").activeSelf(), c.next);
    }
}

TEST_F(LevelGridPagesTest, TheButtonsTurnThePagesAndAShortPageStartsWhereTheOthersDo) {
    const LevelSettings forty = Forty();
    LoadSelection({}, true, [&](LevelSelectionManager& m) { m.levelSettings = &forty; });
    Step();
    const platform::Rect first = platform::Ui::ScreenRect(Block(1));
    Tap(Obj("Canvas/LevelsPanel/NextPage"));
    EXPECT_EQ(Shown(), Range(37, 40));
    EXPECT_FALSE(Obj("Canvas/LevelsPanel/NextPage").activeSelf());
    const platform::Rect top = platform::Ui::ScreenRect(Block(37));
    EXPECT_FLOAT_EQ(top.x, first.x);
    EXPECT_FLOAT_EQ(top.y, first.y);
    EXPECT_FLOAT_EQ(platform::Ui::ScreenRect(Block(38)).y, first.y) << "the page's blocks fill its first row";
    Tap(Obj("Canvas/LevelsPanel/PreviousPage"));
    EXPECT_EQ(Shown(), Range(1, 36));
    EXPECT_FALSE(Obj("Canvas/LevelsPanel/PreviousPage").activeSelf());
    // A block of the page shown still starts its level.
    Tap(Block(1));
    EXPECT_EQ(world->scenes().activeName(), "Main_screen");
}

}  // namespace
}  // namespace thwackery::testing
