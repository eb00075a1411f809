// Walks: the ways the explorer goes through the game, each run in a child of its own (Children.h):
// - a random walk, as a curious player: taps on the buttons the screen shows, touches anywhere, back keys,
//   the app sent away and back, waits of every length, the bot switched on and off; every choice follows
//   from the seed, so the same seed walks the same way again;
// - a given list of steps (a replay, or a path of the systematic search), after which the run tells the
//   screen it reached and the actions that screen offers;
// - one level played by the bot from its start to its results.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "app/GameSession.h"
#include "tools/explore/Step.h"

namespace explore {

// How a run begins: a player who has never played, or one who has won every level but the last.
enum class Profile { Fresh, Veteran };

// Each returns the exit code of the run: 0 when it went well, 1 on a fault (said on `out` as "fault ...").
int RandomWalk(thwackery::GameSession& session, uint64_t seed, int steps, std::ostream& out);
// Prints "screen KEY", then "action STEP" for every step the screen offers the systematic search.
int GivenSteps(thwackery::GameSession& session, uint64_t seed, const std::vector<Step>& steps, std::ostream& out);
int PlayLevel(thwackery::GameSession& session, uint64_t seed, int level, std::ostream& out);

// Starts the game in the run's own data folder as a player of that profile would find it, at the scene given
// (the intro when empty).
void StartGame(thwackery::GameSession& session, const std::string& dataDir, uint64_t seed, Profile profile,
               const std::string& scene = "");

}  // namespace explore
