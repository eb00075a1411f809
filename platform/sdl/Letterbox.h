// Letterbox: where the 16:9 game area sits inside a window's drawable, and window points mapped into it.
#pragma once
#include "platform/core/Math.h"

namespace platform {

class Letterbox {
public:
    static constexpr int kAspectW = 16, kAspectH = 9;

    // The largest 16:9 rectangle centred in the drawable. Window sizes are in window units (mouse and touch
    // coordinates), drawable sizes in pixels; they differ on high-density screens.
    static Letterbox Fit(int windowW, int windowH, int drawableW, int drawableH);

    // The game area in drawable pixels, origin at the drawable's bottom-left.
    int x() const { return x_; }
    int y() const { return y_; }
    int w() const { return w_; }
    int h() const { return h_; }
    int drawableW() const { return drawableW_; }
    int drawableH() const { return drawableH_; }

    // A window point (window units, origin top-left) in game-area pixels (origin bottom-left).
    Vec2 FromWindow(float wx, float wy) const;
    // A touch position as SDL reports it (0..1 across the window, origin top-left) in game-area pixels.
    Vec2 FromNormalised(float nx, float ny) const;
    // Whether a game-area point lies on the game area rather than on a bar.
    bool Contains(Vec2 p) const;
    // The nearest point of the game area.
    Vec2 Clamp(Vec2 p) const;

private:
    int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
};

}  // namespace platform
