// AtlasFuzz: libFuzzer target for the atlas manifest (content/atlas/atlas.json). Each input is written as
// the manifest of a scratch atlas folder holding two small pages, page0.png and page1.png. Besides the
// sanitizers' findings, it aborts when a load fails without saying why, or when an accepted sprite's
// rectangle does not lie inside its page.
#include <stb_image_write.h>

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
namespace fs = std::filesystem;

const fs::path& AtlasDir() {
    static const fuzzing::ScratchDir dir("thwackery-atlas-fuzz");
    static const bool pages = [] {
        const std::vector<uint8_t> pixels(64 * 32 * 4, 0x80);
        return stbi_write_png((dir.path() / "page0.png").c_str(), 64, 32, 4, pixels.data(), 64 * 4) &&
               stbi_write_png((dir.path() / "page1.png").c_str(), 32, 64, 4, pixels.data(), 32 * 4);
    }();
    if (!pages) std::abort();
    return dir.path();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = AtlasDir();
    {
        std::ofstream out(dir / "atlas.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::Atlas atlas;
    if (const platform::Status loaded = atlas.Load(dir); !loaded) {
        if (loaded.error().empty() || !atlas.pages().empty() || !atlas.ids().empty()) std::abort();
        return 0;
    }
    for (const std::string& id : atlas.ids()) {
        platform::Sprite s = atlas.Find(id);
        if (!s || s->page < 0 || s->page >= static_cast<int>(atlas.pages().size())) std::abort();
        const platform::AtlasPage& page = atlas.pages()[static_cast<std::size_t>(s->page)];
        if (s->x < 0 || s->y < 0 || s->w <= 0 || s->h <= 0 || s->w > page.width - s->x || s->h > page.height - s->y)
            std::abort();
    }
    return 0;
}
