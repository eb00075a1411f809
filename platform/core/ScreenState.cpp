/*
 * Keeps the last size whose sides were both positive and derives the safe rectangle from it and
 * the insets on each call.
 */
#include "platform/core/ScreenState.h"

#include <algorithm>

namespace platform {

void ScreenState::SetSize(int w, int h) {
    if (w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

Rect ScreenState::safeRect() const {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    auto inset = [](float v, float limit) { return v > 0 ? std::min(v, limit) : 0.0f; };  // NaN fails v > 0
    // The left inset takes its share first: at width 100, insets of 80 and 50 become 80 and 19,
    // leaving one pixel.
    const float left = inset(safeInsets_.left, w - 1), right = inset(safeInsets_.right, w - 1 - left);
    const float bottom = inset(safeInsets_.bottom, h - 1), top = inset(safeInsets_.top, h - 1 - bottom);
    return {left, bottom, w - left - right, h - bottom - top};
}

}  // namespace platform
