// Options: the command line of thwackery_balance.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace balance {

struct Options {
    std::vector<int> levels;                                          // empty: every level of the game
    std::vector<std::string> skills{"0.2", "0.4", "0.6", "0.8", "1.0"};  // as written, for --bot
    int seeds = 50;
    uint64_t firstSeed = 1;
    int jobs = 0;  // 0: one a core
    std::string out = "balance";
    std::string content;
    bool progress = true;

    // Parses argv; a failure with the message on a bad command line, or with no message for --help.
    static platform::Result<Options> Parse(int argc, char** argv);
    static const char* Usage();
};

// "1-5,9,12-13" -> 1 2 3 4 5 9 12 13; nothing when a part is not a number or a rising range.
std::optional<std::vector<int>> ParseLevelList(const std::string& text);

}  // namespace balance
