// Reading a page's gzipped ASTC set: the header must match the page, and the blocks must fill it exactly.
#include "platform/render/AstcFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/ResultText.h"

namespace platform {
namespace {
using testsupport::FailureOf;
using testsupport::Succeeded;

// An astcenc header for blocks of bx x by x 1 over w x h x 1 texels.
std::vector<uint8_t> Header(int bx, int by, int w, int h) {
    // Four magic bytes, then the block's size in x, y and z.
    std::vector<uint8_t> header = {0x13, 0xAB, 0xA1, 0x5C, static_cast<uint8_t>(bx), static_cast<uint8_t>(by), 1};
    // Each image size takes three bytes, lowest first: 13 becomes 0D 00 00. With the seven bytes
    // above that makes a header of 16 bytes.
    for (int size : {w, h, 1})
        for (int shift : {0, 8, 16}) header.push_back(static_cast<uint8_t>(size >> shift));
    return header;
}

// Returns void because the ASSERT macros need it. A failed one leaves this helper but not the test
// that called it.
void WriteGzip(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    gzFile out = gzopen(file.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // gzwrite returns the count of uncompressed bytes it took, so the result is compared with the
    // input's size and not the file's.
    ASSERT_EQ(gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
    gzclose(out);
}

// Just the extension changes, so a suffix such as "-rgba" stays part of the name.
TEST(AstcFileTest, NamesTheSetBesideItsPage) {
    EXPECT_EQ(AstcFileOf("atlas/atlas3.png"), std::filesystem::path("atlas/atlas3.astc.gz"));
    EXPECT_EQ(AstcFileOf("atlas/atlas1-rgba.png"), std::filesystem::path("atlas/atlas1-rgba.astc.gz"));
}

TEST(AstcFileTest, ReadsOnlyAFileThatFitsThePage) {
    // A 13 x 7 page takes 3 x 2 blocks of 6 x 6, or 2 x 1 of 8 x 8.
    constexpr int kW = 13, kH = 7;
    // A block takes 16 bytes whatever its side, and partly covered blocks count in full. 13 / 6
    // rounds up to 3 and 7 / 6 to 2, giving 96 bytes; with side 8 it is 2 and 1, giving 32.
    constexpr std::size_t k6 = 3 * 2 * 16, k8 = 2 * 1 * 16;
    struct Case {
        const char* name;
        std::vector<uint8_t> header;
        std::size_t blockBytes;
        const char* error;  // nullptr: the read succeeds
        int side;           // the block side read back
    };
    // Each failing row breaks one thing and is matched on a piece of its message. The block count
    // follows from the header's block side, so the 96 bytes that fit 6x6 blocks are too many for
    // 8x8.
    const Case cases[] = {
        {"fits", Header(6, 6, kW, kH), k6, nullptr, 6},
        {"fits in 8x8 blocks", Header(8, 8, kW, kH), k8, nullptr, 8},
        {"short header", {0x13, 0xAB, 0xA1}, 0, "shorter than its header", 0},
        {"wrong magic", [] { auto h = Header(6, 6, kW, kH); h[0] = 0x14; return h; }(), k6, "magic", 0},
        {"4x4 blocks", Header(4, 4, kW, kH), k6, "expected 6x6x1 or 8x8x1", 0},
        {"8x6 blocks", Header(8, 6, kW, kH), k6, "expected 6x6x1 or 8x8x1", 0},
        {"other width", Header(6, 6, kW + 6, kH), k6, "the atlas page is 13x7", 0},
        {"other height", Header(6, 6, kW, kH - 1), k6, "the atlas page is 13x7", 0},
        {"a block short", Header(6, 6, kW, kH), k6 - 16, "80 bytes of blocks, expected 96", 0},
        {"a byte long", Header(6, 6, kW, kH), k6 + 1, "more bytes of blocks", 0},
        {"8x8 with 6x6's bytes", Header(8, 8, kW, kH), k6, "more bytes of blocks, expected 32", 0},
        {"8x8 a block short", Header(8, 8, kW, kH), k8 - 16, "16 bytes of blocks, expected 32", 0},
    };
    testsupport::TempFolder folder("astc-file");
    for (const Case& c : cases) {
        // The file has the same name in each row, so the folder is emptied to keep one row's file
        // out of the next.
        folder.Clear();
        std::vector<uint8_t> bytes = c.header;
        // The cast wraps at 256. As 7 is odd, no value repeats within 256 bytes, so blocks that
        // were shifted or read from the wrong place would not compare equal.
        for (std::size_t i = 0; i < c.blockBytes; ++i) bytes.push_back(static_cast<uint8_t>(i * 7));
        const auto file = folder / "atlas0.astc.gz";
        WriteGzip(file, bytes);
        std::vector<uint8_t> blocks;
        int side = 0;
        const Status read = ReadAstcPage(file, kW, kH, blocks, &side);
        if (!c.error) {
            EXPECT_TRUE(Succeeded(read)) << c.name;
            EXPECT_EQ(side, c.side) << c.name;
            ASSERT_EQ(blocks.size(), c.blockBytes) << c.name;
            // The caller gets the blocks alone, so the comparison skips the 16 header bytes.
            EXPECT_TRUE(std::equal(blocks.begin(), blocks.end(), bytes.begin() + 16)) << c.name;
            continue;
        }
        const std::string error = FailureOf(read);
        // A failed read hands over no partial data, even in the rows where part of the blocks was
        // there to read.
        EXPECT_TRUE(blocks.empty()) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << c.name << ": " << error;
    }
}

TEST(AstcFileTest, APageWithoutASetIsNoError) {
    testsupport::TempFolder folder("astc-file");
    // Starts filled, so that finding it empty afterwards proves the read cleared it. The side
    // argument is left out here, as it is optional.
    std::vector<uint8_t> blocks{1, 2, 3};
    EXPECT_TRUE(Succeeded(ReadAstcPage(folder / "atlas0.astc.gz", 6, 6, blocks)));
    EXPECT_TRUE(blocks.empty()) << "no set: success with nothing read";
}

}  // namespace
}  // namespace platform
