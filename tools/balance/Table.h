// Table: the sweep's plays gathered into one row per level and skill (win rate, and the mean and spread of
// every figure a play reports), beside the level's budgets and star targets, written as CSV.
#pragma once
#include <array>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/balance/PlayResult.h"

namespace balance {

// What the report shows beside a level's rows, read from the game's level settings.
struct LevelFacts {
    int countdown = 0, punches = 0;
    std::array<int, 3> targets{};  // one-, two- and three-star scores
};

class Table {
public:
    // The skills in the order their rows are written; a play at another skill adds it after them.
    explicit Table(std::vector<std::string> skills) : skills_(std::move(skills)) {}
    void Add(const PlayResult& r);
    // One header line, then one row per level and skill, levels ascending and skills in the table's order.
    // `bot` gives each skill's reaction time (seconds) and miss rate, as the bot has them.
    void WriteCsv(std::ostream& out, const std::map<int, LevelFacts>& facts,
                  const std::map<std::string, std::pair<float, float>>& bot) const;
    // Every play, one a row, in level, skill, seed order.
    void WritePlaysCsv(std::ostream& out) const;
    std::size_t plays() const;
    std::size_t unfinished() const;

private:
    std::vector<std::string> skills_;
    std::map<std::pair<int, std::size_t>, std::vector<PlayResult>> cells_;  // (level, skill index) -> plays
};

}  // namespace balance
