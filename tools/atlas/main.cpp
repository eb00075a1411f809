// thwackery_atlas_pack: packs sprite pictures into atlas pages and writes the atlas.json manifest the game reads.
//
//   thwackery_atlas_pack --settings sprites.json --groups pages.json --out DIR [--max-size 2048] [--padding 2]
//                        ID=PICTURE.png[,SOURCE.svg] ...
//
// A picture may be rasterised at another size than its source declares (SOURCE.svg gives the sprite's own
// size; without it the picture's size is the sprite's). Each picture is trimmed of transparent borders and
// premultiplied; the sprites of one group share pages. Writes DIR/atlas0.png, DIR/atlas1.png, ... and
// DIR/atlas.json; removes stale pages of an earlier run. Pages are written with straight alpha, for pngquant.
//
//   thwackery_atlas_pack --premultiply PAGE.png ...
//
// Premultiplies finished pages in place: a palette page entry by entry, an RGBA page pixel by pixel.
//
//   thwackery_atlas_pack --astc-blocks PAGE.png
//
// Prints the ASTC block the page's set is encoded in: 8x8 for an opaque page (no alpha channel, no transparent
// palette entry: the full-screen pictures, whose PNG set goes up as RGB 5:6:5), 6x6 for the others, whose sprite
// edges need the finer block.
#include "tools/atlas/AtlasManifest.h"
#include "tools/atlas/AtlasPacking.h"
#include "tools/atlas/AtlasTables.h"
#include "tools/atlas/PngPremultiply.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <tuple>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The parsed command line of a packing run: ParseArguments fills it and Run only reads it. An
// empty settings, groups or out path means the flag was not given, which is how a missing one is
// noticed.
struct Options {
    std::filesystem::path settings;
    std::filesystem::path groups;
    std::filesystem::path out;
    int maxSize = 2048;
    int padding = 2;
    struct Source {
        std::filesystem::path picture, svg;  // svg empty: the picture is the source
    };
    std::map<std::string, Source> pictures;  // by id
};

// std::stoi stops quietly at the first character that is no digit, so the count of used characters
// must equal the text's length: "20x" parses as 20 with 2 of 3 characters used and is refused.
// Text without a number and numbers too large for int throw inside stoi and end in the same
// message. Zero is accepted.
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
        // Captures i by reference and moves it onto the value, so the loop's own ++i then steps
        // past it. The next argument is taken as it stands, even when it starts with "--".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(arg + " expects a value");
            return argv[++i];
        };
        if (arg == "--settings") {
            options.settings = value();
        } else if (arg == "--groups") {
            options.groups = value();
        } else if (arg == "--out") {
            options.out = value();
        } else if (arg == "--max-size") {
            options.maxSize = ParseInt(arg, value());
        } else if (arg == "--padding") {
            options.padding = ParseInt(arg, value());
        } else if (const size_t eq = arg.find('='); eq != std::string::npos && eq > 0 && arg[0] != '-') {
            // The first '=' ends the id, so later ones belong to the path; the first comma ends
            // the picture's path. "ui/coin=coin.png,coin.svg" gives id "ui/coin", picture
            // "coin.png" and svg "coin.svg".
            const std::string id = arg.substr(0, eq);
            const std::string files = arg.substr(eq + 1);
            const size_t comma = files.find(',');
            Options::Source source{files.substr(0, comma),
                                   comma == std::string::npos ? std::string() : files.substr(comma + 1)};
            // emplace leaves an existing entry alone, so on a duplicate id the message can still
            // name the first file beside the second.
            auto [it, added] = options.pictures.emplace(id, source);
            if (!added)
                throw std::runtime_error("sprite " + id + " comes from two files: " + it->second.picture.string() +
                                         " and " + source.picture.string());
        } else {
            throw std::runtime_error("unexpected argument \"" + arg + "\" (expected --settings, --groups, --out, "
                                     "--max-size, --padding or ID=FILE.png[,SOURCE.svg])");
        }
    }
    // Checked after the loop because the flags may come in any order.
    if (options.settings.empty()) throw std::runtime_error("--settings sprites.json is required");
    if (options.groups.empty()) throw std::runtime_error("--groups pages.json is required");
    if (options.out.empty()) throw std::runtime_error("--out DIR is required");
    return options;
}

// Asks stb_image for four channels, so grey, RGB and palette files all arrive as RGBA; the file's
// own channel count lands in channels and is not used.
atlas::Image LoadPicture(const std::string& id, const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr)
        throw std::runtime_error("cannot read " + file.string() + " (sprite " + id + "): " + stbi_failure_reason());
    atlas::Image image(w, h);
    // The length comes from the image's own buffer, so that buffer must hold exactly w * h * 4
    // bytes, the size of what stb_image returned.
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
        // The parser knows only a position in the text, so the file name is added here.
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// Binary mode matters because PremultiplyPages sends whole PNGs through here as well as the
// manifest text. The flush comes before the check so that an error on buffered bytes is seen; the
// destructor would swallow it.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One sprite ready to place: its trimmed pixels and where they lie in its own rectangle.
struct Prepared {
    std::string id;
    atlas::Image pixels;
    // The size the sprite declares, not that of the raster: a 200 x 100 picture of an SVG
    // declaring 100 x 50 has own size 100 x 50.
    int ownW = 0, ownH = 0;
    // Left, top, right and bottom of the trimmed part as fractions of the whole raster, so they
    // hold for the own size too.
    double area[4] = {0, 0, 1, 1};
    bool flat = false;  // one colour all over: drawn as a flat-colour quad, its page never sampled
    uint8_t flatColour[4] = {0, 0, 0, 0};
};

Prepared Prepare(const std::string& id, const Options::Source& source) {
    Prepared p;
    p.id = id;
    const atlas::Image raster = LoadPicture(id, source.picture);
    p.ownW = raster.width;
    p.ownH = raster.height;
    if (!source.svg.empty()) std::tie(p.ownW, p.ownH) = atlas::SvgOwnSize(ReadText(source.svg), source.svg.string());
    // Looks at the raster before the crop, so transparent borders take part in the decision.
    p.flat = atlas::IsFlat(raster, p.flatColour);
    const atlas::TrimBox box = atlas::VisibleBox(raster, 1);
    p.pixels = atlas::Crop(raster, box);
    atlas::BleedTransparentColour(p.pixels, 2);
    // Divides by the untrimmed raster's size: a box from x 10 to 90 in a picture 100 wide gives
    // 0.1 and 0.9.
    p.area[0] = static_cast<double>(box.x0) / raster.width;
    p.area[1] = static_cast<double>(box.y0) / raster.height;
    p.area[2] = static_cast<double>(box.x1) / raster.width;
    p.area[3] = static_cast<double>(box.y1) / raster.height;
    return p;
}

// Pictures, both tables and every layout are worked out in memory before the output folder is
// touched, so bad input leaves an earlier run's files as they were.
void Run(const Options& options) {
    std::vector<std::string> ids;
    std::map<std::string, Prepared> prepared;
    for (const auto& [id, source] : options.pictures) {  // sorted by id: the layout does not depend on argument order
        prepared.emplace(id, Prepare(id, source));
        ids.push_back(id);
    }
    const auto settings = atlas::ResolveSpriteSettings(ReadJson(options.settings), options.settings.string(), ids);
    const auto groups = atlas::ResolvePageGroups(ReadJson(options.groups), options.groups.string(), ids);

    std::vector<atlas::Image> pages;
    // Grows in step with pages, since the page's index is used for both.
    std::vector<bool> palette;  // per page: may become a palette PNG
    std::vector<atlas::ManifestSprite> sprites;
    for (const atlas::PageGroup& group : groups) {
        std::vector<atlas::PackItem> items;
        for (const std::string& id : group.ids)
            items.push_back({id, prepared.at(id).pixels.width, prepared.at(id).pixels.height});
        const atlas::Layout layout = atlas::PackLayout(items, options.maxSize, options.padding);
        // Each layout counts its pages from 0, so the pages already made are added: after a first
        // group of two pages, page 0 of the second group is atlas page 2.
        const int firstPage = static_cast<int>(pages.size());
        for (const atlas::PageSize& size : layout.pages) {
            pages.emplace_back(size.width, size.height);
            palette.push_back(group.palette);
        }
        for (size_t i = 0; i < items.size(); ++i) {
            const Prepared& p = prepared.at(items[i].id);
            // Placements are matched to items by index, so items must keep their order after
            // packing.
            const atlas::Placement& at = layout.placements[i];
            const int page = firstPage + at.page;
            atlas::BlitExtruded(pages[static_cast<size_t>(page)], p.pixels, at.x, at.y, options.padding);
            atlas::ManifestSprite sprite{p.id, page, at.x, at.y, p.ownW, p.ownH, settings.at(p.id),
                                         p.pixels.width, p.pixels.height, {}};
            std::copy(std::begin(p.area), std::end(p.area), sprite.area);
            sprite.flat = p.flat;
            // Bytes become fractions of 1 kept to four decimals: 128 / 255 = 0.50196 is stored as
            // 0.502.
            for (int c = 0; c < 4; ++c) sprite.flatColour[c] = std::round(p.flatColour[c] / 255.0 * 10000.0) / 10000.0;
            sprites.push_back(sprite);
        }
        std::cout << "thwackery_atlas_pack: group " << group.name << ": " << items.size() << " sprites on "
                  << layout.pages.size() << " page(s)\n";
    }

    std::filesystem::create_directories(options.out);
    std::vector<atlas::ManifestPage> pageEntries;
    // Numbering runs on across both kinds of page: a palette page followed by an RGBA one gives
    // atlas0.png and atlas1-rgba.png.
    for (size_t p = 0; p < pages.size(); ++p) {
        // Pages that stay RGBA say so in their name, for the quantising step.
        pageEntries.push_back({"atlas" + std::to_string(p) + (palette[p] ? ".png" : "-rgba.png"), pages[p].width,
                               pages[p].height});
        const std::filesystem::path file = options.out / pageEntries.back().file;
        if (!stbi_write_png(file.string().c_str(), pages[p].width, pages[p].height, 4, pages[p].rgba.data(),
                            pages[p].width * 4))
            throw std::runtime_error("cannot write " + file.string());
    }
    // Any file named atlas*.png that this run did not write is deleted, so nothing else with such
    // a name should be kept in the folder. This also clears atlas1.png when page 1 has become
    // atlas1-rgba.png.
    for (const auto& entry : std::filesystem::directory_iterator(options.out)) {  // pages of an earlier run
        const std::string name = entry.path().filename().string();
        const bool page = name.rfind("atlas", 0) == 0 && entry.path().extension() == ".png";
        if (page && std::none_of(pageEntries.begin(), pageEntries.end(),
                                 [&](const atlas::ManifestPage& kept) { return kept.file == name; }))
            std::filesystem::remove(entry.path());
    }
    // Comes after all the pages, so a page that cannot be written leaves the previous manifest in
    // place.
    WriteText(options.out / "atlas.json", atlas::ManifestText(pageEntries, sprites));
    std::cout << "thwackery_atlas_pack: " << sprites.size() << " sprites on " << pages.size() << " page(s) in "
              << options.out.string() << "\n";
}

}  // namespace

// Run this once per page, as nothing in the file marks it as done: a palette colour of 200 at
// alpha 128 becomes 100, and a second run would make it 50. An error stops at that page, with the
// ones before it already converted.
void PremultiplyPages(int argc, char** argv) {
    for (int i = 2; i < argc; ++i) {
        const std::string file = argv[i];
        std::string text = ReadText(file);
        std::vector<uint8_t> png(text.begin(), text.end());
        // A palette page keeps its compressed pixels and only its colour entries change, so
        // quantising is not undone. Any other type is decoded and written again as RGBA.
        if (atlas::PngColourType(png, file) == 3) {
            atlas::PremultiplyPalette(png, file);
            WriteText(file, std::string(png.begin(), png.end()));
            continue;
        }
        atlas::Image page = LoadPicture(file, file);
        atlas::Premultiply(page);
        if (!stbi_write_png(file.c_str(), page.width, page.height, 4, page.rgba.data(), page.width * 4))
            throw std::runtime_error("cannot write " + file);
    }
}

void PrintAstcBlocks(int argc, char** argv) {
    if (argc != 3) throw std::runtime_error("--astc-blocks takes one page");
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(argv[2], &w, &h, &channels)) throw std::runtime_error(std::string(argv[2]) + ": not a picture");
    std::cout << (channels == 1 || channels == 3 ? "8x8" : "6x6") << "\n";
}

int main(int argc, char** argv) {
    try {
        if (argc > 1 && std::string(argv[1]) == "--premultiply")
            PremultiplyPages(argc, argv);
        else if (argc > 1 && std::string(argv[1]) == "--astc-blocks")
            PrintAstcBlocks(argc, argv);
        else
            Run(ParseArguments(argc, argv));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "thwackery_atlas_pack: error: " << e.what() << "\n";
        return 1;
    }
}
