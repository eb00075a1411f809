/*
 * Reads lines of bounded length and quotes them for messages. ReadLine takes bytes straight from
 * the stream buffer, so it sets eofbit and badbit itself; the next call sees them and returns End
 * or Error without reading.
 */
#include "platform/headless/LineReader.h"

namespace platform {

LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    if (!buf || !in.good()) return in.bad() ? LineRead::Error : LineRead::End;
    for (;;) {
        int c;
        try {
            c = buf->sbumpc();
        } catch (...) {
            in.setstate(std::ios::badbit);
            return LineRead::Error;
        }
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') return LineRead::Line;
        // Tested before appending, so 4096 bytes and then a newline still make a Line; byte 4097
        // gives TooLong and is already consumed.
        if (line.size() == kMaxLineBytes) return LineRead::TooLong;
        line += static_cast<char>(c);
    }
}

std::string QuoteForMessage(std::string_view text) {
    constexpr std::size_t kShown = 60;
    static const char* hex = "0123456789abcdef";
    std::string quoted = "\"";
    std::size_t i = 0;
    // The limit is tested between bytes, so an escape begun at 60 characters, such as \x1f, still
    // ends whole at 64.
    for (; i < text.size() && quoted.size() <= kShown; ++i) {
        // Unsigned, because a negative char would give a negative index into hex; byte 0xE9
        // becomes \xe9.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c < 0x20 || c > 0x7e) {
            quoted += "\\x";
            quoted += hex[c >> 4];
            quoted += hex[c & 15];
        } else {
            quoted += static_cast<char>(c);
        }
    }
    quoted += '"';
    if (i < text.size()) quoted += "...";
    return quoted;
}

}  // namespace platform
