#include "frontend/FrontendTypes.h"

#include "frontend/PanelAnimator.h"
#include "platform/Registry.h"

namespace thwackery {

void RegisterFrontendTypes() {
    platform::Registry& r = platform::Registry::Get();
    r.Add<PanelAnimator>("PanelAnimator").Method("StartAnimIn", &PanelAnimator::StartAnimIn).Method("StartAnimOut", &PanelAnimator::StartAnimOut);
}

}  // namespace thwackery
