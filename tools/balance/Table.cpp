/*
 * Collects plays in cells keyed by level and skill index, and writes them as a summary and as a
 * list of single plays. Add only files a play away; the rates, means and spreads are worked out
 * from the cells when WriteCsv runs. The map's key order gives both files their row order,
 * whatever order the plays arrived in.
 */
#include "tools/balance/Table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace balance {
namespace {

// The figures of a play that get a mean and a spread, by column name.
struct Figure {
    const char* name;
    int PlayResult::*field;
};
// The header and the rows of WriteCsv both loop over this array, so a new entry adds its mean and
// spread columns in both places at once.
constexpr Figure kFigures[] = {
    {"score", &PlayResult::score},
    {"stars", &PlayResult::stars},
    {"punches_left", &PlayResult::punchesLeft},
    {"seconds_left", &PlayResult::secondsLeft},
    {"combo_hits", &PlayResult::comboHits},
    {"best_combo", &PlayResult::bestCombo},
    {"golden_gloves", &PlayResult::goldenGloves},
    {"dynamites", &PlayResult::dynamites},
    {"dynamites_set_off", &PlayResult::dynamitesSetOff},
    {"good_pickups", &PlayResult::goodPickups},
    {"bad_pickups", &PlayResult::badPickups},
};

// Fixed at four decimals: a win rate of 2 in 3 is written 0.6667.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

}  // namespace

void Table::Add(const PlayResult& r) {
    // Skills are compared as text, so "1" and "1.0" are two rows.
    auto at = std::find(skills_.begin(), skills_.end(), r.skill);
    // With skills 0.2 and 0.4, a first play at 0.3 gets index 2 and is written after them. Indexes
    // already used as keys stay valid because skills are only appended.
    if (at == skills_.end()) at = skills_.insert(skills_.end(), r.skill);
    cells_[{r.level, static_cast<std::size_t>(at - skills_.begin())}].push_back(r);
}

std::size_t Table::plays() const {
    std::size_t n = 0;
    for (const auto& [key, plays] : cells_) n += plays.size();
    return n;
}

std::size_t Table::unfinished() const {
    std::size_t n = 0;
    for (const auto& [key, plays] : cells_)
        n += static_cast<std::size_t>(std::count_if(plays.begin(), plays.end(), [](const PlayResult& p) { return !p.ended; }));
    return n;
}

void Table::WriteCsv(std::ostream& out, const std::map<int, LevelFacts>& facts,
                     const std::map<std::string, std::pair<float, float>>& bot) const {
    out << "level,skill,bot_reaction_s,bot_miss_rate,plays,unfinished,win_rate,three_star_rate";
    for (const Figure& f : kFigures) out << ',' << f.name << "_mean," << f.name << "_sd";
    out << ",countdown,punches,target1,target2,target3\n";
    for (const auto& cell : cells_) {
        const auto& key = cell.first;
        const std::vector<PlayResult>& plays = cell.second;  // a plain reference: lambdas below capture it
        // Never 0, because a cell comes into being only when Add puts a play in it.
        const double n = static_cast<double>(plays.size());
        const auto share = [&](auto pred) { return static_cast<double>(std::count_if(plays.begin(), plays.end(), pred)) / n; };
        const std::string& skill = skills_[key.second];
        // A skill with no entry in the map gets 0 for both reaction and miss rate.
        const auto b = bot.count(skill) ? bot.at(skill) : std::pair<float, float>{};
        out << key.first << ',' << skill << ',' << Number(b.first) << ',' << Number(b.second) << ',' << plays.size() << ','
            << std::count_if(plays.begin(), plays.end(), [](const PlayResult& p) { return !p.ended; }) << ','
            << Number(share([](const PlayResult& p) { return p.won; })) << ','
            << Number(share([](const PlayResult& p) { return p.stars >= 3; }));
        // Plays that did not finish are counted too, with 0 for the figures that come from the end
        // event, and so pull those means down.
        for (const Figure& f : kFigures) {
            double sum = 0, squares = 0;
            for (const PlayResult& p : plays) sum += p.*f.field;
            const double mean = sum / n;
            // The squares are divided by the number of plays, not by one less. Scores 10, 20 and
            // 30 have mean 20 and squares 100 + 0 + 100, so the spread is the root of 200 / 3,
            // about 8.1650; a single play gives 0.
            for (const PlayResult& p : plays) squares += (p.*f.field - mean) * (p.*f.field - mean);
            out << ',' << Number(mean) << ',' << Number(std::sqrt(squares / n));  // the spread of these plays
        }
        // A level without facts still gets its row, with zeros in the last five columns.
        const auto it = facts.find(key.first);
        const LevelFacts l = it == facts.end() ? LevelFacts{} : it->second;
        out << ',' << l.countdown << ',' << l.punches << ',' << l.targets[0] << ',' << l.targets[1] << ',' << l.targets[2] << '\n';
    }
}

void Table::WritePlaysCsv(std::ostream& out) const {
    // These names are written by hand and must keep the order of the fields in the row loop below.
    out << "level,skill,seed,ended,won,score,stars,punches_left,seconds_left,combo_hits,best_combo,golden_gloves,dynamites,"
           "dynamites_set_off,good_pickups,bad_pickups,frames\n";
    for (const auto& [key, cell] : cells_) {
        // Sorted in a copy, since the method is const and the cell holds the plays in the order
        // they were added, which depends on which process ended first.
        std::vector<PlayResult> plays = cell;
        std::sort(plays.begin(), plays.end(), [](const PlayResult& a, const PlayResult& b) { return a.seed < b.seed; });
        for (const PlayResult& p : plays)
            out << p.level << ',' << p.skill << ',' << p.seed << ',' << p.ended << ',' << p.won << ',' << p.score << ','
                << p.stars << ',' << p.punchesLeft << ',' << p.secondsLeft << ',' << p.comboHits << ',' << p.bestCombo << ','
                << p.goldenGloves << ',' << p.dynamites << ',' << p.dynamitesSetOff << ',' << p.goodPickups << ','
                << p.badPickups << ',' << p.frames << '\n';
    }
}

}  // namespace balance
