// LootGroup: the pickup a punched Revezaz drops: shows it, applies its effect at once through the level
// controller, and clears it again.
#pragma once
#include <vector>

#include "config/LootDefinition.h"
#include "platform/core/Component.h"

namespace platform {
class SpriteRenderer;
}

namespace thwackery {

class LevelManager;

class LootGroup : public platform::Component {
public:
    LootDefinition lootDefinition;  // the pickup being shown; empty after a reset
    platform::OptionalRef<LevelManager> levelManager;  // found at Start; a pickup without one applies nothing
    bool activated = false;

    template <class V>
    void Reflect(V&) {}

    void Activate();
    void Collect();
    void ResetLoot();
    void Deactivate() { activated = false; }
    void Hide() { StartCoroutine(HideRoutine()); }

protected:
    void Start() override;
    void Update() override;

private:
    platform::Routine HideRoutine();

    std::vector<platform::SpriteRenderer*> renderers_;  // ResetLoot's scratch, reused: loot resets in play
};

}  // namespace thwackery
