/*
 * Holds one pickup and turns it into extra or lost time and punches on the level controller.
 * Activate must come before Collect, which does nothing while the group is inactive; Hide leaves
 * the pickup up for two seconds and then clears it through ResetLoot.
 */
#include "level/LootGroup.h"

#include "config/RewardPoints.h"
#include "level/LevelManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Found.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/World.h"

namespace thwackery {

void LootGroup::Start() {
    levelManager = platform::RefTo(world().FindObjectOfType<LevelManager>());
    if (auto* a = GetComponent<platform::Animator>()) a->SetEnabled(false);
}

void LootGroup::Update() {
    const LevelManager* lm = levelManager.get();
    // A pause ends the activation for good: resuming does not restore it, so Collect stays without
    // effect until Activate runs again.
    if (activated && lm && lm->IsPaused()) activated = false;
}

void LootGroup::Activate() {
    activated = true;
    if (auto* a = GetComponent<platform::Animator>()) a->SetEnabled(true);
}

void LootGroup::Collect() {
    LevelManager* lm = levelManager.get();
    if (!activated || !lm) return;
    switch (lootDefinition.lootType) {
        case LootType::ExtraTime: lm->ExtraTime(RewardPoints::ExtraTime); break;
        case LootType::ExtraPunches: lm->ExtraPuches(RewardPoints::ExtraPunches); break;
        // The penalties use the same calls as the bonuses, so the RewardPoints constant alone
        // decides the direction.
        case LootType::TimeDown: lm->ExtraTime(RewardPoints::TimeDown); break;
        case LootType::PunchesDown: lm->ExtraPuches(RewardPoints::PunchesDown); break;
        case LootType::None: break;
    }
}

void LootGroup::ResetLoot() {
    lootDefinition = LootDefinition{};
    if (auto* a = GetComponent<platform::Animator>()) a->SetEnabled(false);
    gameObject().GetComponentsInChildren(renderers_, true);
    for (auto* sr : renderers_) sr->sprite = nullptr;
}

platform::Routine LootGroup::HideRoutine() {
    co_await platform::WaitForSeconds(2);
    ResetLoot();
}

}  // namespace thwackery
