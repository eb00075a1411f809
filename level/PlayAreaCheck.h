// PlayAreaCheck: the content check that every shipped hole, with its mole risen, stays inside the play area.
#pragma once
#include <string>
#include <vector>

#include "config/LevelSettings.h"
#include "level/PlayArea.h"
#include "platform/core/Math.h"

namespace platform {
class Content;
}

namespace thwackery {

// The world rectangle a hole at (0, 0) covers at the scale the level controller gives it: its own pictures
// (hole, rim, POW) and its mole at the highest point of the mole's animation.
platform::Rect HoleFootprint(platform::Content& content);

struct PlayAreaProblem {
    std::string jsonPath;  // in LevelSettings.json, the hole's position
    std::string message;
};

// The holes of the levels whose footprint, moved to the hole's position, leaves the area.
std::vector<PlayAreaProblem> HolesOutside(const LevelSettings& levels, platform::Rect footprint, const PlayArea& area);

// An overlay of the play scene as the camera shows it at the reference resolution.
struct PlayOverlay {
    std::string object;  // its path in the scene
    platform::Rect world;  // its rectangle on the lawn's plane, world units
    float alpha = 1;       // the most opaque of its pictures and texts
};

// The overlays of area.overlays measured in the scene they name; throws ContentError naming PlayArea.json and
// the entry when an object is missing.
std::vector<PlayOverlay> MeasureOverlays(platform::Content& content, const PlayArea& area);

// The touch areas (the pictures grown to the least touch size) of area.buttons, measured as above.
std::vector<PlayOverlay> MeasureTouchAreas(platform::Content& content, const PlayArea& area);

// The buttons whose touch area covers a hole of some level; jsonPath names the entry of PlayArea.json.
std::vector<PlayAreaProblem> TouchAreasOverHoles(const LevelSettings& levels, platform::Rect footprint,
                                                 const std::vector<PlayOverlay>& touchAreas, const PlayArea& area);

// The overlays that cover a hole of some level (its footprint moved to the hole's position) and are more opaque
// than area.overlayMaxAlpha; jsonPath names the entry of PlayArea.json.
std::vector<PlayAreaProblem> OverlaysOverHoles(const LevelSettings& levels, platform::Rect footprint,
                                               const std::vector<PlayOverlay>& overlays, const PlayArea& area);

// Loads LevelSettings, PlayArea, the HoleAndMole template and the overlays' scene; throws ContentError naming
// LevelSettings.json and the first hole outside the play area, or PlayArea.json and the first overlay or button
// touch area over a hole.
void CheckPlayArea(platform::Content& content);

}  // namespace thwackery
