// Atlas: the packed sprite atlas at run time: the atlas.json manifest, its decoded pages and the sprites by id.
#pragma once
#include "platform/render/Sprite.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One decoded atlas page: RGBA, 4 bytes a pixel, rows from the top.
struct AtlasPage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class Atlas {
public:
    // Reads atlasDir/atlas.json and decodes every page it names. On failure returns false, leaves the atlas
    // empty and, if `error` is given, says which file and which JSON path went wrong. A successful load
    // replaces whatever the atlas held, so sprites found before it are no longer valid.
    bool Load(const std::filesystem::path& atlasDir, std::string* error);

    // Adds or replaces one sprite, with no page behind it (tests and in-memory scenes). The sprite found for
    // an id stays at the same address when that id is added again.
    void Add(SpriteInfo sprite);

    // The sprite with this id, or nullptr. The pointer lives as long as the atlas and its next Load.
    Sprite Find(std::string_view id) const;

    const std::vector<AtlasPage>& pages() const { return pages_; }
    // Every sprite id, sorted.
    std::vector<std::string> ids() const;

private:
    std::vector<AtlasPage> pages_;
    std::map<std::string, SpriteInfo, std::less<>> sprites_;
};

}  // namespace platform
