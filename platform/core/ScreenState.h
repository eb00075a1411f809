// ScreenState: the size of the screen the world is drawn on, in pixels, and the device's safe area within it.
// The frame sets both from the back end's input each frame.
#pragma once
#include "platform/core/Constants.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace platform {

class ScreenState {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    // A size with a side of 0 or less is ignored: the last good size stays.
    void SetSize(int w, int h);
    // The device's safe area in screen pixels (origin bottom-left): the screen less its insets. An inset is
    // taken as 0 when negative or not a number, and insets never leave less than a pixel each way.
    Rect safeRect() const;
    void SetSafeInsets(ScreenInsets insets) { safeInsets_ = insets; }

private:
    int width_ = kScreenWidth, height_ = kScreenHeight;
    ScreenInsets safeInsets_;
};

}  // namespace platform
