/*
 * Turns the safe rectangle, given in pixels, into the panel's anchors, which are fractions of the
 * screen. The rectangle is read again on each update, but the anchors are written only when it
 * differs from the last one applied.
 */
#include "frontend/SafeArea.h"

#include "platform/core/World.h"

namespace thwackery {
namespace {
SafeArea::Source& CurrentSource() {
    static SafeArea::Source source;
    return source;
}
}  // namespace

void SafeArea::SetSource(Source source) { CurrentSource() = std::move(source); }

void SafeArea::Awake() {
    // Set before Refresh(), which may write through it at once.
    Panel = &gameObject().rect;
    Refresh();
}

void SafeArea::Refresh() {
    platform::Rect r = GetSafeArea();
    if (!(r == lastSafeArea)) ApplySafeArea(r);
}

platform::Rect SafeArea::GetSafeArea() const {
    if (CurrentSource()) return CurrentSource()();
    const platform::World& w = gameObject().world();
    return {0, 0, static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight())};
}

void SafeArea::ApplySafeArea(platform::Rect r) {
    lastSafeArea = r;
    const platform::World& w = gameObject().world();
    const float width = static_cast<float>(w.screenWidth()), height = static_cast<float>(w.screenHeight());
    // The offsets stay as they are: a panel with zero offsets covers exactly the safe area.
    Panel->anchorMin = {r.x / width, r.y / height};
    // On a 1000 by 2000 screen, {0, 100, 1000, 1800} gives anchors (0, 0.05) and (1, 0.95).
    Panel->anchorMax = {(r.x + r.w) / width, (r.y + r.h) / height};
}

}  // namespace thwackery
