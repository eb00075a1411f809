// PngPremultiply: premultiplies the colours of a palette PNG by their alpha in place, entry by entry, so a page
// quantised by pngquant (which works on straight alpha) is stored in the renderer's premultiplied form exactly.
// Header-only so the tests can use it.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace atlas {

namespace detail {

inline uint32_t ReadBigEndian(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
inline void WriteBigEndian(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

}  // namespace detail

// The PNG's colour type (IHDR byte 9): 3 palette, 6 RGBA, ...; throws naming `where` when it is not a PNG.
inline int PngColourType(const std::vector<uint8_t>& png, const std::string& where) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 33 || std::memcmp(png.data(), kSignature, 8) != 0 || std::memcmp(&png[12], "IHDR", 4) != 0)
        throw std::runtime_error(where + ": not a PNG file");
    return png[25];
}

// Multiplies each PLTE entry by its tRNS alpha (entries past tRNS are opaque) and rewrites the chunk's CRC.
// Throws naming `where` when the file is not a palette PNG or its chunks run past its end.
inline void PremultiplyPalette(std::vector<uint8_t>& png, const std::string& where) {
    if (PngColourType(png, where) != 3) throw std::runtime_error(where + ": not a palette PNG");
    size_t plte = 0, plteLength = 0;
    std::vector<uint8_t> alpha;
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = detail::ReadBigEndian(&png[at]);
        if (length > png.size() - at - 12) throw std::runtime_error(where + ": a chunk runs past the end of the file");
        const char* type = reinterpret_cast<const char*>(&png[at + 4]);
        if (std::memcmp(type, "PLTE", 4) == 0) {
            plte = at;
            plteLength = length;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            alpha.assign(png.begin() + static_cast<long>(at + 8), png.begin() + static_cast<long>(at + 8 + length));
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += length + 12;
    }
    if (plte == 0 || plteLength % 3 != 0) throw std::runtime_error(where + ": no valid PLTE chunk");
    uint8_t* entries = &png[plte + 8];
    for (size_t i = 0; i < plteLength / 3; ++i) {
        const unsigned a = i < alpha.size() ? alpha[i] : 255;
        for (size_t c = 0; c < 3; ++c) entries[i * 3 + c] = static_cast<uint8_t>((entries[i * 3 + c] * a + 127) / 255);
    }
    const uLong crc = crc32(0L, &png[plte + 4], static_cast<uInt>(plteLength + 4));
    detail::WriteBigEndian(&png[plte + 8 + plteLength], static_cast<uint32_t>(crc));
}

}  // namespace atlas
