// Play: one level played headless by the bot, set up as `thwackery --headless --scene Main_screen
// --param level=L --bot SKILL --seed S --data-dir DIR` sets it up, on a session whose content is already open
// (the sweep forks one process a play from a parent that opened it). The play ends at the level's end event,
// or at the frame limit. What it reads is what the game reports: the end event's level details, the combo
// lines of the debug log, the power-ups' events and the pickups the holes drop.
#pragma once
#include <string>

#include "app/GameSession.h"
#include "tools/balance/PlayResult.h"

namespace balance {

// The frame limit of a play: ten minutes of game time, far past any level's countdown and pickups.
constexpr long kMaxFrames = 60L * 600;

PlayResult Play(thwackery::GameSession& session, const std::string& dataDir, int level, const std::string& skill,
                uint64_t seed, long maxFrames = kMaxFrames);

}  // namespace balance
