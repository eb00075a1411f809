// AtlasManifest: the packer's per-sprite settings (sprites.json) and the atlas.json text it writes; header-only.
#pragma once
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace atlas {

// Pixels per unit and pivot (fractions of the size from the bottom-left corner) of one sprite.
struct SpriteSettings {
    double ppu = 100.0;
    double pivotX = 0.5, pivotY = 0.5;
};

namespace detail {

inline SpriteSettings ReadSettingsEntry(const nlohmann::json& entry, const SpriteSettings& base,
                                        const std::string& where) {
    if (!entry.is_object()) throw std::runtime_error(where + ": expected an object");
    SpriteSettings settings = base;
    for (const auto& [key, value] : entry.items()) {
        if (key == "ppu") {
            if (!value.is_number() || value.get<double>() <= 0.0)
                throw std::runtime_error(where + ".ppu: expected a positive number, got " + value.dump());
            settings.ppu = value.get<double>();
        } else if (key == "pivot") {
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
                throw std::runtime_error(where + ".pivot: expected [x, y] numbers, got " + value.dump());
            settings.pivotX = value[0].get<double>();
            settings.pivotY = value[1].get<double>();
        } else {
            throw std::runtime_error(where + ": unknown field \"" + key + "\" (expected ppu or pivot)");
        }
    }
    return settings;
}

}  // namespace detail

// Settings for each of `ids` from the sprites.json document: its own entry over "default" over the built-in
// ppu 100, pivot centre. An entry for an id that is not among `ids` is an error, as is any malformed field;
// messages start with `fileName` and give the JSON path.
inline std::map<std::string, SpriteSettings> ResolveSpriteSettings(const nlohmann::json& doc,
                                                                   const std::string& fileName,
                                                                   const std::vector<std::string>& ids) {
    if (!doc.is_object()) throw std::runtime_error(fileName + ": expected an object at the top");
    SpriteSettings base;
    const nlohmann::json* sprites = nullptr;
    for (const auto& [key, value] : doc.items()) {
        if (key == "default")
            base = detail::ReadSettingsEntry(value, base, fileName + ": default");
        else if (key == "sprites")
            sprites = &value;
        else
            throw std::runtime_error(fileName + ": unknown field \"" + key + "\" (expected default or sprites)");
    }
    std::map<std::string, SpriteSettings> resolved;
    for (const std::string& id : ids) resolved[id] = base;
    if (sprites == nullptr) return resolved;
    if (!sprites->is_object()) throw std::runtime_error(fileName + ": sprites: expected an object");
    for (const auto& [id, entry] : sprites->items()) {
        const std::string where = fileName + ": sprites.\"" + id + "\"";
        auto found = resolved.find(id);
        if (found == resolved.end())
            throw std::runtime_error(where + ": no sprite file content/sprites/" + id + ".svg or .png");
        found->second = detail::ReadSettingsEntry(entry, base, where);
    }
    return resolved;
}

// One sprite as the manifest records it: its own size (w x h, from its source) and the pixels stored for it
// (stored x stored texels at x, y on the page, covering `area` of its own rectangle, fractions from the top-left).
struct ManifestSprite {
    std::string id;
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;
    SpriteSettings settings;
    int storedW = 0, storedH = 0;  // 0: the same as w x h
    double area[4] = {0, 0, 1, 1};  // left, top, right, bottom
    bool flat = false;              // every pixel is this one straight-alpha colour, 0..1
    double flatColour[4] = {0, 0, 0, 0};
};

struct ManifestPage {
    std::string file;
    int width = 0, height = 0;
};

// The atlas.json text: {"pages": [{file, width, height}...], "sprites": {id: {page, x, y, w, h, ppu, pivot
// [, stored, area][, flat]}}}, sprites sorted by id, one a line, so the same atlas always gives the same bytes.
inline std::string ManifestText(const std::vector<ManifestPage>& pages, std::vector<ManifestSprite> sprites) {
    std::sort(sprites.begin(), sprites.end(),
              [](const ManifestSprite& a, const ManifestSprite& b) { return a.id < b.id; });
    std::string text = "{\"pages\": [";
    for (size_t p = 0; p < pages.size(); ++p)
        text += std::string(p == 0 ? "\n  " : ",\n  ") + "{\"file\": " + nlohmann::json(pages[p].file).dump() +
                ", \"width\": " + std::to_string(pages[p].width) + ", \"height\": " + std::to_string(pages[p].height) +
                "}";
    text += "],\n \"sprites\": {";
    for (size_t i = 0; i < sprites.size(); ++i) {
        const ManifestSprite& s = sprites[i];
        text += i == 0 ? "\n  " : ",\n  ";
        text += nlohmann::json(s.id).dump() + ": {\"page\": " + std::to_string(s.page) +
                ", \"x\": " + std::to_string(s.x) + ", \"y\": " + std::to_string(s.y) +
                ", \"w\": " + std::to_string(s.w) + ", \"h\": " + std::to_string(s.h) +
                ", \"ppu\": " + nlohmann::json(s.settings.ppu).dump() + ", \"pivot\": [" +
                nlohmann::json(s.settings.pivotX).dump() + ", " + nlohmann::json(s.settings.pivotY).dump() + "]";
        const bool whole = s.area[0] == 0 && s.area[1] == 0 && s.area[2] == 1 && s.area[3] == 1;
        if ((s.storedW != 0 && (s.storedW != s.w || s.storedH != s.h)) || !whole) {
            text += ", \"stored\": [" + std::to_string(s.storedW) + ", " + std::to_string(s.storedH) + "], \"area\": [" +
                    nlohmann::json(s.area[0]).dump() + ", " + nlohmann::json(s.area[1]).dump() + ", " +
                    nlohmann::json(s.area[2]).dump() + ", " + nlohmann::json(s.area[3]).dump() + "]";
        }
        if (s.flat) {
            text += ", \"flat\": [";
            for (int c = 0; c < 4; ++c) text += (c ? ", " : "") + nlohmann::json(s.flatColour[c]).dump();
            text += "]";
        }
        text += "}";
    }
    text += "\n }\n}\n";
    return text;
}

}  // namespace atlas
