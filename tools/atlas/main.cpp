// thwackery_atlas_pack: packs sprite PNGs into atlas pages and writes the atlas.json manifest the game reads.
//
//   thwackery_atlas_pack --settings sprites.json --out DIR [--max-size 2048] [--padding 2] ID=PICTURE.png ...
//
// Writes DIR/atlas0.png, DIR/atlas1.png, ... and DIR/atlas.json; removes stale pages of an earlier run.
#include "tools/atlas/AtlasManifest.h"
#include "tools/atlas/AtlasPacking.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Options {
    std::filesystem::path settings;
    std::filesystem::path out;
    int maxSize = 2048;
    int padding = 2;
    std::map<std::string, std::filesystem::path> pictures;  // id -> PNG file
};

int ParseInt(const std::string& flag, const std::string& text) {
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size() && value >= 0) return value;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(flag + " expects a non-negative integer, got \"" + text + "\"");
}

Options ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(arg + " expects a value");
            return argv[++i];
        };
        if (arg == "--settings") {
            options.settings = value();
        } else if (arg == "--out") {
            options.out = value();
        } else if (arg == "--max-size") {
            options.maxSize = ParseInt(arg, value());
        } else if (arg == "--padding") {
            options.padding = ParseInt(arg, value());
        } else if (const size_t eq = arg.find('='); eq != std::string::npos && eq > 0 && arg[0] != '-') {
            const std::string id = arg.substr(0, eq);
            const std::filesystem::path file = arg.substr(eq + 1);
            auto [it, added] = options.pictures.emplace(id, file);
            if (!added)
                throw std::runtime_error("sprite " + id + " comes from two files: " + it->second.string() + " and " +
                                         file.string());
        } else {
            throw std::runtime_error("unexpected argument \"" + arg + "\" (expected --settings, --out, --max-size, "
                                     "--padding or ID=FILE.png)");
        }
    }
    if (options.settings.empty()) throw std::runtime_error("--settings sprites.json is required");
    if (options.out.empty()) throw std::runtime_error("--out DIR is required");
    return options;
}

atlas::Image LoadPicture(const std::string& id, const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr)
        throw std::runtime_error("cannot read " + file.string() + " (sprite " + id + "): " + stbi_failure_reason());
    atlas::Image image(w, h);
    std::copy(pixels, pixels + image.rgba.size(), image.rgba.begin());
    stbi_image_free(pixels);
    return image;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

void Run(const Options& options) {
    std::vector<std::string> ids;
    std::vector<atlas::PackItem> items;
    std::vector<atlas::Image> pictures;
    for (const auto& [id, file] : options.pictures) {  // sorted by id: the layout does not depend on argument order
        pictures.push_back(LoadPicture(id, file));
        ids.push_back(id);
        items.push_back({id, pictures.back().width, pictures.back().height});
    }
    const auto settings = atlas::ResolveSpriteSettings(ReadJson(options.settings), options.settings.string(), ids);
    const atlas::Layout layout = atlas::PackLayout(items, options.maxSize, options.padding);

    std::vector<atlas::Image> pages;
    for (const atlas::PageSize& size : layout.pages) pages.emplace_back(size.width, size.height);
    std::vector<atlas::ManifestSprite> sprites;
    for (size_t i = 0; i < items.size(); ++i) {
        const atlas::Placement& at = layout.placements[i];
        atlas::BleedTransparentColour(pictures[i], 4);
        atlas::BlitExtruded(pages[static_cast<size_t>(at.page)], pictures[i], at.x, at.y, options.padding);
        sprites.push_back({ids[i], at.page, at.x, at.y, items[i].w, items[i].h, settings.at(ids[i])});
    }

    std::filesystem::create_directories(options.out);
    std::vector<std::string> pageNames;
    for (size_t p = 0; p < pages.size(); ++p) {
        pageNames.push_back("atlas" + std::to_string(p) + ".png");
        const std::filesystem::path file = options.out / pageNames.back();
        if (!stbi_write_png(file.string().c_str(), pages[p].width, pages[p].height, 4, pages[p].rgba.data(),
                            pages[p].width * 4))
            throw std::runtime_error("cannot write " + file.string());
    }
    for (size_t p = pages.size();; ++p) {  // pages left over from a bigger earlier atlas
        const std::filesystem::path stale = options.out / ("atlas" + std::to_string(p) + ".png");
        if (!std::filesystem::remove(stale)) break;
    }
    WriteText(options.out / "atlas.json", atlas::ManifestText(pageNames, sprites));
    std::cout << "thwackery_atlas_pack: " << sprites.size() << " sprites on " << pages.size() << " page(s) in "
              << options.out.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Run(ParseArguments(argc, argv));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "thwackery_atlas_pack: error: " << e.what() << "\n";
        return 1;
    }
}
