/*
 * Writes a play's result as one line of words and reads it back, for the trip from a play's
 * process to the sweep. A field is known by its position alone, so both functions must name the
 * same fields in the same order.
 */
#include "tools/balance/PlayResult.h"

#include <sstream>

namespace balance {

std::string Format(const PlayResult& r) {
    std::ostringstream out;
    // The two flags go out as 0 or 1, the form in which the reader takes a bool.
    out << "play " << r.level << ' ' << r.skill << ' ' << r.seed << ' ' << r.ended << ' ' << r.won << ' ' << r.score << ' '
        << r.stars << ' ' << r.punchesLeft << ' ' << r.secondsLeft << ' ' << r.comboHits << ' ' << r.bestCombo << ' '
        << r.goldenGloves << ' ' << r.dynamites << ' ' << r.dynamitesSetOff << ' ' << r.goodPickups << ' ' << r.badPickups
        << ' ' << r.frames;
    return out.str();
}

std::optional<PlayResult> ParsePlay(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    PlayResult r;
    if (!(in >> word) || word != "play") return std::nullopt;
    if (!(in >> r.level >> r.skill >> r.seed >> r.ended >> r.won >> r.score >> r.stars >> r.punchesLeft >> r.secondsLeft >>
          r.comboHits >> r.bestCombo >> r.goldenGloves >> r.dynamites >> r.dynamitesSetOff >> r.goodPickups >>
          r.badPickups >> r.frames))
        return std::nullopt;
    // A word left over after the frames means the line is not a whole play line.
    if (in >> word) return std::nullopt;
    return r;
}

}  // namespace balance
