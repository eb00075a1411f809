/*
 * Fills in or hides a hint panel once, as soon as a level definition is available. Until then
 * Update looks for the level manager again each frame.
 */
#include "level/FirstLevelHints.h"

#include "config/LevelDefinition.h"
#include "level/LevelManager.h"
#include "platform/core/World.h"

namespace thwackery {

std::string FirstLevelHints::Explanation(const LevelDefinition& level, int32_t seconds, int32_t punches) {
    return std::to_string(seconds) + " seconds and " + std::to_string(punches) +
           " punches: every tap costs a punch, hit or miss.\nStars at " + std::to_string(level.GetTargetScore()) + ", " +
           std::to_string(level.GetTargetScore2()) + " and " + std::to_string(level.GetTargetScore3()) + " points!";
}

// Waits for the level controller to have started its level, then shows or hides itself once.
void FirstLevelHints::Update() {
    if (done_) return;
    const auto* manager = gameObject().world().FindObjectOfType<LevelManager>();
    const LevelDefinition* current = manager ? manager->CurrentLevelDefinition() : nullptr;
    // Leaves done_ false, so the search is repeated next frame.
    if (!current) return;
    done_ = true;
    const bool shown = current->level == level;
    // A non-null current came from manager, so manager needs no check. The budgets are the
    // manager's present values, not the definition's.
    if (shown)
        if (auto* t = text.get()) t->text = Explanation(*current, manager->CurrentCountdown(), manager->PunchesLeft());
    gameObject().SetActive(shown);
}

}  // namespace thwackery
