// Screen: the device screen's safe area, the part not covered by notches or rounded corners. By default the
// whole screen (the desktop and headless screens have no cut-outs); a device back end or a test sets a source.
#pragma once
#include <functional>

#include "platform/core/Math.h"

namespace platform {

class Screen {
public:
    using SafeAreaSource = std::function<Rect()>;
    // Null restores the default.
    static void SetSafeAreaSource(SafeAreaSource source);
    // Pixels, origin bottom-left, on the current world's screen.
    static Rect safeArea();
};

}  // namespace platform
