/*
 * Draws one block of the level grid and passes its taps to the LevelSelectionManager.
 * SetLevelAndScore only stores the data; Start finds the manager and the images, and Update then
 * redraws the block each frame as locked or unlocked. Until a level is given, Update draws nothing
 * and clicks are ignored. The images are told apart only by their hierarchy order, so reordering
 * them in the template changes what each one shows.
 */
#include "progression/LevelBlock.h"

#include <array>
#include <string>

#include "platform/core/ConfigError.h"
#include "platform/core/Found.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"
#include "platform/core/World.h"
#include "progression/LevelSelectionManager.h"

namespace thwackery {

void LevelBlock::SetLevelAndScore(const LevelDefinition& level, std::optional<LevelScore> savedLevelScore,
                                  std::optional<int32_t> maxLevel_, bool unlockedLevels_) {
    levelDefinition_ = &level;
    levelScore = savedLevelScore;
    maxLevel = maxLevel_;
    unlockedLevels = unlockedLevels_;
}

void LevelBlock::Start() {
    levelSelectionManager = platform::RefTo(world().FindObjectOfType<LevelSelectionManager>());
    if (auto* button = GetComponent<platform::Button>()) button->onClick.AddListener(lifeWatch(), [this] { OnButtonClick(); });
    auto images = gameObject().GetComponentsInChildren<platform::Image>();
    if (images.size() < 7)
        throw platform::ConfigError("level block " + gameObject().Path() + " needs seven UI images (lock, shackle, three stars, two digits), found " +
                                    std::to_string(images.size()));
    lockLower = platform::RefTo(images[0]);
    lockUpper = platform::RefTo(images[1]);
    star1 = platform::RefTo(images[2]);
    star2 = platform::RefTo(images[3]);
    star3 = platform::RefTo(images[4]);
    levelNumber = platform::RefTo(images[5]);
    levelNumber2 = platform::RefTo(images[6]);
}

bool LevelBlock::IsUnlocked() const {
    if (!levelDefinition_) return false;
    int32_t level = levelDefinition_->level;
    // With maxLevel 7, levels 1 and 8 are open without a stored result, while level 5 needs its
    // own result or the unlock-all setting. With no maxLevel the first two tests both mean level
    // 1.
    return level == 1 || level == (maxLevel ? *maxLevel + 1 : 1) || levelScore.has_value() || unlockedLevels;
}

void LevelBlock::Update() {
    if (!levelDefinition_ || !lockLower) return;  // never given a level, or its images are missing
    if (IsUnlocked())
        ShowUnlocked();
    else
        ShowLocked();
}

void LevelBlock::ShowLocked() {
    blocked_ = true;
    SetNumbers(lockNumbers);
}

void LevelBlock::ShowUnlocked() {
    SetNumbers(unlockNumbers);
    lockUpper->gameObject().SetActive(false);
    lockLower->sprite = unlockedBox;
    lockLower->preserveAspect = true;
    lockLower->SetNativeSize();
    // Without a stored result the stars keep the sprites they already have.
    if (!levelScore) return;
    // Each star is tested on its own: with targets of 100, 200 and 300, a score of 250 fills the
    // first two and leaves the third alone.
    const std::array<int32_t, 3> targets = levelDefinition_->StarTargets();
    if (levelScore->score >= targets[0]) star1->sprite = filledStar;
    if (levelScore->score >= targets[1]) star2->sprite = filledStar;
    if (levelScore->score >= targets[2]) star3->sprite = filledStar;
}

std::pair<int, int> LevelBlock::Digits(int32_t level) {
    if (level < 0) throw platform::ConfigError("a level block cannot show the level number " + std::to_string(level));
    // A single digit needs its own case: the text "7" has no second character, so text[1] would be
    // the terminating zero and give -48 as an index. For 42 the code below gives {4, 2}.
    if (level <= 9) return {0, level};
    std::string text = std::to_string(level);
    return {text[0] - '0', text[1] - '0'};
}

// Each digit takes its sprite's own size, so a set of larger digits grows about the images' authored
// pivots: the template places both sets with one rectangle per digit.
void LevelBlock::SetNumbers(const std::vector<platform::Sprite>& digits) {
    // Digits gives values from 0 to 9, so ten sprites cover both lookups below; a shorter list
    // would be read past its end.
    if (digits.size() < 10)
        throw platform::ConfigError("level block " + gameObject().Path() + " needs ten digit sprites, has " + std::to_string(digits.size()));
    auto [tens, units] = Digits(levelDefinition_->level);
    levelNumber->sprite = digits[static_cast<std::size_t>(tens)];
    levelNumber->SetNativeSize();
    levelNumber2->sprite = digits[static_cast<std::size_t>(units)];
    levelNumber2->SetNativeSize();
}

void LevelBlock::OnButtonClick() {
    LevelSelectionManager* manager = levelSelectionManager.get();
    if (blocked_ || !manager || !levelDefinition_) return;
    manager->StartLevel(levelDefinition_->level);
}

}  // namespace thwackery
