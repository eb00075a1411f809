// FrameCapture: records what the renderer gave GL in the timed frames (THWACKERY_MEASURE_FRAMES) into the file
// named by THWACKERY_CAPTURE_FILE, for bench/bare_loop to replay: the same vertices, batches, pages and state.
// Built in only with -DTHWACKERY_BENCH_HOOKS=ON (the benchmark build); elsewhere it is always off.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/GlRenderer.h"

namespace platform {

class Atlas;
class Font;

// The file, all numbers little-endian as this machine writes them:
//   "THWCAP1\n"; int32 drawableW, drawableH, areaX, areaY, areaW, areaH; float screenW, screenH, edge;
//   uint32 vertexSize;
//   uint32 atlas pages; each: uint32 path length, path bytes (the page's file), int32 width, height;
//   uint32 font pages; each: int32 width, height, width * height alpha bytes (row 0 = top);
//   uint32 frames; each: float clear[4]; uint32 vertex bytes, the bytes; uint32 batches; each: int32 atlasPage,
//   fontPage, uint32 firstQuad, quadCount.
class FrameCapture {
public:
    FrameCapture();  // reads the environment (benchmark builds only)
    bool on() const { return !file_.empty(); }
    // Copies the frame the renderer just drew.
    void Record(const GlRenderer& renderer, const Atlas& atlas, const Font& font);
    // Writes what was recorded; says on stderr what failed.
    void Write() const;

private:
    std::string file_;
    std::vector<uint8_t> header_, frames_;
    uint32_t frameCount_ = 0;
};

}  // namespace platform
