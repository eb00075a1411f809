// AtlasTables: the packer's two tables beside the art: which sprites share pages (pages.json) and the largest
// size each sprite is drawn at (sizes.json); and the own size an SVG declares. Header-only for the tests.
#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace atlas {

// Page groups in the table's order: each holds the ids of the sprites drawn together. A table entry ending in
// '/' takes a whole folder, any other entry one sprite; the first group that names a sprite takes it. Sprites no
// group names go to a last group "others". A group with "palette": false keeps its pages RGBA (soft gradients
// that a 256-colour palette would band). Unknown fields and entries that match no sprite are errors.
struct PageGroup {
    std::string name;
    std::vector<std::string> ids;
    bool palette = true;
};

inline std::vector<PageGroup> ResolvePageGroups(const nlohmann::json& doc, const std::string& fileName,
                                                const std::vector<std::string>& ids) {
    if (!doc.is_object() || !doc.contains("groups") || doc.size() != 1 || !doc["groups"].is_array())
        throw std::runtime_error(fileName + ": expected {\"groups\": [{\"name\": ..., \"sprites\": [...]}, ...]}");
    std::map<std::string, bool> taken;
    for (const std::string& id : ids) taken[id] = false;
    std::vector<PageGroup> groups;
    const nlohmann::json& list = doc["groups"];
    for (size_t g = 0; g < list.size(); ++g) {
        const std::string where = fileName + ": groups[" + std::to_string(g) + "]";
        const nlohmann::json& entry = list[g];
        const bool hasPalette = entry.is_object() && entry.contains("palette");
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("sprites") ||
            !entry["sprites"].is_array() || entry.size() != (hasPalette ? 3u : 2u) ||
            (hasPalette && !entry["palette"].is_boolean()))
            throw std::runtime_error(where + ": expected {\"name\": text, \"sprites\": [ids or folders/]"
                                             "[, \"palette\": true or false]}");
        PageGroup group{entry["name"].get<std::string>(), {}, hasPalette ? entry["palette"].get<bool>() : true};
        for (size_t k = 0; k < entry["sprites"].size(); ++k) {
            const nlohmann::json& pattern = entry["sprites"][k];
            const std::string at = where + ".sprites[" + std::to_string(k) + "]";
            if (!pattern.is_string()) throw std::runtime_error(at + ": expected a sprite id or a folder/, got " + pattern.dump());
            const std::string text = pattern.get<std::string>();
            const bool folder = !text.empty() && text.back() == '/';
            bool matched = false;
            for (auto& [id, used] : taken) {
                if (folder ? id.rfind(text, 0) != 0 : id != text) continue;
                matched = true;
                if (used) continue;
                used = true;
                group.ids.push_back(id);
            }
            if (!matched) throw std::runtime_error(at + ": \"" + text + "\" matches no sprite");
        }
        groups.push_back(std::move(group));
    }
    PageGroup others{"others", {}};
    for (const auto& [id, used] : taken)
        if (!used) others.ids.push_back(id);
    if (!others.ids.empty()) groups.push_back(std::move(others));
    return groups;
}

// The largest factor each sprite is drawn at, relative to its own size ({"drawn": {id: factor}}); sprites the
// table does not list get 1. Entries for unknown sprites are ignored (the table is measured, the art moves on).
inline std::map<std::string, double> ReadDrawnSizes(const nlohmann::json& doc, const std::string& fileName) {
    if (!doc.is_object() || !doc.contains("drawn") || !doc["drawn"].is_object())
        throw std::runtime_error(fileName + ": expected {\"drawn\": {id: factor}}");
    std::map<std::string, double> sizes;
    for (const auto& [id, factor] : doc["drawn"].items()) {
        if (!factor.is_number() || factor.get<double>() <= 0)
            throw std::runtime_error(fileName + ": drawn.\"" + id + "\": expected a positive number, got " + factor.dump());
        sizes[id] = factor.get<double>();
    }
    return sizes;
}

// The width and height an SVG file's root element declares, in pixels (plain numbers or "px"); throws naming
// the file when they are missing or in other units.
inline std::pair<int, int> SvgOwnSize(const std::string& text, const std::string& fileName) {
    const size_t open = text.find("<svg");
    const size_t close = open == std::string::npos ? open : text.find('>', open);
    if (close == std::string::npos) throw std::runtime_error(fileName + ": no <svg> element");
    const std::string tag = text.substr(open, close - open);
    auto attribute = [&](const char* name) {
        std::smatch m;
        const std::regex pattern(std::string("\\s") + name + "\\s*=\\s*\"\\s*([0-9]+(\\.[0-9]+)?)\\s*(px)?\\s*\"");
        if (!std::regex_search(tag, m, pattern))
            throw std::runtime_error(fileName + ": the <svg> element needs a " + name + " in pixels");
        return static_cast<int>(std::stod(m[1].str()) + 0.5);
    };
    return {attribute("width"), attribute("height")};
}

}  // namespace atlas
