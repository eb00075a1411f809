// PlayResult: what the game reported about one level played by the bot, and its one-line form on the pipe
// from the play's process to the sweep.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace balance {

struct PlayResult {
    int level = 0;
    std::string skill;   // as given on the command line, so that the play and `thwackery --bot` read the same float
    uint64_t seed = 0;
    bool ended = false;  // the level sent its end event before the frame limit
    bool won = false;    // the end event was level complete
    // From the end event's level details.
    int score = 0, stars = 0, punchesLeft = 0, secondsLeft = 0;
    // From the debug log: "Combo hits: N" lines, and the largest N.
    int comboHits = 0, bestCombo = 0;
    // From the power-ups' own events: golden gloves and dynamites switched on, dynamites set off.
    int goldenGloves = 0, dynamites = 0, dynamitesSetOff = 0;
    // Pickups the punched moles dropped (each takes effect at once): good ones (time, punches), bad ones.
    int goodPickups = 0, badPickups = 0;
    long frames = 0;
};

// "play LEVEL SKILL SEED ENDED WON SCORE ..." in the order of the fields above.
std::string Format(const PlayResult& r);
// The line back; nothing when it is not a whole play line.
std::optional<PlayResult> ParsePlay(const std::string& line);

}  // namespace balance
