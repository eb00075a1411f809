// WindowMap: the drawable as the screen, and window points mapped into its pixels.
#include "platform/gl/WindowMap.h"

#include <algorithm>

namespace platform {

// Raises each size to at least 1, so FromWindow cannot divide by zero when a window reports 0 x 0.
WindowMap WindowMap::Fit(int windowW, int windowH, int drawableW, int drawableH) {
    WindowMap map;
    map.windowW_ = std::max(windowW, 1);
    map.windowH_ = std::max(windowH, 1);
    map.drawableW_ = std::max(drawableW, 1);
    map.drawableH_ = std::max(drawableH, 1);
    return map;
}

// Scales each axis by its own ratio, then flips y. In an 800 x 600 window over a 1600 x 1200
// drawable, (200, 150) becomes x 400 and 300 from the top, so y is 900.
Vec2 WindowMap::FromWindow(float wx, float wy) const {
    const float px = wx * static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    const float pyFromTop = wy * static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    return {px, static_cast<float>(drawableH_) - pyFromTop};
}

// Goes through window units so that FromWindow alone holds the scaling and the flip.
Vec2 WindowMap::FromNormalised(float nx, float ny) const {
    return FromWindow(nx * static_cast<float>(windowW_), ny * static_cast<float>(windowH_));
}

// The far edges count as inside, matching the limits Clamp uses.
bool WindowMap::Contains(Vec2 p) const {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(drawableW_) && p.y <= static_cast<float>(drawableH_);
}

Vec2 WindowMap::Clamp(Vec2 p) const {
    return {std::clamp(p.x, 0.0f, static_cast<float>(drawableW_)), std::clamp(p.y, 0.0f, static_cast<float>(drawableH_))};
}

}  // namespace platform
