#include "frontend/SafeArea.h"

#include "platform/core/World.h"
#include "platform/ui/Screen.h"

namespace thwackery {
void SafeArea::Awake() {
    Refresh();
}

void SafeArea::Refresh() {
    platform::Rect r = GetSafeArea();
    if (!(r == lastSafeArea)) ApplySafeArea(r);
}

platform::Rect SafeArea::GetSafeArea() const { return platform::Screen::safeArea(); }

void SafeArea::ApplySafeArea(platform::Rect r) {
    lastSafeArea = r;
    const platform::World& w = gameObject().world();
    const float width = static_cast<float>(w.screen().width()), height = static_cast<float>(w.screen().height());
    // The offsets stay as they are: a panel with zero offsets covers exactly the safe area.
    platform::RectTransform& panel = gameObject().rect;
    panel.anchorMin = {r.x / width, r.y / height};
    panel.anchorMax = {(r.x + r.w) / width, (r.y + r.h) / height};
}

}  // namespace thwackery
