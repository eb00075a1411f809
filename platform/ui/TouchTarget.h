// TouchTarget: a button's hit area is never smaller than a fingertip, whatever its picture's size.
#pragma once
#include <cmath>

#include "platform/core/Constants.h"
#include "platform/core/Math.h"

namespace platform {

// The least side of a button's hit area, in reference pixels of the screen's height: 132 of 1080 is 44 CSS px
// on a phone 360 CSS px high (the smallest held sideways), the size a fingertip needs.
inline constexpr float kMinTouchTarget = 132;

// That side in the pixels of a screen `screenHeight` pixels high.
constexpr float MinTouchSide(float screenHeight) { return kMinTouchTarget * screenHeight / static_cast<float>(kScreenHeight); }

// The picture grown about its centre to at least `side` each way; a side already that long stays as it is.
constexpr Rect TouchArea(Rect picture, float side) {
    if (picture.w < side) {
        picture.x -= (side - picture.w) * 0.5f;
        picture.w = side;
    }
    if (picture.h < side) {
        picture.y -= (side - picture.h) * 0.5f;
        picture.h = side;
    }
    return picture;
}

// How far the point lies from the rectangle: 0 inside it or on its edge.
inline float DistanceTo(Rect r, Vec2 p) {
    const float dx = p.x < r.x ? r.x - p.x : (p.x > r.x + r.w ? p.x - (r.x + r.w) : 0.0f);
    const float dy = p.y < r.y ? r.y - p.y : (p.y > r.y + r.h ? p.y - (r.y + r.h) : 0.0f);
    return std::hypot(dx, dy);
}

}  // namespace platform
