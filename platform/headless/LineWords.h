// LineWords: the words of one script line or control command, read in turn, with strict number readers
// (the whole word, in range, finite) so that a bad number is an error instead of a wrap or a hang.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class LineWords {
public:
    explicit LineWords(std::string_view text) : text_(text) {}

    // The next blank-separated word; false at the end of the line.
    bool Next(std::string_view& word);
    // The rest of the line without its leading and trailing blanks (a path may hold blanks).
    std::string_view Rest();
    bool AtEnd();

    // A whole number from min to max.
    static bool Whole(std::string_view word, uint64_t min, uint64_t max, uint64_t& out);
    // A finite decimal number.
    static bool Finite(std::string_view word, float& out);
    // A finger id: a whole number that fits a long.
    static bool Finger(std::string_view word, long& out);

private:
    void SkipBlanks();
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace platform
