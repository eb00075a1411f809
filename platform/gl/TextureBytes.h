// TextureBytes: the bytes a GPU holds for one atlas page in each of the texel formats the renderer can upload it
// as. GL-free, so the resident-bytes figure can be counted headless.
#pragma once
#include <cstddef>

namespace platform {

enum class PageTexels {
    Rgba8,     // 4 bytes a texel: pages with transparency, the fallback set
    Rgb565,    // 2 bytes a texel: opaque pages, the fallback set
    Etc2Rgb,   // 8 bytes a 4 x 4 block: opaque pages, GL ES 3 / WebGL 2
    Etc2Rgba,  // 16 bytes a 4 x 4 block (ETC2 colour and EAC alpha): pages with transparency
    Astc6x6,   // 16 bytes a 6 x 6 block, with or without alpha
    Astc8x8,   // 16 bytes an 8 x 8 block: the opaque full-screen pages
};

constexpr int BlockSide(PageTexels texels) {
    switch (texels) {
    case PageTexels::Astc8x8: return 8;
    case PageTexels::Astc6x6: return 6;
    case PageTexels::Etc2Rgb:
    case PageTexels::Etc2Rgba: return 4;
    default: return 1;
    }
}

// Bytes of a width x height page; block formats cover partial blocks at the right and bottom edges whole.
constexpr std::size_t PageBytes(PageTexels texels, int width, int height) {
    const int side = BlockSide(texels);
    const auto blocks = static_cast<std::size_t>((width + side - 1) / side) * static_cast<std::size_t>((height + side - 1) / side);
    switch (texels) {
    case PageTexels::Rgba8: return blocks * 4;
    case PageTexels::Rgb565: return blocks * 2;
    case PageTexels::Etc2Rgb: return blocks * 8;
    case PageTexels::Etc2Rgba:
    case PageTexels::Astc6x6:
    case PageTexels::Astc8x8: return blocks * 16;
    }
    return 0;
}

}  // namespace platform
