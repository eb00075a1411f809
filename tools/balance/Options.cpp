/*
 * Turns the command line into an Options value, or into a failure whose message main prints above
 * the usage text. Parse walks the arguments in pairs of option and value, and hands lists to Split
 * and numbers to Whole, so a value is taken only when its whole text reads as a number. A repeated
 * option replaces the earlier value.
 */
#include "tools/balance/Options.h"

#include <cmath>
#include <sstream>

namespace balance {
namespace {

template <class T>
bool Whole(const std::string& text, T& value) {
    // The eof test refuses trailing text: "12" passes, "12x" stops at the x and fails, and so does
    // an empty string.
    std::istringstream in(text);
    return static_cast<bool>(in >> value) && in.eof();
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    // An empty text gives no parts, "1,,2" gives an empty middle part, and a trailing comma adds
    // nothing.
    std::istringstream in(text);
    while (std::getline(in, part, ',')) parts.push_back(part);
    return parts;
}

}  // namespace

std::optional<std::vector<int>> ParseLevelList(const std::string& text) {
    std::vector<int> levels;
    for (const std::string& part : Split(text)) {
        // The search starts at the second character, so a leading minus is a sign and not a range:
        // "-3" is one number, "2-5" splits at index 1.
        const std::size_t dash = part.find('-', 1);
        int from = 0, to = 0;
        if (dash == std::string::npos) {
            if (!Whole(part, from)) return std::nullopt;
            to = from;
        } else if (!Whole(part.substr(0, dash), from) || !Whole(part.substr(dash + 1), to) || to < from) {
            return std::nullopt;
        }
        for (int l = from; l <= to; ++l) levels.push_back(l);
    }
    if (levels.empty()) return std::nullopt;
    return levels;
}

const char* Options::Usage() {
    return "usage: thwackery_balance [--levels LIST] [--skills LIST] [--seeds N] [--first-seed S] [--jobs J]\n"
           "                         [--out DIR] [--content DIR] [--no-progress]\n"
           "  --levels 1-5,9   the levels to play (default: every level)\n"
           "  --skills 0.2,1   the bot's skills, 0 to 1 (default: 0.2,0.4,0.6,0.8,1.0)\n"
           "  --seeds N        plays a level and skill, seeds S to S+N-1 (default: 50 from 1)\n"
           "  --jobs J         plays at once (default: one a core)\n"
           "  --out DIR        where balance.csv and plays.csv go (default: balance)\n";
}

platform::Result<Options> Options::Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Tested before the value check, since this option stands alone and may come last.
        if (a == "--no-progress") {
            o.progress = false;
            continue;
        }
        if (i + 1 >= argc) {
            // The empty message makes main print the usage with no error line above it.
            return platform::Failure(a == "--help" ? "" : a + " needs a value");
        }
        const std::string v = argv[++i];
        bool ok = true;
        if (a == "--levels") {
            auto levels = ParseLevelList(v);
            if ((ok = levels.has_value())) o.levels = *levels;
        } else if (a == "--skills") {
            // The skills stay as text, and the float below is read only to check the range.
            o.skills = Split(v);
            ok = !o.skills.empty();
            for (const std::string& s : o.skills) {
                float skill = 0;
                // Once one skill fails, ok stays false for the rest of the list.
                ok = ok && Whole(s, skill) && std::isfinite(skill) && skill >= 0 && skill <= 1;
            }
        } else if (a == "--seeds") {
            ok = Whole(v, o.seeds) && o.seeds > 0 && o.seeds <= 100000;
        } else if (a == "--first-seed") {
            ok = Whole(v, o.firstSeed);
        } else if (a == "--jobs") {
            ok = Whole(v, o.jobs) && o.jobs > 0 && o.jobs <= 256;
        } else if (a == "--out" || a == "--content") {
            (a == "--out" ? o.out : o.content) = v;
            ok = !v.empty();
        } else {
            return platform::Failure("unknown option " + a);
        }
        if (!ok) {
            return platform::Failure(a + " " + v + ": not a valid value");
        }
    }
    return o;
}

}  // namespace balance
