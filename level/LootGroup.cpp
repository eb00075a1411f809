#include "level/LootGroup.h"

#include "config/RewardPoints.h"
#include "level/LevelManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/World.h"

namespace thwackery {

void LootGroup::Start() {
    levelManager = world().FindObjectOfType<LevelManager>();
    if (auto* a = GetComponent<platform::Animator>()) a->SetEnabled(false);
}

void LootGroup::Update() {
    if (activated && levelManager && levelManager->IsPaused()) activated = false;
}

void LootGroup::Activate() {
    activated = true;
    if (auto* a = GetComponent<platform::Animator>()) a->SetEnabled(true);
}

void LootGroup::Collect() {
    if (!activated || !levelManager) return;
    switch (lootDefinition.lootType) {
        case LootType::ExtraTime: levelManager->ExtraTime(RewardPoints::ExtraTime); break;
        case LootType::ExtraPunches: levelManager->ExtraPuches(RewardPoints::ExtraPunches); break;
        case LootType::TimeDown: levelManager->ExtraTime(RewardPoints::TimeDown); break;
        case LootType::PunchesDown: levelManager->ExtraPuches(RewardPoints::PunchesDown); break;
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
