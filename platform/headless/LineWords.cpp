/*
 * Splits a line by moving one position, at_, forward over a view of the text, without copying.
 * Next and Rest share that position, so each call continues where the last one stopped. The number
 * readers are separate from it: they take a word already split off and write their result only on
 * success, so a caller's default survives a bad number.
 */
#include "platform/headless/LineWords.h"

#include <charconv>
#include <cmath>

namespace platform {
namespace {
// '\r' counts as a blank, so lines ending in "\r\n" leave no stray character on their last word.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

void LineWords::SkipBlanks() {
    while (at_ < text_.size() && Blank(text_[at_])) ++at_;
}

bool LineWords::Next(std::string_view& word) {
    SkipBlanks();
    if (at_ == text_.size()) return false;
    std::size_t start = at_;
    while (at_ < text_.size() && !Blank(text_[at_])) ++at_;
    word = text_.substr(start, at_ - start);
    return true;
}

std::string_view LineWords::Rest() {
    SkipBlanks();
    std::size_t end = text_.size();
    while (end > at_ && Blank(text_[end - 1])) --end;
    std::string_view rest = text_.substr(at_, end - at_);
    // Consumes the line, so a later Next returns false.
    at_ = text_.size();
    return rest;
}

bool LineWords::AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
}

bool LineWords::Whole(std::string_view word, uint64_t min, uint64_t max, uint64_t& out) {
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    // The end check refuses trailing characters, as in "12x"; from_chars alone would accept the
    // 12.
    if (ec != std::errc() || end != word.data() + word.size() || n < min || n > max) return false;
    out = n;
    return true;
}

bool LineWords::Finite(std::string_view word, float& out) {
    float f = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), f);
    // from_chars reads "inf" and "nan" as valid floats, so isfinite has to refuse them.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(f)) return false;
    out = f;
    return true;
}

bool LineWords::Finger(std::string_view word, long& out) {
    long n = 0;
    // Negative ids are accepted; one too large for a long is an error.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (ec != std::errc() || end != word.data() + word.size()) return false;
    out = n;
    return true;
}

}  // namespace platform
