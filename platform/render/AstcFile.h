// AstcFile: reads an atlas page's ASTC blocks from the gzipped .astc file the content build writes beside its PNG.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

// The file that holds a page's ASTC set: atlasN.png's is atlasN.astc.gz (astcenc's file, gzipped: mostly
// empty blocks between the sprites, it deflates about eightfold). Pages with transparency are in 6 x 6 blocks,
// the opaque full-screen pictures in 8 x 8 (under half the bytes, about as close to the picture as RGB 5:6:5).
std::filesystem::path AstcFileOf(const std::filesystem::path& page);

// Reads `file`, which must hold width x height texels of 6 x 6 x 1 or 8 x 8 x 1 blocks (16 bytes each, astcenc's
// 16-byte header first), into `blocks`, and the block's side into `blockSide`. Success with `blocks` empty when
// there is no such file or the build reads no ASTC set (the browser's); a failure saying what failed and where
// when the file is not that (blocks empty).
Status ReadAstcPage(const std::filesystem::path& file, int width, int height, std::vector<uint8_t>& blocks,
                    int* blockSide = nullptr);

}  // namespace platform
