// GreyPng: writes an 8-bit greyscale PNG with zlib at its strongest setting, the whole image under whichever of
// PNG's five row filters gives the smallest file. A distance-field page holds smooth ramps that the Up filter turns
// into runs of small differences; zlib's own Huffman codes then store it in about two thirds of what
// stb_image_write's fixed codes take. Header-only so the tests can use it.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace fontbake {

namespace detail {

inline void PutBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift & 0xFF));
}

inline void PutChunk(std::string& out, const char type[4], const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian(out, static_cast<uint32_t>(
                          crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

inline uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// The image's rows, each led by its filter type byte and filtered by it.
inline std::vector<uint8_t> Filtered(const uint8_t* pixels, int width, int height, int filter) {
    const auto w = static_cast<std::size_t>(width);
    std::vector<uint8_t> out;
    out.reserve((w + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<std::size_t>(y) * w;
        const uint8_t* up = y > 0 ? row - w : nullptr;
        out.push_back(static_cast<uint8_t>(filter));
        for (std::size_t x = 0; x < w; ++x) {
            const int a = x > 0 ? row[x - 1] : 0, b = up ? up[x] : 0, c = up && x > 0 ? up[x - 1] : 0;
            const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
            out.push_back(static_cast<uint8_t>(row[x] - predicted));
        }
    }
    return out;
}

inline bool Deflate(const std::vector<uint8_t>& in, std::string& out) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out.resize(deflateBound(&z, static_cast<uLong>(in.size())));
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return result == Z_STREAM_END;
}

}  // namespace detail

// The PNG of a width x height image of one byte a pixel, row 0 on top; false when it is empty or deflate fails.
inline bool EncodeGreyPng(const uint8_t* pixels, int width, int height, std::string& png) {
    if (width <= 0 || height <= 0) return false;
    std::string best;
    for (int filter = 0; filter <= 4; ++filter) {
        std::string deflated;
        if (!detail::Deflate(detail::Filtered(pixels, width, height, filter), deflated)) return false;
        if (best.empty() || deflated.size() < best.size()) best = std::move(deflated);
    }
    std::string header;
    detail::PutBigEndian(header, static_cast<uint32_t>(width));
    detail::PutBigEndian(header, static_cast<uint32_t>(height));
    header += std::string{8, 0, 0, 0, 0};  // 8 bits, greyscale, deflate, adaptive filtering, no interlace
    png.assign("\x89PNG\r\n\x1a\n", 8);
    detail::PutChunk(png, "IHDR", header);
    detail::PutChunk(png, "IDAT", best);
    detail::PutChunk(png, "IEND", "");
    return true;
}

}  // namespace fontbake
