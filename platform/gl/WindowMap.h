// WindowMap: a window's drawable as the game's screen, and window points mapped into its pixels.
#pragma once
#include "platform/core/Math.h"

namespace platform {

class WindowMap {
public:
    // The whole drawable is the screen. Window sizes are in window units (mouse and touch coordinates),
    // drawable sizes in pixels; they differ on high-density screens.
    static WindowMap Fit(int windowW, int windowH, int drawableW, int drawableH);

    // The screen in drawable pixels, origin at the drawable's bottom-left.
    int x() const { return 0; }
    int y() const { return 0; }
    int w() const { return drawableW_; }
    int h() const { return drawableH_; }
    int drawableW() const { return drawableW_; }
    int drawableH() const { return drawableH_; }

    // A window point (window units, origin top-left) in screen pixels (origin bottom-left).
    Vec2 FromWindow(float wx, float wy) const;
    // A touch position as SDL reports it (0..1 across the window, origin top-left) in screen pixels.
    Vec2 FromNormalised(float nx, float ny) const;
    // Whether a screen point lies on the screen (a drag can leave the window).
    bool Contains(Vec2 p) const;
    // The nearest point of the screen.
    Vec2 Clamp(Vec2 p) const;

private:
    int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
};

}  // namespace platform
