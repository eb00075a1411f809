/*
 * Reads little-endian integers, single bytes and length-prefixed strings from a byte buffer,
 * moving one shared position forward. Lengths are checked against the bytes left before anything
 * is read, and a failure throws a FormatError that carries the offset.
 */
#include "progression/NrbfCursor.h"

#include <cstdio>

#include "progression/NrbfRecords.h"

namespace nrbf {
namespace {
std::string Hex(std::size_t offset) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%zX", offset);
    return buf;
}
}  // namespace

FormatError::FormatError(std::size_t offset, const std::string& message)
    : std::runtime_error("offset " + Hex(offset) + ": " + message), offset_(offset) {}

void Cursor::Fail(std::size_t at, const std::string& message) const { throw FormatError(at, message); }

// Compares with the bytes left instead of adding count to the position, a sum that could wrap
// around for a huge count.
void Cursor::Need(std::size_t count, std::string_view what) const {
    if (count > remaining())
        Fail(pos_, std::string(what) + " needs " + std::to_string(count) + " bytes, the stream ends after " +
                       std::to_string(remaining()));
}

uint8_t Cursor::Byte(std::string_view what) {
    Need(1, what);
    return bytes_[pos_++];
}

int32_t Cursor::Int32(std::string_view what) {
    Need(4, what);
    // Each byte is widened to unsigned before shifting, since shifting a promoted int by 24 could
    // reach the sign bit. 2C 01 00 00 gives 300, and FF FF FF FF gives -1.
    uint32_t v = static_cast<uint32_t>(bytes_[pos_]) | static_cast<uint32_t>(bytes_[pos_ + 1]) << 8 |
                 static_cast<uint32_t>(bytes_[pos_ + 2]) << 16 | static_cast<uint32_t>(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return static_cast<int32_t>(v);
}

// The length comes in groups of 7 bits, lowest first, and a set high bit means another follows: AC
// 02 is 44 + (2 << 7) = 300. The result is a view into the buffer, not a copy, so it must not
// outlive those bytes. Errors name the offset of the length prefix.
std::string_view Cursor::String(std::string_view what) {
    const std::size_t start = pos_;
    uint32_t length = 0;
    for (int group = 0; group < kMaxLengthGroups; ++group) {
        uint8_t b = Byte(what);
        // The fifth group holds the top 3 bits of a 31-bit length and ends the length for sure.
        if (group == kMaxLengthGroups - 1 && (b & 0xF8) != 0)
            Fail(start, std::string(what) + ": string length exceeds 2^31 - 1");
        length |= static_cast<uint32_t>(b & 0x7F) << (7 * group);
        if ((b & 0x80) == 0) break;
    }
    if (length > remaining())
        Fail(start, std::string(what) + ": string of " + std::to_string(length) + " bytes, the stream ends after " +
                        std::to_string(remaining()));
    std::string_view text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return text;
}

// Makes file text fit for an error message: quotes, backslashes and bytes outside printable ASCII
// become hex escapes, so a quote shows as \x22. The limit of 40 counts input bytes, not output
// characters.
std::string Quote(std::string_view text) {
    constexpr std::size_t kMaxShown = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    if (text.size() > kMaxShown) out += "...";
    out += '"';
    return out;
}

}  // namespace nrbf
