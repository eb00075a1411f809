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

// Loads LevelSettings, PlayArea and the HoleAndMole template; throws ContentError naming LevelSettings.json and
// the first hole outside the play area.
void CheckPlayArea(platform::Content& content);

}  // namespace thwackery
