// Plan: what one run of the explorer does, enough to do it again: how the game starts (seed, profile, scene
// and its parameters) and what is done to it (a random walk of so many steps, given steps, or one level
// played). A failed run's plan is written as a replay file (--replay reads it): the header lines, then the
// steps the run announced.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "tools/explore/Step.h"
#include "tools/explore/Walks.h"

namespace explore {

struct Plan {
    enum class Kind { Random, Given, Level };
    Kind kind = Kind::Given;
    uint64_t seed = 1;
    Profile profile = Profile::Fresh;
    std::string scene;  // the intro when empty
    std::vector<std::pair<std::string, std::string>> params;
    int walkSteps = 0;        // Random
    std::vector<Step> steps;  // Given
    int level = 0;            // Level

    std::string Name() const;  // "random walk, seed 7", "search path of 3 steps", "level 12"
    // Starts the game in dataDir and does the plan; the run's exit code.
    int Run(thwackery::GameSession& session, const std::string& dataDir, std::ostream& out) const;
};

// The replay file of a run: its plan's header, then the steps it announced ("step ..." lines).
std::string ReplayText(const Plan& plan, const std::vector<std::string>& lines);
// Reads a replay file; a failure saying what is wrong.
platform::Result<Plan> ReadReplay(std::istream& in);

}  // namespace explore
