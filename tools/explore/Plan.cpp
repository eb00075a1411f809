/*
 * Carries out a plan and turns it into replay text and back. Run prepares the data directory and
 * parameters, starts the game and hands over to the walk for the plan's kind, whose exit code it
 * returns. ReplayText takes the header from the plan but the steps from what the run printed, so
 * ReadReplay gives back a Given plan whatever kind the run was.
 */
#include "tools/explore/Plan.h"

#include <filesystem>
#include <istream>
#include <sstream>

#include "progression/SceneManagerWithParameters.h"

namespace explore {

std::string Plan::Name() const {
    const std::string who = profile == Profile::Veteran ? " (veteran)" : "";
    switch (kind) {
        case Kind::Random: return "random walk, seed " + std::to_string(seed) + who;
        case Kind::Given: return "search path of " + std::to_string(steps.size()) + " steps" + who;
        case Kind::Level: return "level " + std::to_string(level) + " played by the bot";
    }
    return "?";
}

int Plan::Run(thwackery::GameSession& session, const std::string& dataDir, std::ostream& out) const {
    std::filesystem::create_directories(dataDir);
    // Set before StartGame, so that they are in place when the first scene loads.
    for (const auto& [key, value] : params) thwackery::SceneManagerWithParameters::SetParam(key, value);
    StartGame(session, dataDir, seed, profile, scene);
    switch (kind) {
        case Kind::Random: return RandomWalk(session, seed, walkSteps, out);
        case Kind::Given: return GivenSteps(session, seed, steps, out);
        case Kind::Level: return PlayLevel(session, seed, level, out);
    }
    // Reached only by a kind outside the enum; the walks themselves return 0 or 1.
    return 2;
}

std::string ReplayText(const Plan& plan, const std::vector<std::string>& lines) {
    std::ostringstream text;
    text << "# " << plan.Name() << "\nseed " << plan.seed << "\nprofile " << (plan.profile == Profile::Veteran ? "veteran" : "fresh")
         << "\n";
    if (!plan.scene.empty()) text << "scene " << plan.scene << "\n";
    for (const auto& [key, value] : plan.params) text << "param " << key << "=" << value << "\n";
    // A random walk has no steps in its plan, so the announced ones are used; "scene", "warning"
    // and "fault" lines are dropped.
    for (const std::string& line : lines)
        if (line.rfind("step ", 0) == 0) text << line << "\n";
    return text.str();
}

// Stops at the first line it can't read and names its number, counting blank and comment lines
// too. Header lines may come in any order, a later seed, profile or scene replaces an earlier one,
// and a missing one leaves the Plan's default.
platform::Result<Plan> ReadReplay(std::istream& in) {
    using platform::Failure;
    Plan plan;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.find(' ');
        // Without a space, substr takes the whole line as the word and rest is empty, as for a
        // bare "scene", which is then refused.
        const std::string word = line.substr(0, space), rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (word == "seed") {
            std::istringstream n(rest);
            if (!(n >> plan.seed)) return Failure(where + "the seed is not a number");
        } else if (word == "profile" && (rest == "fresh" || rest == "veteran")) {
            plan.profile = rest == "veteran" ? Profile::Veteran : Profile::Fresh;
        } else if (word == "scene" && !rest.empty()) {
            plan.scene = rest;
        } else if (word == "param" && rest.find('=') != std::string::npos && rest.find('=') > 0) {
            // Split at the first '=', so "param a=b=c" gives key "a" and value "b=c"; an empty key
            // is refused above.
            plan.params.emplace_back(rest.substr(0, rest.find('=')), rest.substr(rest.find('=') + 1));
        } else if (word == "step") {
            const platform::Result<Step> step = Parse(rest);
            if (!step) return Failure(where + step.error());
            plan.steps.push_back(*step);
        } else {
            return Failure(where + "expected seed, profile, scene, param or step, not \"" + line.substr(0, 80) + "\"");
        }
    }
    plan.kind = Plan::Kind::Given;
    return plan;
}

}  // namespace explore
