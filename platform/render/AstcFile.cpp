// AstcFile: the .astc header (magic, block size, 24-bit little-endian sizes) checked against the page.
#include "platform/render/AstcFile.h"

#if defined(THWACKERY_ZLIB)
#include <zlib.h>
#endif

#include <array>
#include <system_error>

namespace platform {

// Replaces only the last extension: page0.png becomes page0.astc.gz.
std::filesystem::path AstcFileOf(const std::filesystem::path& page) {
    std::filesystem::path file = page;
    return file.replace_extension(".astc.gz");
}

// A missing file and a build without zlib are both reported as success with empty blocks, so a
// caller must test blocks and not just the status. blockSide may be null and is written only after
// all checks have passed.
Status ReadAstcPage(const std::filesystem::path& file, int width, int height, std::vector<uint8_t>& blocks,
                    int* blockSide) {
    blocks.clear();
#if !defined(THWACKERY_ZLIB)
    (void)file, (void)width, (void)height, (void)blockSide;
    return Status::Ok();
#else
    std::error_code ec;
    // The error_code form reports trouble without throwing, and a path that cannot be examined
    // counts as absent.
    if (!std::filesystem::is_regular_file(file, ec)) return Status::Ok();
    const auto fail = [&](const std::string& what) {
        blocks.clear();
        return Failure("ASTC page " + file.string() + ": " + what);
    };
    // Closes the file on each return below, the failures included.
    struct Closer {
        gzFile in;
        ~Closer() {
            if (in) gzclose(in);
        }
    } gz{gzopen(file.string().c_str(), "rb")};
    if (!gz.in) return fail("cannot be opened");
    std::array<uint8_t, 16> header{};
    if (gzread(gz.in, header.data(), header.size()) != static_cast<int>(header.size()))
        return fail("shorter than its header, or not gzip data");
    if (header[0] != 0x13 || header[1] != 0xAB || header[2] != 0xA1 || header[3] != 0x5C)
        return fail("not an .astc file (its first bytes are not the ASTC magic number)");
    const int side = header[4];
    if ((side != 6 && side != 8) || header[5] != side || header[6] != 1)
        return fail("blocks of " + std::to_string(header[4]) + "x" + std::to_string(header[5]) + "x" +
                    std::to_string(header[6]) + ", expected 6x6x1 or 8x8x1");
    // Joins three bytes, lowest first: 0x00, 0x04, 0x00 give 1024.
    const auto size = [&](int at) { return header[at] | header[at + 1] << 8 | header[at + 2] << 16; };
    if (size(7) != width || size(10) != height || size(13) != 1)
        return fail(std::to_string(size(7)) + "x" + std::to_string(size(10)) + "x" + std::to_string(size(13)) +
                    " texels, but the atlas page is " + std::to_string(width) + "x" + std::to_string(height));
    // Rounds up to whole blocks of 16 bytes each: 1024 x 1024 texels with side 6 need 171 x 171
    // blocks, which is 467856 bytes.
    const std::size_t expected = static_cast<std::size_t>((width + side - 1) / side) *
                                 static_cast<std::size_t>((height + side - 1) / side) * 16;
    // One byte more than the blocks, to tell a longer file from an exact one.
    blocks.resize(expected + 1);
    const int read = gzread(gz.in, blocks.data(), static_cast<unsigned>(blocks.size()));
    if (read < 0) return fail("its gzip data is damaged");
    // The read stops one byte past the expected size, so a longer file is only called "more"; its
    // true length is not known here.
    if (static_cast<std::size_t>(read) != expected)
        return fail((static_cast<std::size_t>(read) > expected ? "more" : std::to_string(read)) +
                    std::string(" bytes of blocks, expected ") + std::to_string(expected));
    // Drops the spare byte, so the caller gets exactly the block data.
    blocks.resize(expected);
    if (blockSide) *blockSide = side;
    return Status::Ok();
#endif
}

}  // namespace platform
