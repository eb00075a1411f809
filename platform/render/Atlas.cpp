// Atlas: reads atlas.json and decodes its pages with stb_image.
#include "platform/render/Atlas.h"

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <fstream>
#include <stdexcept>

namespace platform {

namespace {

using nlohmann::json;

// A manifest problem: the message already names the file and JSON path.
struct ManifestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const json& Field(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) throw ManifestError(where + ": missing field \"" + key + "\"");
    return *it;
}

int IntField(const json& object, const char* key, const std::string& where) {
    const json& value = Field(object, key, where);
    if (!value.is_number_integer()) throw ManifestError(where + "." + key + ": expected an integer, got " + value.dump());
    return value.get<int>();
}

float NumberField(const json& object, const char* key, const std::string& where) {
    const json& value = Field(object, key, where);
    if (!value.is_number()) throw ManifestError(where + "." + key + ": expected a number, got " + value.dump());
    return value.get<float>();
}

AtlasPage DecodePage(const std::filesystem::path& file, const std::string& where) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr)
        throw ManifestError(file.string() + " (" + where + "): cannot decode: " + stbi_failure_reason());
    AtlasPage page;
    page.width = w;
    page.height = h;
    page.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return page;
}

SpriteInfo ReadSprite(const std::string& id, const json& entry, const std::vector<AtlasPage>& pages,
                      const std::string& where) {
    if (!entry.is_object()) throw ManifestError(where + ": expected an object, got " + entry.dump());
    SpriteInfo sprite;
    sprite.id = id;
    sprite.page = IntField(entry, "page", where);
    sprite.x = IntField(entry, "x", where);
    sprite.y = IntField(entry, "y", where);
    sprite.w = IntField(entry, "w", where);
    sprite.h = IntField(entry, "h", where);
    sprite.pixelsPerUnit = NumberField(entry, "ppu", where);
    const json& pivot = Field(entry, "pivot", where);
    if (!pivot.is_array() || pivot.size() != 2 || !pivot[0].is_number() || !pivot[1].is_number())
        throw ManifestError(where + ".pivot: expected [x, y] numbers, got " + pivot.dump());
    sprite.pivotX = pivot[0].get<float>();
    sprite.pivotY = pivot[1].get<float>();

    if (sprite.page < 0 || sprite.page >= static_cast<int>(pages.size()))
        throw ManifestError(where + ".page: page " + std::to_string(sprite.page) + " does not exist (" +
                            std::to_string(pages.size()) + " pages)");
    if (sprite.w <= 0 || sprite.h <= 0)
        throw ManifestError(where + ": empty size " + std::to_string(sprite.w) + "x" + std::to_string(sprite.h));
    if (!(sprite.pixelsPerUnit > 0.0f))
        throw ManifestError(where + ".ppu: expected a positive number, got " + entry["ppu"].dump());
    const AtlasPage& page = pages[static_cast<size_t>(sprite.page)];
    // Compared as room left on the page, so that sizes near the int limit cannot overflow.
    if (sprite.x < 0 || sprite.y < 0 || sprite.w > page.width - sprite.x || sprite.h > page.height - sprite.y)
        throw ManifestError(where + ": rectangle " + std::to_string(sprite.x) + "," + std::to_string(sprite.y) + " " +
                            std::to_string(sprite.w) + "x" + std::to_string(sprite.h) + " lies outside page " +
                            std::to_string(sprite.page) + " (" + std::to_string(page.width) + "x" +
                            std::to_string(page.height) + ")");
    sprite.pageW = page.width;
    sprite.pageH = page.height;
    return sprite;
}

}  // namespace

bool Atlas::Load(const std::filesystem::path& atlasDir, std::string* error) {
    const std::filesystem::path manifestFile = atlasDir / "atlas.json";
    const std::string file = manifestFile.string();
    try {
        std::ifstream in(manifestFile);
        if (!in) throw ManifestError(file + ": cannot open");
        json doc;
        try {
            doc = json::parse(in);
        } catch (const json::exception& e) {  // a syntax error, or a number no double holds
            throw ManifestError(file + ": " + e.what());
        }
        if (!doc.is_object()) throw ManifestError(file + ": expected an object at the top");

        const json& pageNames = Field(doc, "pages", file);
        if (!pageNames.is_array()) throw ManifestError(file + ": pages: expected an array of file names");
        std::vector<AtlasPage> pages;
        for (size_t i = 0; i < pageNames.size(); ++i) {
            const std::string where = "pages[" + std::to_string(i) + "]";
            if (!pageNames[i].is_string())
                throw ManifestError(file + ": " + where + ": expected a file name, got " + pageNames[i].dump());
            pages.push_back(DecodePage(atlasDir / pageNames[i].get<std::string>(), file + " " + where));
        }

        const json& spriteEntries = Field(doc, "sprites", file);
        if (!spriteEntries.is_object()) throw ManifestError(file + ": sprites: expected an object");
        std::map<std::string, SpriteInfo, std::less<>> sprites;
        for (const auto& [id, entry] : spriteEntries.items())
            sprites.emplace(id, ReadSprite(id, entry, pages, file + ": sprites.\"" + id + "\""));

        pages_ = std::move(pages);
        sprites_ = std::move(sprites);
        return true;
    } catch (const std::exception& e) {
        pages_.clear();
        sprites_.clear();
        if (error != nullptr) *error = std::string("atlas ") + e.what();
        return false;
    }
}

void Atlas::Add(SpriteInfo sprite) {
    auto it = sprites_.find(sprite.id);
    if (it != sprites_.end())
        it->second = std::move(sprite);
    else {
        std::string id = sprite.id;
        sprites_.emplace(std::move(id), std::move(sprite));
    }
}

Sprite Atlas::Find(std::string_view id) const {
    auto it = sprites_.find(id);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> Atlas::ids() const {
    std::vector<std::string> result;
    result.reserve(sprites_.size());
    for (const auto& entry : sprites_) result.push_back(entry.first);
    return result;
}

}  // namespace platform
