// ScreenFrame: fits a canvas's reference proportions into the screen's safe area.
#include "platform/ui/ScreenFrame.h"

namespace platform {

Rect FitReference(Rect safe, Vec2 reference) {
    if (!(reference.x > 0 && reference.y > 0) || !(safe.w > 0 && safe.h > 0)) return safe;
    Rect f = safe;
    if (safe.w * reference.y > safe.h * reference.x) {  // wider than the reference: margins left and right
        f.w = safe.h * reference.x / reference.y;
        f.x = safe.x + (safe.w - f.w) * 0.5f;
    } else {  // taller: margins above and below
        f.h = safe.w * reference.y / reference.x;
        f.y = safe.y + (safe.h - f.h) * 0.5f;
    }
    return f;
}

}  // namespace platform
