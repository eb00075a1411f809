#include "services/HidesBanner.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "services/BannerAds.h"

namespace thwackery {

namespace {
// The banner component that survives scene loads (a scene's own copy is on its way out while it loads).
BannerAds* LiveBanner(platform::World& world) {
    for (BannerAds* b : world.FindObjectsOfType<BannerAds>())
        if (!b->gameObject().destroying()) return b;
    return nullptr;
}
}  // namespace

void HidesBanner::OnEnable() {
    if (counted_) return;
    if (auto* banner = LiveBanner(world())) {
        banner->DialogShown();
        counted_ = true;
    }
}

void HidesBanner::OnDisable() {
    if (!counted_) return;
    counted_ = false;
    // A dialog going with its scene leaves the banner to the next scene's rule, applied right after.
    if (auto* banner = LiveBanner(world())) banner->DialogHidden(!gameObject().destroying());
}

}  // namespace thwackery
