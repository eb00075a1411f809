// AtlasPageFuzz: libFuzzer target for atlas page decoding (platform::Atlas::DecodePageBands and DecodePage,
// libpng row by row in the desktop build). Each input is written as the one page of a scratch atlas whose
// manifest gives the size the PNG's own header states (1x1 when it has none; inputs claiming more than
// 1024 texels a side, more than any page the atlas tool makes, are passed over). Besides the sanitizers'
// findings, it aborts when a decode fails without saying why, when its bands do not cover the page's rows
// once each in order, when a band said to be opaque holds a pixel that is not, or when the whole decode's pixels differ from the bands'.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/ScratchDir.h"
#include "platform/render/Atlas.h"

namespace {
uint32_t BigEndian(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::ScratchDir dir("thwackery-atlas-page-fuzz");
    // The IHDR chunk's width and height sit at bytes 16 to 23 of a PNG.
    uint32_t width = 1, height = 1;
    if (size >= 24) {
        width = BigEndian(data + 16);
        height = BigEndian(data + 20);
    }
    if (width == 0 || height == 0 || width > 1024 || height > 1024) return 0;
    dir.Write("page.png", data, size);
    std::ofstream(dir.path() / "atlas.json", std::ios::trunc)
        << R"({"pages": [{"file": "page.png", "width": )" << width << R"(, "height": )" << height << R"(}], "sprites": {}})";
    platform::Atlas atlas;
    if (!atlas.Load(dir.path())) std::abort();  // the manifest is always a good one

    std::vector<uint8_t> banded;
    int nextRow = 0;
    const platform::Status ok = atlas.DecodePageBands(0, 7, [&](const platform::Atlas::PageBand& band) {
        if (band.firstRow != nextRow || band.rows <= 0 || band.firstRow + band.rows > static_cast<int>(height)) std::abort();
        nextRow += band.rows;
        const std::size_t bytes = static_cast<std::size_t>(band.rows) * width * 4;
        if (band.opaque)
            for (std::size_t a = 3; a < bytes; a += 4)
                if (band.rgba[a] != 255) std::abort();
        banded.insert(banded.end(), band.rgba, band.rgba + bytes);
    });
    if (!ok) {
        if (ok.error().empty()) std::abort();
        return 0;
    }
    if (nextRow != static_cast<int>(height)) std::abort();
    const platform::Result<platform::AtlasPixels> whole = atlas.DecodePage(0);
    if (!whole || whole->width != static_cast<int>(width) ||
        whole->height != static_cast<int>(height) || whole->rgba != banded)
        std::abort();
    return 0;
}
