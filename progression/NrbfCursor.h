// NrbfCursor: bounded little-endian reads over an untrusted MS-NRBF byte stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nrbf {

// Thrown by the cursor and the reader when the stream breaks a rule; offset is where.
class FormatError : public std::runtime_error {
public:
    FormatError(std::size_t offset, const std::string& message);
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

// Reads never go past the end: every read checks what is left first, so no length from the
// stream is trusted before it is compared with the bytes that actually follow.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }

    // `what` names the field in the error message.
    uint8_t Byte(std::string_view what);
    int32_t Int32(std::string_view what);
    // A LengthPrefixedString; the view points into the stream.
    std::string_view String(std::string_view what);

    [[noreturn]] void Fail(std::size_t at, const std::string& message) const;

private:
    void Need(std::size_t count, std::string_view what) const;

    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// A short printable form of untrusted text for error messages: quoted, clipped, escaped.
std::string Quote(std::string_view text);

}  // namespace nrbf
