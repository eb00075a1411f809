// Tests of the atlas packer's core (layout, extrusion, bleeding, settings, manifest) and the run-time atlas loader.
#include "platform/render/Atlas.h"
#include "tools/atlas/AtlasManifest.h"
#include "tools/atlas/AtlasPacking.h"
#include "tools/atlas/AtlasTables.h"
#include "tools/atlas/PngPremultiply.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/ResultText.h"

namespace {
using testsupport::Succeeded;
using testsupport::FailureOf;

namespace fs = std::filesystem;

// Runs the packer's steps on tiny pictures whose results can be worked out by hand, and then loads
// atlases from a temporary folder with platform::Atlas. The packing tests take one step each:
// layout, copying with repeated edges, bleeding, trimming and premultiplying. The table tests
// check that the JSON settings are resolved and that errors name the entry at fault. The loading
// tests join both halves: they write pages and an atlas.json, load them and compare sprites and
// pixels with what went in. A page's pixels are decoded on request after Load, so a manifest can
// load well and one of its pages still fail later.
struct Rect {
    int page, x, y, w, h;
};

// Every picture lies `padding` inside its page and at least 2 x padding away from every other picture on it.
void ExpectPaddedAndDisjoint(const std::vector<atlas::PackItem>& items, const atlas::Layout& layout, int maxSize,
                             int padding) {
    // Asserted and not merely expected, because the loop reads the placements by the items' index.
    ASSERT_EQ(layout.placements.size(), items.size());
    std::vector<Rect> rects;
    for (size_t i = 0; i < items.size(); ++i) {
        const atlas::Placement& p = layout.placements[i];
        // The page number is checked at both ends before it is used as an index into the pages.
        ASSERT_GE(p.page, 0);
        ASSERT_LT(p.page, static_cast<int>(layout.pages.size()));
        const atlas::PageSize& page = layout.pages[static_cast<size_t>(p.page)];
        EXPECT_LE(page.width, maxSize);
        EXPECT_LE(page.height, maxSize);
        EXPECT_GE(p.x, padding) << items[i].id;
        EXPECT_GE(p.y, padding) << items[i].id;
        EXPECT_LE(p.x + items[i].w + padding, page.width) << items[i].id;
        EXPECT_LE(p.y + items[i].h + padding, page.height) << items[i].id;
        rects.push_back({p.page, p.x, p.y, items[i].w, items[i].h});
    }
    // Starting b after a compares each pair once and no picture with itself.
    for (size_t a = 0; a < rects.size(); ++a) {
        for (size_t b = a + 1; b < rects.size(); ++b) {
            const Rect& r = rects[a];
            const Rect& s = rects[b];
            if (r.page != s.page) continue;
            // Each picture needs its own border of repeated pixels, hence twice the padding
            // between two of them. One clear side is enough: with padding 2, a picture 28 wide at
            // x 2 lets its right-hand neighbour start at 34 or later.
            const bool apart = r.x + r.w + 2 * padding <= s.x || s.x + s.w + 2 * padding <= r.x ||
                               r.y + r.h + 2 * padding <= s.y || s.y + s.h + 2 * padding <= r.y;
            EXPECT_TRUE(apart) << items[a].id << " and " << items[b].id << " are closer than " << 2 * padding
                               << " px";
        }
    }
}

TEST(AtlasPackingTest, LayoutKeepsPicturesApartAndSpillsOntoMorePages) {
    struct Case {
        const char* name;
        std::vector<atlas::PackItem> items;
        int maxSize, padding;
        size_t pages;
    };
    std::vector<atlas::PackItem> squares;
    for (int i = 0; i < 10; ++i) squares.push_back({"sq" + std::to_string(i), 28, 28});  // 32x32 padded: 4 a page
    // The sizes sit on the limits. Ten squares at four a page need three pages, and a picture of
    // 60 with 2 on both sides fills 64 exactly, which pushes even a single pixel onto a second
    // page. Without padding, four squares of 32 fill one page completely.
    const std::vector<Case> cases = {
        {"one picture", {{"a", 10, 20}}, 64, 2, 1},
        {"mixed sizes", {{"a", 30, 10}, {"b", 5, 40}, {"c", 17, 17}, {"d", 1, 1}, {"e", 40, 6}}, 64, 2, 1},
        {"squares over three pages", squares, 64, 2, 3},
        {"exactly a page", {{"full", 60, 60}, {"dot", 1, 1}}, 64, 2, 2},
        {"no padding", {{"a", 32, 32}, {"b", 32, 32}, {"c", 32, 32}, {"d", 32, 32}}, 64, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const atlas::Layout layout = atlas::PackLayout(c.items, c.maxSize, c.padding);
        EXPECT_EQ(layout.pages.size(), c.pages);
        ExpectPaddedAndDisjoint(c.items, layout, c.maxSize, c.padding);
    }
}

TEST(AtlasPackingTest, PictureTooBigForAPageIsNamed) {
    try {
        // A width of 62 would fit the page by itself; the padding on both sides makes it 66. The
        // small picture beside it shows that the error names the right one.
        atlas::PackLayout({{"small", 4, 4}, {"lawn/huge", 62, 10}}, 64, 2);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("lawn/huge"), std::string::npos) << e.what();
    }
}

// The pixels are given row by row from the top left; there must be no more than w times h of them,
// as the copy does not check.
atlas::Image Picture(int w, int h, const std::vector<std::array<uint8_t, 4>>& pixels) {
    atlas::Image image(w, h);
    for (size_t i = 0; i < pixels.size(); ++i) std::copy(pixels[i].begin(), pixels[i].end(), &image.rgba[i * 4]);
    return image;
}

// Copies the four bytes into an array, which gtest can compare and print as a whole.
std::array<uint8_t, 4> PixelAt(const atlas::Image& image, int x, int y) {
    const uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The picture covers pixels 4 and 5 both ways, and a padding of 2 extends it to 2 through 7.
// Pixels 1 and 8 therefore stay empty. The half-transparent corner has to arrive unchanged, which
// shows that pixels are copied and not blended with the page.
TEST(AtlasPackingTest, BlitRepeatsEdgePixelsOverThePadding) {
    const std::array<uint8_t, 4> tl{255, 0, 0, 255}, tr{0, 255, 0, 255}, bl{0, 0, 255, 255}, br{9, 9, 9, 128};
    const std::array<uint8_t, 4> empty{0, 0, 0, 0};
    atlas::Image page(10, 10);
    atlas::BlitExtruded(page, Picture(2, 2, {tl, tr, bl, br}), 4, 4, 2);
    struct Probe {
        int x, y;
        std::array<uint8_t, 4> expected;
    };
    const std::vector<Probe> probes = {
        {4, 4, tl}, {5, 4, tr}, {4, 5, bl}, {5, 5, br},  // the picture itself
        {2, 2, tl}, {3, 4, tl}, {4, 2, tl},              // extruded corner and edges
        {7, 2, tr}, {7, 4, tr}, {2, 7, bl}, {7, 7, br}, {5, 7, br},
        {1, 1, empty}, {8, 5, empty}, {5, 8, empty}, {1, 4, empty},  // beyond the padding: untouched
    };
    for (const Probe& p : probes)
        EXPECT_EQ(PixelAt(page, p.x, p.y), p.expected) << "pixel " << p.x << "," << p.y;
}

// Each pass carries colour one pixel further into the transparent area. The alpha stays 0, so the
// picture looks the same, but filtering at its edge no longer mixes in black.
TEST(AtlasPackingTest, BleedGivesTransparentPixelsTheirNeighboursColourOnly) {
    const std::array<uint8_t, 4> red{200, 10, 10, 255}, clear{0, 0, 0, 0};
    atlas::Image image = Picture(4, 1, {red, clear, clear, clear});
    atlas::BleedTransparentColour(image, 2);
    EXPECT_EQ(PixelAt(image, 0, 0), red);
    EXPECT_EQ(PixelAt(image, 1, 0), (std::array<uint8_t, 4>{200, 10, 10, 0}));
    EXPECT_EQ(PixelAt(image, 2, 0), (std::array<uint8_t, 4>{200, 10, 10, 0}));
    EXPECT_EQ(PixelAt(image, 3, 0), clear) << "two passes reach two pixels";
}

// The box's far edges are exclusive. The dot at 3, 2 with a margin of 1 gives 2 to 5 across and 1
// to 4 down, so 3 x 3 pixels. Ink at x 0 and 3 in a picture 4 wide would reach from -1 to 5 and is
// cut to 0 to 4.
TEST(AtlasPackingTest, TrimKeepsTheVisiblePixelsAndAMarginInsideThePicture) {
    const std::array<uint8_t, 4> ink{10, 20, 30, 255}, clear{0, 0, 0, 0};
    struct Case {
        const char* name;
        int w, h;
        std::vector<std::pair<int, int>> inked;
        atlas::TrimBox expected;
    };
    const std::vector<Case> cases = {
        {"a dot in the middle", 7, 5, {{3, 2}}, {2, 1, 5, 4}},
        {"ink at the edges keeps the margin inside", 4, 4, {{0, 0}, {3, 1}}, {0, 0, 4, 3}},
        {"nothing visible keeps one pixel", 3, 3, {}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        atlas::Image image(c.w, c.h);
        for (auto [x, y] : c.inked) std::copy(ink.begin(), ink.end(), image.at(x, y));
        const atlas::TrimBox box = atlas::VisibleBox(image, 1);
        // The boxes are turned into arrays so that they can be compared in one go and printed on
        // failure.
        const std::array<int, 4> got{box.x0, box.y0, box.x1, box.y1};
        const std::array<int, 4> expected{c.expected.x0, c.expected.y0, c.expected.x1, c.expected.y1};
        EXPECT_EQ(got, expected);
        const atlas::Image cropped = atlas::Crop(image, box);
        ASSERT_EQ(cropped.width, box.x1 - box.x0);
        ASSERT_EQ(cropped.height, box.y1 - box.y0);
        // Cropping moves the origin to the box's corner, so an inked pixel is looked up at its old
        // position less that corner.
        for (auto [x, y] : c.inked) EXPECT_EQ(PixelAt(cropped, x - box.x0, y - box.y0), ink);
        // A picture with nothing visible keeps one transparent pixel, so a stored picture never
        // has a size of zero.
        if (c.inked.empty()) {
            EXPECT_EQ(PixelAt(cropped, 0, 0), clear);
        }
    }
}

// With alpha 128, 255 becomes 128, 128 becomes 64.25 and rounds to 64, and 3 becomes 1.5 and a
// little and rounds up to 2. Alpha itself is left alone, and at alpha 0 the colour is wiped out
// entirely.
TEST(AtlasPackingTest, PremultiplyScalesColourByAlphaRounded) {
    atlas::Image image = Picture(3, 1, {{255, 128, 3, 255}, {255, 128, 3, 128}, {200, 100, 50, 0}});
    atlas::Premultiply(image);
    EXPECT_EQ(PixelAt(image, 0, 0), (std::array<uint8_t, 4>{255, 128, 3, 255}));
    EXPECT_EQ(PixelAt(image, 1, 0), (std::array<uint8_t, 4>{128, 64, 2, 128}));
    EXPECT_EQ(PixelAt(image, 2, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

// A palette PNG with a transparent, a half-transparent and an opaque entry, as pngquant writes them.
std::vector<uint8_t> PalettePng() {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Appends one PNG chunk: the length of the data alone, the four letters of the type, the data,
    // and a CRC. Both numbers go out with the highest byte first, as PNG requires.
    auto chunk = [&](const char* type, std::vector<uint8_t> data) {
        const auto length = static_cast<uint32_t>(data.size());
        for (int k = 3; k >= 0; --k) png.push_back(static_cast<uint8_t>(length >> (8 * k)));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        // The CRC covers the type and the data but not the length, which is why those two are
        // gathered in body first.
        const uLong crc = crc32(0L, body.data(), static_cast<uInt>(body.size()));
        for (int k = 3; k >= 0; --k) png.push_back(static_cast<uint8_t>(crc >> (8 * k)));
    };
    chunk("IHDR", {0, 0, 0, 3, 0, 0, 0, 1, 8, 3, 0, 0, 0});  // 3 x 1, 8-bit palette
    chunk("PLTE", {200, 100, 50, 255, 128, 2, 90, 90, 90});
    chunk("tRNS", {0, 128});  // the third entry is opaque
    const std::vector<uint8_t> raw = {0, 0, 1, 2};  // filter byte, then the three indices
    // compressBound gives the largest size the result can have; compress then reports the real
    // one, and the buffer is cut to it so that no spare bytes end up in the chunk.
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return png;
}

TEST(AtlasPackingTest, PalettePagesArePremultipliedEntryByEntry) {
    std::vector<uint8_t> png = PalettePng();
    // Colour type 3 is PNG's number for pictures with a palette, the only kind PremultiplyPalette
    // accepts.
    EXPECT_EQ(atlas::PngColourType(png, "page.png"), 3);
    atlas::PremultiplyPalette(png, "page.png");
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    // Three pixels of four channels make 12 bytes. They are copied so that stb_image's buffer can
    // be freed before the check.
    const std::vector<uint8_t> got(pixels, pixels + 12);
    stbi_image_free(pixels);
    // Only the palette was changed, yet each pixel comes out premultiplied: the entry with alpha 0
    // turns black, 255, 128, 2 at alpha 128 becomes 128, 64, 1, and the opaque entry stays as it
    // was.
    EXPECT_EQ(got, (std::vector<uint8_t>{0, 0, 0, 0, 128, 64, 1, 128, 90, 90, 90, 255}));
    // The rewritten PLTE chunk carries a valid CRC again.
    const size_t plte = 8 + 25;
    // PLTE starts at byte 33, after the 8 bytes of signature and the 25 of IHDR (length 4, type 4,
    // data 13, CRC 4). Its CRC is taken over 4 bytes of type and 9 of data, and stands right
    // behind them.
    const uLong crc = crc32(0L, &png[plte + 4], 4 + 9);
    EXPECT_EQ(atlas::detail::ReadBigEndian(&png[plte + 8 + 9]), static_cast<uint32_t>(crc));

    std::vector<uint8_t> rgba = png;
    // Byte 25 is the colour type in IHDR: 8 bytes of signature, 8 of chunk header, 8 of width and
    // height and 1 of bit depth come before it. Type 6 is true colour with alpha, which has no
    // palette to rewrite.
    rgba[25] = 6;
    EXPECT_THROW(atlas::PremultiplyPalette(rgba, "page.png"), std::runtime_error);
    // Forty bytes end inside the header of the PLTE chunk, which runs from byte 33 to 40, so the
    // chunk cannot be read.
    std::vector<uint8_t> cut(png.begin(), png.begin() + 40);
    EXPECT_THROW(atlas::PremultiplyPalette(cut, "page.png"), std::runtime_error);
    EXPECT_THROW(atlas::PngColourType({1, 2, 3}, "page.png"), std::runtime_error);
}

TEST(AtlasTablesTest, PageGroupsTakeFoldersAndSpritesInTableOrder) {
    const std::vector<std::string> ids = {"lawn/grass", "lawn/hole", "moles/dumb", "ui/pause", "ui/white", "fx/pow"};
    // An entry ending in a slash takes a whole folder, any other a single sprite. A sprite goes to
    // the first group that names it, and what no group names is collected in a last group called
    // "others". Groups use a palette unless they say otherwise.
    const auto groups = atlas::ResolvePageGroups(nlohmann::json::parse(R"({"groups": [
        {"name": "lawn", "sprites": ["lawn/", "moles/dumb", "ui/white"]},
        {"name": "ui", "sprites": ["ui/"], "palette": false}]})"), "pages.json", ids);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_TRUE(groups[0].palette);
    EXPECT_FALSE(groups[1].palette);
    EXPECT_EQ(groups[0].ids, (std::vector<std::string>{"lawn/grass", "lawn/hole", "moles/dumb", "ui/white"}));
    EXPECT_EQ(groups[1].ids, (std::vector<std::string>{"ui/pause"})) << "ui/white went to the first group naming it";
    EXPECT_EQ(groups[2].name, "others");
    EXPECT_EQ(groups[2].ids, (std::vector<std::string>{"fx/pow"}));

    struct Bad {
        const char* json;
        std::vector<std::string> mentions;
    };
    // A wrong entry is reported by its path in the table, down to the index in the list when the
    // list itself can be read. A folder that matches no sprite is an error too, so a renamed
    // folder does not go unnoticed.
    const std::vector<Bad> bad = {
        {R"({"groups": [{"name": "x", "sprites": ["gone/"]}]})", {"pages.json", "groups[0].sprites[0]", "gone/"}},
        {R"({"groups": [{"name": "x", "sprites": [3]}]})", {"groups[0].sprites[0]"}},
        {R"({"groups": [{"name": "x"}]})", {"groups[0]"}},
        {R"({"groups": [{"name": "x", "sprites": [], "palette": "no"}]})", {"groups[0]"}},
        {R"({"pages": []})", {"pages.json"}},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.json);
        try {
            atlas::ResolvePageGroups(nlohmann::json::parse(b.json), "pages.json", ids);
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& e) {
            for (const std::string& m : b.mentions) EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what();
        }
    }
}

TEST(AtlasTablesTest, DrawnSizesAndSvgOwnSizes) {
    const auto sizes = atlas::ReadDrawnSizes(nlohmann::json::parse(R"({"drawn": {"fx/pow": 1.5, "ui/hud": 0.8}})"), "s");
    EXPECT_DOUBLE_EQ(sizes.at("fx/pow"), 1.5);
    EXPECT_DOUBLE_EQ(sizes.at("ui/hud"), 0.8);
    // A drawn size has to be above zero, and the table has to sit under "drawn"; a table under
    // another key is refused and not taken as empty.
    EXPECT_THROW(atlas::ReadDrawnSizes(nlohmann::json::parse(R"({"drawn": {"fx/pow": 0}})"), "s"), std::runtime_error);
    EXPECT_THROW(atlas::ReadDrawnSizes(nlohmann::json::parse(R"({"sizes": {}})"), "s"), std::runtime_error);

    struct Case {
        const char* svg;
        int w, h;  // 0: an error naming the file
    };
    // Sizes may be plain numbers or px, in either order and with blanks around the equals sign,
    // and fractions are rounded: 40.4 gives 40. Other units such as cm, or a viewBox without width
    // and height, are errors.
    const std::vector<Case> cases = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="230" viewBox="0 0 200 230">)", 200, 230},
        {R"(<?xml version="1.0"?><svg height = "60px" width="40.4">)", 40, 60},
        {R"(<svg width="10cm" height="5cm">)", 0, 0},
        {R"(<svg viewBox="0 0 10 10">)", 0, 0},
        {"no svg here", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        // A width of 0 marks the cases that must fail.
        if (c.w == 0) {
            try {
                atlas::SvgOwnSize(c.svg, "art.svg");
                ADD_FAILURE() << "expected an error";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("art.svg"), std::string::npos) << e.what();
            }
        } else {
            EXPECT_EQ(atlas::SvgOwnSize(c.svg, "art.svg"), std::make_pair(c.w, c.h));
        }
    }
}

TEST(AtlasManifestTest, SettingsFallBackToDefaultAndRejectUnknownSprites) {
    const auto doc = nlohmann::json::parse(R"({"default": {"ppu": 50, "pivot": [0.5, 0.0]},
        "sprites": {"moles/dumb_up": {"pivot": [0.25, 1]}, "lawn/background": {"ppu": 311.7}}})");
    // Each setting falls back by itself: dumb_up has its own pivot with the default ppu of 50,
    // background its own ppu with the default pivot. fx/pow is absent from the table and takes
    // both defaults.
    const auto settings = atlas::ResolveSpriteSettings(doc, "sprites.json", {"moles/dumb_up", "lawn/background", "fx/pow"});
    EXPECT_DOUBLE_EQ(settings.at("moles/dumb_up").ppu, 50);
    EXPECT_DOUBLE_EQ(settings.at("moles/dumb_up").pivotX, 0.25);
    EXPECT_DOUBLE_EQ(settings.at("moles/dumb_up").pivotY, 1.0);
    EXPECT_DOUBLE_EQ(settings.at("lawn/background").ppu, 311.7);
    EXPECT_DOUBLE_EQ(settings.at("lawn/background").pivotY, 0.0);
    EXPECT_DOUBLE_EQ(settings.at("fx/pow").ppu, 50);

    struct Bad {
        const char* json;
        std::vector<std::string> mentions;
    };
    // Unknown names are errors at each level, be it a sprite, a field or a top-level key, so a
    // typing mistake cannot quietly leave a sprite on its defaults.
    const std::vector<Bad> bad = {
        {R"({"sprites": {"moles/ghost": {"ppu": 100}}})", {"sprites.json", "moles/ghost"}},
        {R"({"sprites": {"fx/pow": {"ppu": 0}}})", {"sprites.json", "fx/pow", "ppu"}},
        {R"({"sprites": {"fx/pow": {"pivot": [1]}}})", {"fx/pow", "pivot"}},
        {R"({"default": {"size": 3}})", {"default", "size"}},
        {R"({"sprite": {}})", {"sprite"}},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.json);
        try {
            atlas::ResolveSpriteSettings(nlohmann::json::parse(b.json), "sprites.json", {"fx/pow"});
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& e) {
            for (const std::string& m : b.mentions) EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what();
        }
    }
}

// A fresh directory per test, removed afterwards.
class AtlasLoadTest : public ::testing::Test {
protected:
    void WriteFile(const std::string& name, const std::string& text) const {
        // Binary mode keeps the bytes as given; text mode would rewrite line ends on some
        // platforms and damage the PNG signature that one test writes.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    void WritePng(const std::string& name, const atlas::Image& image) const {
        // The last argument is the length of a row in bytes, four for each pixel as the image is
        // stored without gaps.
        ASSERT_TRUE(stbi_write_png((dir_ / name).string().c_str(), image.width, image.height, 4, image.rgba.data(),
                                   image.width * 4));
    }

    // Must be declared before dir_, because members are initialised in that order and dir_ takes
    // its path from here.
    testsupport::TempFolder folder_{"thwackery-atlas"};
    const fs::path dir_ = folder_.path();
};

atlas::Image Filled(int w, int h, std::array<uint8_t, 4> colour) {
    atlas::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::copy(colour.begin(), colour.end(), image.at(x, y));
    return image;
}

TEST_F(AtlasLoadTest, PackedAtlasRoundTripsThroughTheManifest) {
    // Pack three pictures the way the build does, onto 40x40 pages so they need two.
    const std::vector<std::string> ids = {"fx/pow", "moles/dumb_up", "ui/white"};
    // With padding the sizes are 24 x 16, 34 x 34 and 8 x 8. The blue one leaves only 6 pixels
    // beside or below it on a page of 40, so the other two need a page of their own.
    const std::vector<atlas::Image> pictures = {Filled(20, 12, {255, 0, 0, 255}), Filled(30, 30, {0, 0, 255, 255}),
                                                Filled(4, 4, {255, 255, 255, 255})};
    std::vector<atlas::PackItem> items;
    for (size_t i = 0; i < ids.size(); ++i) items.push_back({ids[i], pictures[i].width, pictures[i].height});
    const atlas::Layout layout = atlas::PackLayout(items, 40, 2);
    ASSERT_EQ(layout.pages.size(), 2u);
    const auto settings = atlas::ResolveSpriteSettings(
        nlohmann::json::parse(R"({"sprites": {"moles/dumb_up": {"ppu": 250, "pivot": [0.5, 0]}}})"), "sprites.json", ids);

    std::vector<atlas::Image> pages;
    for (const atlas::PageSize& size : layout.pages) pages.emplace_back(size.width, size.height);
    std::vector<atlas::ManifestSprite> sprites;
    for (size_t i = 0; i < ids.size(); ++i) {
        const atlas::Placement& at = layout.placements[i];
        atlas::BlitExtruded(pages[static_cast<size_t>(at.page)], pictures[i], at.x, at.y, 2);
        // The manifest gets the placement of the picture itself, not of its extruded border, so
        // the border never shows up in a sprite's rectangle.
        sprites.push_back({ids[i], at.page, at.x, at.y, items[i].w, items[i].h, settings.at(ids[i])});
    }
    // The last sprite was stored trimmed: its pixels cover the middle of its own 8 x 16 rectangle.
    sprites[2].w = 8;
    sprites[2].h = 16;
    sprites[2].storedW = 4;
    sprites[2].storedH = 4;
    // Left, top, right and bottom as fractions of the full rectangle: 0.25 to 0.75 of 8 is 2 to 6,
    // and 0.375 to 0.625 of 16 is 6 to 10, which is 4 x 4 pixels, the size stored.
    const double area[4] = {0.25, 0.375, 0.75, 0.625};
    std::copy(std::begin(area), std::end(area), sprites[2].area);
    uint8_t white[4] = {};
    ASSERT_TRUE(atlas::IsFlat(pictures[2], white));
    // A difference in alpha alone is enough for a picture not to be flat.
    EXPECT_FALSE(atlas::IsFlat(Picture(2, 1, {{1, 2, 3, 4}, {1, 2, 3, 5}}), white));
    sprites[2].flat = true;
    // The alpha of 0.5 differs from the page's opaque white on purpose: reading 0.5 back shows
    // that the loader takes the colour from the manifest and not from the pixels.
    const double flatColour[4] = {1.0, 1.0, 1.0, 0.5};
    std::copy(std::begin(flatColour), std::end(flatColour), sprites[2].flatColour);
    WritePng("atlas0.png", pages[0]);
    WritePng("atlas1.png", pages[1]);
    WriteFile("atlas.json", atlas::ManifestText({{"atlas0.png", pages[0].width, pages[0].height},
                                                  {"atlas1.png", pages[1].width, pages[1].height}},
                                                 sprites));

    platform::Atlas atlas;
    std::string error;
    ASSERT_TRUE(Succeeded(atlas.Load(dir_)));
    ASSERT_EQ(atlas.pages().size(), 2u);
    EXPECT_EQ(atlas.ids(), ids);
    // Only whole ids match; the beginning of an existing one finds nothing.
    EXPECT_EQ(atlas.Find("moles/dumb"), nullptr);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        platform::Sprite sprite = atlas.Find(ids[i]);
        ASSERT_NE(sprite, nullptr);
        const atlas::Placement& at = layout.placements[i];
        EXPECT_EQ(sprite->id, ids[i]);
        EXPECT_EQ(sprite->page, at.page);
        EXPECT_EQ(sprite->x, at.x);
        EXPECT_EQ(sprite->y, at.y);
        const bool trimmed = ids[i] == "ui/white";
        EXPECT_EQ(sprite->w, trimmed ? 8 : pictures[i].width);
        EXPECT_EQ(sprite->h, trimmed ? 16 : pictures[i].height);
        // For the trimmed sprite, texW and texH give the 4 x 4 pixels on the page, while w and h
        // give the 8 x 16 it is laid out as. For the others the two are equal.
        EXPECT_EQ(sprite->texW, pictures[i].width);
        EXPECT_EQ(sprite->texH, pictures[i].height);
        EXPECT_FLOAT_EQ(sprite->left, trimmed ? 0.25f : 0.0f);
        EXPECT_FLOAT_EQ(sprite->top, trimmed ? 0.375f : 0.0f);
        EXPECT_FLOAT_EQ(sprite->right, trimmed ? 0.75f : 1.0f);
        EXPECT_FLOAT_EQ(sprite->bottom, trimmed ? 0.625f : 1.0f);
        EXPECT_FLOAT_EQ(sprite->texelsPerPixel, 1.0f) << "4 texels over half of 8 pixels";
        EXPECT_EQ(sprite->flat, trimmed);
        EXPECT_FLOAT_EQ(sprite->flatColour[3], trimmed ? 0.5f : 1.0f);
        // The page's entry comes from the manifest and the pixels from the PNG, so their sizes are
        // compared further down.
        const platform::AtlasPage& entry = atlas.pages()[static_cast<size_t>(sprite->page)];
        const auto decoded = atlas.DecodePage(static_cast<size_t>(sprite->page));
        ASSERT_TRUE(Succeeded(decoded));
        const platform::AtlasPixels& page = *decoded;
        EXPECT_EQ(sprite->pageW, entry.width);
        EXPECT_EQ(sprite->pageH, entry.height);
        // Texture coordinates of the stored rectangle's corners, worked out as the sprite loads.
        const float pw = static_cast<float>(entry.width), ph = static_cast<float>(entry.height);
        EXPECT_FLOAT_EQ(sprite->u0, static_cast<float>(at.x) / pw);
        EXPECT_FLOAT_EQ(sprite->v0, static_cast<float>(at.y) / ph);
        EXPECT_FLOAT_EQ(sprite->u1, static_cast<float>(at.x + pictures[i].width) / pw);
        EXPECT_FLOAT_EQ(sprite->v1, static_cast<float>(at.y + pictures[i].height) / ph);
        EXPECT_EQ(page.width, entry.width);
        EXPECT_EQ(page.height, entry.height);
        EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, static_cast<float>(settings.at(ids[i]).ppu));
        EXPECT_FLOAT_EQ(sprite->pivotY, static_cast<float>(settings.at(ids[i]).pivotY));
        // the decoded page holds the picture at the manifest's rectangle, corners included
        for (auto [px, py] : {std::pair{0, 0}, std::pair{sprite->texW - 1, sprite->texH - 1}}) {
            // The pixels lie row by row, so a pixel's offset is its row times the page's width
            // plus its column, times four bytes. The width must be the page's and not the
            // sprite's.
            const size_t offset = (static_cast<size_t>(sprite->y + py) * static_cast<size_t>(page.width) +
                                   static_cast<size_t>(sprite->x + px)) * 4;
            EXPECT_TRUE(std::equal(page.rgba.begin() + static_cast<long>(offset),
                                   page.rgba.begin() + static_cast<long>(offset) + 4, pictures[i].at(px, py)));
        }
    }
    EXPECT_FLOAT_EQ(atlas.Find("moles/dumb_up")->unitWidth(), 30.0f / 250.0f);
}

// Pages of every PNG kind come out as RGBA in bands of the rows asked for, top down, each row once; the last band
// is shorter when the height is no multiple of the band. The built content's own pages (palette with
// transparency, palette, true colour) decode to exactly what stb_image makes of them.
TEST_F(AtlasLoadTest, PagesDecodeInBandsToTheSamePixelsAsAWholeDecode) {
    struct Kind {
        const char* name;
        int channels;  // of the PNG written
        bool opaque;
    };
    // Seven rows are no multiple of 3, so bands of 3 come as 3, 3 and 1.
    const int w = 13, h = 7;
    std::vector<uint8_t> source(static_cast<size_t>(w * h * 4));
    // A row of 52 bytes starts at another point of this pattern than the rows around it, so
    // swapped, repeated or missing rows change the result.
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 37 + 11);
    std::string manifest = R"({"sprites": {}, "pages": [)";
    const std::vector<Kind> kinds = {{"grey", 1, true}, {"grey and alpha", 2, false}, {"rgb", 3, true}, {"rgba", 4, false}};
    for (size_t k = 0; k < kinds.size(); ++k) {
        std::vector<uint8_t> packed;
        // Keeps the first one to four channels of each source pixel, which gives every PNG kind
        // its own tightly packed buffer.
        for (int p = 0; p < w * h; ++p)
            for (int c = 0; c < kinds[k].channels; ++c) packed.push_back(source[static_cast<size_t>(p * 4 + c)]);
        const std::string name = "page" + std::to_string(k) + ".png";
        ASSERT_TRUE(stbi_write_png((dir_ / name).string().c_str(), w, h, kinds[k].channels, packed.data(),
                                   w * kinds[k].channels));
        manifest += std::string(k ? ", " : "") + R"({"file": ")" + name + R"(", "width": 13, "height": 7})";
    }
    WriteFile("atlas.json", manifest + "]}");
    platform::Atlas atlas;
    ASSERT_TRUE(Succeeded(atlas.Load(dir_)));

    for (size_t k = 0; k < kinds.size(); ++k) {
        SCOPED_TRACE(kinds[k].name);
        int stbW = 0, stbH = 0, stbChannels = 0;
        // The file's number equals the page's index in the manifest, so k names the same picture
        // for both decoders.
        stbi_uc* expected = stbi_load((dir_ / ("page" + std::to_string(k) + ".png")).string().c_str(), &stbW, &stbH,
                                      &stbChannels, 4);
        ASSERT_NE(expected, nullptr);
        // From single rows through an uneven split to the exact height, and 100 for a band larger
        // than the page.
        for (const int bandRows : {1, 3, 7, 100}) {
            SCOPED_TRACE("bands of " + std::to_string(bandRows));
            std::vector<uint8_t> got;
            std::vector<int> firstRows;
            ASSERT_TRUE(Succeeded(atlas.DecodePageBands(k, bandRows, [&](const platform::Atlas::PageBand& band) {
                // The rows collected so far must equal the band's first row, which rules out gaps,
                // repeats and a wrong order at once.
                EXPECT_EQ(band.firstRow, static_cast<int>(got.size()) / (w * 4));
                EXPECT_EQ(band.rows, std::min(bandRows, h - band.firstRow));
                EXPECT_EQ(band.opaque, kinds[k].opaque);
                firstRows.push_back(band.firstRow);
                got.insert(got.end(), band.rgba, band.rgba + band.rows * w * 4);
            })));
            // The number of bands is the height divided by the band and rounded up: (7 + 3 - 1) /
            // 3 = 3. A band of 100 counts as 7 rows and gives one.
            EXPECT_EQ(firstRows.size(), static_cast<size_t>((h + std::min(bandRows, h) - 1) / std::min(bandRows, h)));
            EXPECT_TRUE(std::equal(got.begin(), got.end(), expected, expected + w * h * 4) && got.size() == source.size());
        }
        stbi_image_free(expected);
    }

    platform::Atlas built;
    ASSERT_TRUE(Succeeded(built.Load(fs::path(THWACKERY_CONTENT_DIR) / "atlas")));
    std::set<int> kindsSeen;  // channels as stb_image reads the file: palette pages come out as 3 or 4
    for (size_t p = 0; p < built.pages().size(); ++p) {
        const platform::AtlasPage& page = built.pages()[p];
        int infoW = 0, infoH = 0, channels = 0;
        ASSERT_TRUE(stbi_info(page.file.string().c_str(), &infoW, &infoH, &channels)) << page.file;
        // insert reports false when this channel count was seen before, so the slow comparison of
        // whole pages runs once for each kind.
        if (!kindsSeen.insert(channels).second) continue;  // one page of each kind stands for all
        SCOPED_TRACE(page.file.string());
        const auto decoded = built.DecodePage(p);
        ASSERT_TRUE(Succeeded(decoded));
        const platform::AtlasPixels& pixels = *decoded;
        int stbW = 0, stbH = 0, stbChannels = 0;
        stbi_uc* expected = stbi_load(page.file.string().c_str(), &stbW, &stbH, &stbChannels, 4);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(pixels.width, stbW);
        EXPECT_EQ(pixels.height, stbH);
        // The size is tested first so that the comparison never reads past the end of expected. A
        // single boolean also keeps a failure from printing a whole page of bytes.
        EXPECT_TRUE(pixels.rgba.size() == static_cast<size_t>(stbW * stbH * 4) &&
                    std::equal(pixels.rgba.begin(), pixels.rgba.end(), expected));
        stbi_image_free(expected);
    }
    EXPECT_GE(kindsSeen.size(), 2u) << "the built pages hold pictures with and without transparency";
}

// A page that is not the picture the manifest promises fails, naming the file, before any band is handed out.
TEST_F(AtlasLoadTest, PageThatIsNotItsManifestsPictureFailsNamingTheFile) {
    WritePng("small.png", Filled(8, 4, {1, 2, 3, 255}));
    // The signature is right and only what follows is not, so the failure has to come from
    // decoding and not from a check of the first bytes.
    WriteFile("broken.png", std::string("\x89PNG\r\n\x1a\n") + "not really a picture");
    WriteFile("atlas.json", R"({"sprites": {}, "pages": [{"file": "small.png", "width": 8, "height": 5},
                                                        {"file": "broken.png", "width": 8, "height": 4}]})");
    platform::Atlas atlas;
    // Loading succeeds although the first page is 8 x 4 and promised as 8 x 5: the pictures are
    // held against the manifest only when they are decoded.
    ASSERT_TRUE(Succeeded(atlas.Load(dir_)));
    struct Case {
        size_t page;
        std::vector<std::string> mentions;
    };
    // The third case asks for index 2 where the manifest lists two pages, so the index itself has
    // to be refused.
    for (const Case& c : {Case{0, {"small.png", "8x4", "8x5"}}, Case{1, {"broken.png", "cannot decode"}},
                          Case{2, {"page 2", "does not exist"}}}) {
        // Counts the calls, as the error must come before the receiver has been given part of a
        // picture.
        int bands = 0;
        const std::string error = FailureOf(atlas.DecodePageBands(c.page, 2, [&](const platform::Atlas::PageBand&) { ++bands; }));
        EXPECT_EQ(bands, 0);
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
}

TEST_F(AtlasLoadTest, BrokenAtlasFailsNamingFileAndPathAndLeavesItEmpty) {
    WritePng("page.png", Filled(16, 16, {1, 2, 3, 255}));
    // The page is 16 x 16, the measure for the rectangles below; a sprite at x 10 and 8 wide, for
    // instance, ends at 18 and is off it.
    const std::string page = R"({"file": "page.png", "width": 16, "height": 16})";
    const std::string good = R"({"page": 0, "x": 2, "y": 2, "w": 8, "h": 8, "ppu": 100, "pivot": [0.5, 0.5]})";
    struct Case {
        const char* name;
        std::string manifest;  // empty: no atlas.json at all
        std::vector<std::string> mentions;
    };
    // Several numbers are chosen to look valid after a careless conversion. 4294967298 is 2^32 + 2
    // and would be cut to 2, and -4294967296 would be cut to 0, a page that exists. An x of
    // 2147483647 plus a width of 8 would overflow an int and turn negative, so the bounds check
    // must not add in int. 1e300 and -1e39 fit a double but not a float, and 1e400 not even a
    // double.
    const std::vector<Case> cases = {
        {"no manifest", "", {"atlas.json"}},
        {"not JSON", "{\"pages\": [", {"atlas.json"}},
        {"number no double holds", R"({"pages": [)" + page + R"(], "sprites": {}, "scale": 1e400})", {"atlas.json"}},
        {"page file missing", R"({"pages": [)" + page + R"(, {"file": "gone.png", "width": 4, "height": 4}], "sprites": {}})",
         {"gone.png", "pages[1]"}},
        {"page name not a string", R"({"pages": [{"file": 3, "width": 4, "height": 4}], "sprites": {}})",
         {"atlas.json", "pages[0].file"}},
        {"page without a size", R"({"pages": [{"file": "page.png", "width": 16}], "sprites": {}})",
         {"atlas.json", "pages[0]", "\"height\""}},
        {"page as a bare name", R"({"pages": ["page.png"], "sprites": {}})", {"atlas.json", "pages[0]"}},
        // Page names that reach a real file by leaving the atlas folder.
        {"page above the atlas folder",
         R"({"pages": [{"file": "../)" + dir_.filename().string() + R"(/page.png", "width": 16, "height": 16}], "sprites": {}})",
         {"atlas.json", "pages[0].file"}},
        {"page by an absolute path",
         R"({"pages": [{"file": ")" + (dir_ / "page.png").string() + R"(", "width": 16, "height": 16}], "sprites": {}})",
         {"atlas.json", "pages[0].file"}},
        {"page in a sub-folder", R"({"pages": [{"file": "./page.png", "width": 16, "height": 16}], "sprites": {}})",
         {"atlas.json", "pages[0].file"}},
        {"no sprites", R"({"pages": [)" + page + "]}", {"atlas.json", "sprites"}},
        {"page out of range",
         R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 1, "x": 0, "y": 0, "w": 4, "h": 4, "ppu": 100, "pivot": [0, 0]}}})",
         {"atlas.json", "sprites.\"ui/pause\".page"}},
        {"field missing", R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 0, "x": 0, "y": 0, "h": 4, "ppu": 100, "pivot": [0, 0]}}})",
         {"sprites.\"ui/pause\"", "\"w\""}},
        {"field of the wrong type",
         R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 0, "x": "0", "y": 0, "w": 4, "h": 4, "ppu": 100, "pivot": [0, 0]}}})",
         {"sprites.\"ui/pause\".x"}},
        {"rectangle off the page",
         R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 0, "x": 10, "y": 0, "w": 8, "h": 4, "ppu": 100, "pivot": [0, 0]}}})",
         {"sprites.\"ui/pause\"", "outside page 0"}},
        {"rectangle reaching past 2^31",
         R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 0, "x": 2147483647, "y": 0, "w": 8, "h": 4, "ppu": 100, "pivot": [0, 0]}}})",
         {"sprites.\"ui/pause\"", "outside page 0"}},
        {"height reaching past 2^31",
         R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 0, "x": 0, "y": 8, "w": 4, "h": 2147483645, "ppu": 100, "pivot": [0, 0]}}})",
         {"sprites.\"ui/pause\"", "outside page 0"}},
        {"number beyond an int",
         R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 0, "x": 4294967298, "y": 0, "w": 4, "h": 4, "ppu": 100, "pivot": [0, 0]}}})",
         {"sprites.\"ui/pause\".x", "out of range"}},
        {"negative number beyond an int",
         R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": -4294967296, "x": 0, "y": 0, "w": 4, "h": 4, "ppu": 100, "pivot": [0, 0]}}})",
         {"sprites.\"ui/pause\".page", "out of range"}},
        {"ppu beyond a float",
         R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 0, "x": 0, "y": 0, "w": 4, "h": 4, "ppu": 1e300, "pivot": [0, 0]}}})",
         {"sprites.\"ui/pause\".ppu", "out of range"}},
        {"pivot beyond a float",
         R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 0, "x": 0, "y": 0, "w": 4, "h": 4, "ppu": 100, "pivot": [0, -1e39]}}})",
         {"sprites.\"ui/pause\".pivot"}},
        {"bad pivot", R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 0, "x": 0, "y": 0, "w": 4, "h": 4, "ppu": 100, "pivot": 0.5}}})",
         {"sprites.\"ui/pause\".pivot"}},
        {"area not fractions",
         R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 0, "x": 0, "y": 0, "w": 4, "h": 4, "ppu": 100, "pivot": [0, 0], "stored": [2, 2], "area": [0, 0, 2, 1]}}})",
         {"sprites.\"ui/pause\".area[2]"}},
        {"flat colour out of range",
         R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 0, "x": 0, "y": 0, "w": 4, "h": 4, "ppu": 100, "pivot": [0, 0], "flat": [1, 1, 1]}}})",
         {"sprites.\"ui/pause\".flat"}},
        {"stored pixels off the page",
         R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 0, "x": 0, "y": 0, "w": 4, "h": 4, "ppu": 100, "pivot": [0, 0], "stored": [20, 2]}}})",
         {"sprites.\"ui/pause\"", "outside page 0"}},
        {"zero ppu", R"({"pages": [)" + page + R"(], "sprites": {"ui/pause": {"page": 0, "x": 0, "y": 0, "w": 4, "h": 4, "ppu": 0, "pivot": [0, 0]}}})",
         {"sprites.\"ui/pause\".ppu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // start from a good atlas each time, to see that a failed load empties it
        WriteFile("atlas.json", R"({"pages": [)" + page + R"(], "sprites": {"fx/pow": )" + good + "}}");
        platform::Atlas atlas;
        ASSERT_TRUE(Succeeded(atlas.Load(dir_)));
        // Makes sure the sprite was there before the failing load, so that finding nothing
        // afterwards means something.
        ASSERT_NE(atlas.Find("fx/pow"), nullptr);

        if (c.manifest.empty())
            fs::remove(dir_ / "atlas.json");
        else
            WriteFile("atlas.json", c.manifest);
        // The second Load runs on the same object that already holds the good atlas.
        const std::string error = FailureOf(atlas.Load(dir_));
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
        // Neither the old pages nor the old sprites may survive a failed load, not even when the
        // new manifest is wrong only in its last sprite.
        EXPECT_TRUE(atlas.pages().empty());
        EXPECT_EQ(atlas.Find("fx/pow"), nullptr);
    }
}

// A folder where the manifest belongs fails naming the manifest, not with the stream's own words.
TEST_F(AtlasLoadTest, AFolderInPlaceOfTheManifestFailsNamingIt) {
    // The path exists, so a check for existence alone would pass; the loader has to notice that it
    // is not a file.
    fs::create_directories(dir_ / "atlas.json");
    platform::Atlas atlas;
    std::string error = FailureOf(atlas.Load(dir_));
    EXPECT_NE(error.find((dir_ / "atlas.json").string() + ": not a regular file"), std::string::npos) << error;
}

TEST(AtlasTest, AddedSpritesAreFoundAndKeepTheirAddress) {
    platform::Atlas atlas;
    platform::SpriteInfo glove;
    glove.id = "gloves/left";
    glove.w = 220;
    glove.h = 220;
    glove.pixelsPerUnit = 250.0f;
    // A sprite can be added without any page or manifest, which lets a test or tool make sprites
    // in memory.
    atlas.Add(glove);
    platform::SpriteInfo pow;
    pow.id = "fx/pow";
    atlas.Add(pow);

    platform::Sprite found = atlas.Find("gloves/left");
    ASSERT_NE(found, nullptr);
    EXPECT_FLOAT_EQ(found->unitWidth(), 0.88f);
    // The ids come back sorted: the glove was added first and is listed second.
    EXPECT_EQ(atlas.ids(), (std::vector<std::string>{"fx/pow", "gloves/left"}));
    EXPECT_TRUE(atlas.pages().empty());

    glove.w = 110;
    glove.x = 55;
    glove.pageW = 1100;
    glove.pageH = 440;
    // The same id replaces the values in place, so the pointer found earlier sees them. u0 is 55 /
    // 1100 = 0.05, u1 is (55 + 110) / 1100 = 0.15, and v1 is 220 / 440 = 0.5, as the height was
    // left at 220.
    atlas.Add(glove);
    EXPECT_EQ(atlas.Find("gloves/left"), found) << "re-adding an id keeps the sprite where components point";
    EXPECT_EQ(found->w, 110);
    EXPECT_FLOAT_EQ(found->u0, 0.05f) << "its texture coordinates follow its rectangle, stored whole";
    EXPECT_FLOAT_EQ(found->u1, 0.15f);
    EXPECT_FLOAT_EQ(found->v1, 0.5f);
    EXPECT_EQ(atlas.Find("gloves/right"), nullptr);
}

}  // namespace
