#include "level/ReadyGo.h"

#include "level/LevelManager.h"
#include "platform/core/World.h"

namespace thwackery {

// Every Start of the scene has run before the first Update, so the level controller has either activated
// the level (no balloon) or is showing its tutorial by now; the words show only in the first case. Decided
// once, it leaves the frame loop.
void ReadyGo::Update() {
    SetEnabled(false);
    const auto* manager = gameObject().world().FindObjectOfType<LevelManager>();
    if (!manager || !manager->LevelActive()) gameObject().SetActive(false);
}

}  // namespace thwackery
