// Bytes a page takes in each texel format, block formats rounding partial edge blocks up.
#include "platform/gl/TextureBytes.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TextureBytesTest, CountsWholeBlocksAtTheEdges) {
    struct Case {
        PageTexels texels;
        int width, height;
        std::size_t bytes;
    };
    const Case cases[] = {
        {PageTexels::Rgba8, 3, 5, 3 * 5 * 4},
        {PageTexels::Rgb565, 3, 5, 3 * 5 * 2},
        {PageTexels::Etc2Rgb, 4, 4, 8},         // one block exactly
        {PageTexels::Etc2Rgb, 5, 4, 2 * 8},     // a column of texels past the first block
        {PageTexels::Etc2Rgba, 1, 9, 3 * 16},   // 1 x 3 blocks
        {PageTexels::Astc6x6, 6, 6, 16},
        {PageTexels::Astc6x6, 7, 13, 2 * 3 * 16},
        {PageTexels::Astc6x6, 1924, 1084, 321 * 181 * 16},  // a full-screen picture's page
        {PageTexels::Astc8x8, 8, 8, 16},
        {PageTexels::Astc8x8, 9, 16, 2 * 2 * 16},
        {PageTexels::Astc8x8, 1924, 1084, 241 * 136 * 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageBytes(c.texels, c.width, c.height), c.bytes)
            << static_cast<int>(c.texels) << " " << c.width << "x" << c.height;
}

}  // namespace
}  // namespace platform
