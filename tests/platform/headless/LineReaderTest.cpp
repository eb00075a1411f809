// The bounded line reader and the quote error messages show of a line.
#include "platform/headless/LineReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
using platform::kMaxLineBytes;
using platform::LineRead;

// The limit itself is still a line. One byte more gives TooLong, whether or not a newline ever
// follows, so endless input cannot grow the string past the limit.
TEST(LineReaderTest, LinesUpToTheLimitAreReadAndALongerOneStopsAtIt) {
    const std::string atLimit(kMaxLineBytes, 'a'), over(kMaxLineBytes + 1, 'b');
    const struct {
        const char* name;
        std::string text;
        std::vector<LineRead> reads;
        // End leaves the string empty, hence 0, while TooLong leaves the first kMaxLineBytes bytes
        // in it.
        std::size_t lastSize;  // of the line the last read gave
    } cases[] = {
        {"a line at the limit", atLimit + "\nnext", {LineRead::Line, LineRead::Line, LineRead::End}, 0},
        {"a last line at the limit without a newline", atLimit, {LineRead::Line, LineRead::End}, 0},
        {"a line one byte over", over + "\n", {LineRead::TooLong}, kMaxLineBytes},
        {"NUL bytes without a newline", std::string(3 * kMaxLineBytes, '\0'), {LineRead::TooLong}, kMaxLineBytes},
        {"an empty line and an empty input", "\n", {LineRead::Line, LineRead::End}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        // One string serves all reads of a case, so text left over from an earlier line would show
        // up in the final size.
        std::string line;
        for (LineRead expected : c.reads) EXPECT_EQ(platform::ReadLine(in, line), expected);
        EXPECT_EQ(line.size(), c.lastSize);
    }
}

// The quote is cut at 60 characters counted after escaping. A NUL becomes the four characters
// \x00, so 15 of them fill it (15 * 4 = 60). The dots stand outside the closing quote and mark the
// cut.
TEST(LineReaderTest, AQuoteIsShortAndEscaped) {
    const struct {
        // The text is a std::string and not a char pointer, since a NUL inside it would end a C
        // string early.
        std::string text, quoted;
    } cases[] = {
        {"10 poke", "\"10 poke\""},
        {std::string("a\0\"\\\t\n\xff", 7), "\"a\\x00\\\"\\\\\\t\\n\\xff\""},
        {std::string(100, 'x'), "\"" + std::string(60, 'x') + "\"..."},
        {std::string(100, '\0'), "\"" + [] {
             std::string s;
             for (int i = 0; i < 15; ++i) s += "\\x00";
             return s;
         }() + "\"..."},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::QuoteForMessage(c.text), c.quoted);
}

}  // namespace
