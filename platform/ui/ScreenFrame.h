// ScreenFrame: where a canvas's reference area sits on a screen of any shape.
#pragma once
#include "platform/core/Math.h"

namespace platform {

// The largest rectangle of the reference's proportions centred in the safe area (pixels, origin bottom-left):
// the part of the screen a canvas lays its UI out in. A reference without a positive size gives the safe area.
Rect FitReference(Rect safe, Vec2 reference);

}  // namespace platform
