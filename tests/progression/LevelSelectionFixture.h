// LevelSelectionFixture: the shipped level-selection scene loaded over a progress file of the test's
// own, with its blocks and what each one shows.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/Ui.h"
#include "progression/LevelBlock.h"
#include "progression/LevelSelectionManager.h"
#include "progression/Persistence.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {

class LevelSelectionFixture : public PlayFixture {
protected:
    // Writes the progress file (none when `stored` is empty and `writeFile` is false), loads the
    // scene and runs its first frame. `configure` may change the manager before that frame.
    LevelSelectionManager& LoadSelection(const std::vector<LevelScore>& stored, bool writeFile = true,
                                         const std::function<void(LevelSelectionManager&)>& configure = {}) {
        if (writeFile) Persistence::Save(PlayerProgressionData{stored});
        world->scenes().LoadNow("LevelSelectionScene");
        auto* manager = world->FindObjectOfType<LevelSelectionManager>();
        if (!manager) throw std::runtime_error("the level-selection scene has no LevelSelectionManager");
        if (configure) configure(*manager);
        Step();
        return *manager;
    }

    platform::GameObject& Container() const { return Obj("Canvas/LevelsPanel/LevelsContainer"); }
    // The block of the n-th level of the grid (from 1, in grid order).
    platform::GameObject& Block(int n) const { return *Container().children().at(static_cast<std::size_t>(n - 1)); }
    LevelBlock& BlockOf(int n) const { return *Block(n).GetComponent<LevelBlock>(); }

    platform::Image& Part(int n, std::string_view child) const {
        platform::GameObject* o = child.empty() ? &Block(n) : Block(n).Find(child);
        if (!o) throw std::runtime_error("level block has no " + std::string(child));
        return *o->GetComponent<platform::Image>();
    }
    // Shown unlocked: the open box, no shackle, the big digits.
    bool ShowsUnlocked(int n) const {
        return SpriteId(Part(n, "").sprite) == "levels/box_open" && !Block(n).Find("Shackle")->activeSelf() &&
               SpriteId(Part(n, "Units").sprite).rfind("levels/digit_small_", 0) != 0;
    }
    // Shown locked: the lock with its shackle and the small digits.
    bool ShowsLocked(int n) const {
        return SpriteId(Part(n, "").sprite) == "levels/block_locked" && Block(n).Find("Shackle")->activeSelf() &&
               SpriteId(Part(n, "Units").sprite).rfind("levels/digit_small_", 0) == 0;
    }
    // Which of the three stars show filled.
    std::vector<bool> Stars(int n) const {
        std::vector<bool> out;
        for (const char* s : {"Star1", "Star2", "Star3"}) out.push_back(SpriteId(Part(n, s).sprite) == "ui/star_filled");
        return out;
    }
    // The levels, among the first `count`, that show unlocked.
    std::vector<int> UnlockedAmongFirst(int count) const {
        std::vector<int> out;
        for (int n = 1; n <= count; ++n) {
            EXPECT_TRUE(ShowsUnlocked(n) != ShowsLocked(n)) << "block " << n << " shows neither state cleanly";
            if (ShowsUnlocked(n)) out.push_back(n);
        }
        return out;
    }
    void Tap(const platform::GameObject& o) {
        Touch(ScreenPointOf(o));
        Step();
    }

    int T1(int level) const { return levels.Single(level).GetTargetScore(); }
    int T2(int level) const { return levels.Single(level).GetTargetScore2(); }
    int T3(int level) const { return levels.Single(level).GetTargetScore3(); }
};

}  // namespace thwackery::testing
