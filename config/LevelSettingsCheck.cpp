/*
 * Collects the content mistakes of a level list as lines of text, going through the levels once
 * and testing each field on its own, so one level can yield several lines. Report prints what
 * Problems returns and turns an empty list into true.
 */
#include "config/LevelSettingsCheck.h"

#include <map>

namespace thwackery {

std::vector<std::string> LevelSettingsCheck::Problems(const LevelSettings& settings, const std::string& file) {
    std::vector<std::string> problems;
    // emplace leaves an existing entry alone, so later duplicates are all reported against the
    // first: with levels numbered 1, 2, 2, 2 the entries at /levels/2 and /levels/3 both name
    // /levels/1.
    std::map<int32_t, std::size_t> firstOfNumber;  // each level number and the index of its first level
    if (settings.levels.empty()) problems.push_back(file + " at /levels: the level list is empty");
    for (std::size_t i = 0; i < settings.levels.size(); ++i) {
        const LevelDefinition& l = settings.levels[i];
        const auto add = [&](const char* field, const std::string& what) {
            problems.push_back(file + " at /levels/" + std::to_string(i) + field + ": level " + std::to_string(l.level) +
                               ": " + what);
        };
        if (l.countdownStart <= 0)
            add("/countdownStart", "countdown " + std::to_string(l.countdownStart) + " must be above 0 seconds");
        // Written as a negation so that a NaN stay time is reported too; a test for `<= 0` would
        // let it through.
        if (!(l.stayOutsideTime > 0))
            add("/stayOutsideTime", "stay time " + std::to_string(l.stayOutsideTime) + " must be above 0 seconds");
        if (l.holes().empty()) add("/levelObjectPositions", "no holes (no entry of type HoleAndMole)");
        // Negative chances stay out of the sum, so they cannot cancel a positive one: 10 and -10
        // count as 10.
        float chances = 0;
        for (const MoleTypeDefinition& m : l.molesDefinitions)
            if (m.chance > 0) chances += m.chance;
        if (l.molesDefinitions.empty())
            add("/molesDefinitions", "no moles (the mix is empty)");
        else if (!(chances > 0))
            add("/molesDefinitions", "no moles (no mole has a chance above 0)");
        if (!l.difficulty) add("/difficulty", "no difficulty");
        // The game finds a level by its number: a second level of one number never starts.
        if (auto [first, isNew] = firstOfNumber.emplace(l.level, i); !isNew)
            add("/level", "the number of /levels/" + std::to_string(first->second) + " too");
    }
    return problems;
}

bool LevelSettingsCheck::Report(const LevelSettings& settings, const std::string& file, std::ostream& out) {
    const std::vector<std::string> problems = Problems(settings, file);
    for (const std::string& p : problems) out << p << '\n';
    return problems.empty();
}

}  // namespace thwackery
