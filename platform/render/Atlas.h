// Atlas: the packed sprite atlas at run time: the atlas.json manifest, its pages and the sprites by id.
#pragma once
#include "platform/core/Result.h"
#include "platform/render/Sprite.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One atlas page as the manifest names it. Its pixels stay in the file until a renderer decodes them.
struct AtlasPage {
    std::filesystem::path file;
    int width = 0, height = 0;
};

// Decoded page pixels: RGBA, premultiplied by alpha at build time, 4 bytes a texel, rows from the top.
struct AtlasPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class Atlas {
public:
    // Reads atlasDir/atlas.json: the pages' files and sizes and the sprites. Decodes no pixels (headless runs
    // need only the sprites' rectangles). A failure leaves the atlas empty and says which file and which
    // JSON path went wrong. A successful load replaces whatever the atlas held, so sprites found before it
    // are no longer valid.
    Status Load(const std::filesystem::path& atlasDir);

    // Adds or replaces one sprite, with no page behind it (tests and in-memory scenes). The sprite found for
    // an id stays at the same address when that id is added again.
    void Add(SpriteInfo sprite);

    // The sprite with this id, or nullptr. The pointer lives as long as the atlas and its next Load.
    Sprite Find(std::string_view id) const;

    const std::vector<AtlasPage>& pages() const { return pages_; }
    // Decodes one page's pixels (safe to call from several threads at once). A failure saying what failed when
    // the file cannot be decoded or does not have the manifest's size.
    Result<AtlasPixels> DecodePage(std::size_t page) const;
    // One band of a page being decoded: rows [firstRow, firstRow + rows), RGBA as AtlasPixels holds them, valid
    // only during the call.
    struct PageBand {
        int firstRow = 0, rows = 0;
        const uint8_t* rgba = nullptr;
        bool opaque = false;  // the file has no transparency: every alpha is 255
    };
    // Decodes one page band by band, top down, in bands of `bandRows` rows (the last one may be shorter). Only one
    // band is held at a time where the decoder reads row by row (libpng, the desktop), so a page's pixels never
    // exist whole outside the GPU; the browser build decodes the page whole and hands it over in bands. Fails
    // as DecodePage; `band` may have run for the rows before a failure.
    using Band = std::function<void(const PageBand& band)>;
    Status DecodePageBands(std::size_t page, int bandRows, const Band& band) const;
    // Every sprite id, sorted.
    std::vector<std::string> ids() const;

private:
    std::vector<AtlasPage> pages_;
    std::map<std::string, SpriteInfo, std::less<>> sprites_;
};

}  // namespace platform
