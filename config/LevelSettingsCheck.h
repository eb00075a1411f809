// LevelSettingsCheck: what no shipped level may be, for `thwackery --check-content`. The game itself
// loads such levels as it always has (a stay time of 0 means 2 seconds, an empty mix stops the moles);
// the check tells the author before they ship.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "config/LevelSettings.h"

namespace thwackery {

class LevelSettingsCheck {
public:
    // One line per problem, "FILE at /levels/I/FIELD: level N: what is wrong", in level order:
    // an empty level list, a countdown or stay time of 0 or less, no holes in the layout, no mole that
    // can be chosen (an empty mix or no chance above 0), no difficulty, a number an earlier level has.
    static std::vector<std::string> Problems(const LevelSettings& settings, const std::string& file);
    // Writes the problems to `out`; true when there were none.
    static bool Report(const LevelSettings& settings, const std::string& file, std::ostream& out);
};

}  // namespace thwackery
