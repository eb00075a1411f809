// LevelBlock: one block of the level-selection grid: the level's two digits, the lock or the open box,
// and the stars of the best stored result; a tap on an unlocked block starts the level.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "config/LevelDefinition.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "progression/LevelScore.h"

namespace platform {
class Image;
}

namespace thwackery {

class LevelSelectionManager;

class LevelBlock : public platform::Component {
public:
    // Configured.
    platform::Sprite filledStar = nullptr;          // replaces the sprite of each earned star
    platform::Sprite unlockedBox = nullptr;         // the background of an unlocked block
    std::vector<platform::Sprite> lockNumbers;      // digits 0 to 9 of a locked block
    std::vector<platform::Sprite> unlockNumbers;    // digits 0 to 9 of an unlocked block

    template <class V>
    void Reflect(V& v) {
        v("filledStar", filledStar);
        v("unlockedBox", unlockedBox);
        v("lockNumbers", lockNumbers);
        v("unlockNumbers", unlockNumbers);
    }

    // Called once by the manager right after the block is created. `level` must outlive the block (it is
    // an entry of the level settings asset); `maxLevel` is the highest passed level.
    void SetLevelAndScore(const LevelDefinition& level, std::optional<LevelScore> savedLevelScore,
                          std::optional<int32_t> maxLevel, bool unlockedLevels);
    // Subscribed to the block's own button: starts the level unless the block is locked.
    void OnButtonClick();

    // Level 1, the level after maxLevel (1 when there is none), a level with a stored result, or every
    // level while the game settings unlock them all.
    bool IsUnlocked() const;
    bool blocked() const { return blocked_; }
    const LevelDefinition* levelDefinition() const { return levelDefinition_; }

    // The tens and units digit a block shows for a level number: 0 and the number up to 9, else the
    // first two characters of its decimal text. Throws platform::ConfigError for a number below 0.
    static std::pair<int, int> Digits(int32_t level);

protected:
    void Start() override;
    void Update() override;

private:
    void ShowLocked();
    void ShowUnlocked();
    void SetNumbers(const std::vector<platform::Sprite>& digits);

    platform::OptionalRef<LevelSelectionManager> levelSelectionManager;  // the scene's, found at Start; a click needs it
    bool blocked_ = false;  // once shown locked; clicks are ignored
    const LevelDefinition* levelDefinition_ = nullptr;
    std::optional<LevelScore> levelScore;
    std::optional<int32_t> maxLevel;
    bool unlockedLevels = false;
    // The block's first seven UI images, in hierarchy order, taken at Start (empty if it has fewer).
    platform::Ref<platform::Image> lockLower;  // the lock's box; the open box once unlocked
    platform::Ref<platform::Image> lockUpper;  // the shackle
    platform::Ref<platform::Image> star1;
    platform::Ref<platform::Image> star2;
    platform::Ref<platform::Image> star3;
    platform::Ref<platform::Image> levelNumber;   // tens digit
    platform::Ref<platform::Image> levelNumber2;  // units digit
};

}  // namespace thwackery
