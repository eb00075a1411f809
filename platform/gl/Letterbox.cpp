// Letterbox: fits the 16:9 game area into the drawable and maps window points into it.
#include "platform/gl/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace platform {

Letterbox Letterbox::Fit(int windowW, int windowH, int drawableW, int drawableH) {
    Letterbox box;
    // Each size is raised to at least 1, so FromWindow can divide by the window size even when 0
    // comes in.
    box.windowW_ = std::max(windowW, 1);
    box.windowH_ = std::max(windowH, 1);
    box.drawableW_ = std::max(drawableW, 1);
    box.drawableH_ = std::max(drawableH, 1);
    // 64-bit, because a large int size times an aspect factor could overflow an int.
    const int64_t dw = box.drawableW_, dh = box.drawableH_;
    if (dw * kAspectH > dh * kAspectW) {  // wider than 16:9: bars left and right
        box.h_ = box.drawableH_;
        // Adding half the divisor rounds to nearest: a 2400 x 1080 drawable gives (17280 + 4) / 9
        // = 1920 wide, and x_ becomes 240.
        box.w_ = static_cast<int>((dh * kAspectW + kAspectH / 2) / kAspectH);
    } else {  // taller: bars above and below
        box.w_ = box.drawableW_;
        box.h_ = static_cast<int>((dw * kAspectH + kAspectW / 2) / kAspectW);
    }
    box.w_ = std::max(box.w_, 1);
    box.h_ = std::max(box.h_, 1);
    box.x_ = (box.drawableW_ - box.w_) / 2;
    box.y_ = (box.drawableH_ - box.h_) / 2;
    return box;
}

Vec2 Letterbox::FromWindow(float wx, float wy) const {
    const float px = wx * static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    const float pyFromTop = wy * static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    // Window y grows downward, the result upward from the box's bottom edge. With window and
    // drawable both 1920 x 1200, y_ is 60 and wy = 0 gives 1140, above the box's height of 1080: a
    // point on a bar falls outside.
    return {px - static_cast<float>(x_), static_cast<float>(drawableH_) - pyFromTop - static_cast<float>(y_)};
}

Vec2 Letterbox::FromNormalised(float nx, float ny) const {
    return FromWindow(nx * static_cast<float>(windowW_), ny * static_cast<float>(windowH_));
}

bool Letterbox::Contains(Vec2 p) const {
    // Both edges count as inside, so a point from Clamp is contained.
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(w_) && p.y <= static_cast<float>(h_);
}

Vec2 Letterbox::Clamp(Vec2 p) const {
    return {std::clamp(p.x, 0.0f, static_cast<float>(w_)), std::clamp(p.y, 0.0f, static_cast<float>(h_))};
}

}  // namespace platform
