// LineReader: lines of outside input (an input script, control commands) read with a length limit, and the
// short, escaped quote of a line that error messages show.
#pragma once
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace platform {

// The longest line a script or a control command may have, its newline left out.
inline constexpr std::size_t kMaxLineBytes = 4096;

enum class LineRead { Line, End, TooLong, Error };

// Reads one line (without its newline) into `line`, keeping at most kMaxLineBytes of it: a longer one gives
// TooLong with its first kMaxLineBytes bytes and leaves the stream inside it. End when nothing is left,
// Error when the stream fails; a last line without a newline is a line.
LineRead ReadLine(std::istream& in, std::string& line);

// The start of the text in double quotes, with quotes, backslashes and every byte that is not printable ASCII
// escaped (\n, \t, \xNN), cut after about 60 characters of the quote, with "..." after it when cut.
std::string QuoteForMessage(std::string_view text);

}  // namespace platform
