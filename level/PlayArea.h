// PlayArea: a settings asset with the part of the lawn, in world units, that the HUD and the screen edges leave free.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace thwackery {

// Every hole of every level, with its mole at its highest, lies inside this rectangle: below the HUD's top band
// (countdown, punches, star bar, level plank, pause button) and inside the screen at the reference resolution.
// The overlays are the play scene's UI objects that show while a level runs (tips, announcements, the dynamite
// button): each stays clear of every hole of every level, or is translucent enough to see the moles through.
struct PlayArea {
    platform::Vec2 min;  // bottom-left corner, world units
    platform::Vec2 max;  // top-right corner, world units
    std::string overlayScene = "Main_screen";
    std::vector<std::string> overlays;  // object paths in overlayScene
    float overlayMaxAlpha = 0.6f;       // an overlay over a hole: the most opaque any of its pictures and texts may be
    // The play scene's buttons shown while a level runs (object paths in overlayScene): the touch area of each,
    // its picture grown to the least touch size, stays clear of every hole, translucent or not.
    std::vector<std::string> buttons;

    template <class V>
    void Reflect(V& v) {
        v("min", min);
        v("max", max);
        v("overlayScene", overlayScene);
        v("overlays", overlays);
        v("overlayMaxAlpha", overlayMaxAlpha);
        v("buttons", buttons);
    }
};

}  // namespace thwackery
