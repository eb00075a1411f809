// Tests of the distance-field font: baking, measuring, alignment, line breaks, wrapping and the '?' fallback.
#include "platform/render/Font.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "tests/TempFolder.h"
#include "tools/fontbake/GreyPng.h"
#include "tests/ResultText.h"

namespace platform {
namespace {
using testsupport::Succeeded;
using testsupport::FailureOf;

// Checks a distance-field font from baking, through layout, to the baked file that is loaded back.
// The FontTest cases share one loaded Font and compare layouts with each other: Lay collects the
// quads of a text, ExpectShifted compares two sets vertex by vertex, and InkBounds turns quads and
// page texels back into the rectangle of visible ink. Tests of failing loads use a Font of their
// own. The GreyPng tests cover the encoder that can be passed to SaveBaked for the pages. Expected
// sizes are mostly taken from Measure, but a few numbers rest on the DejaVu face at this path.
const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font_ = new Font;
        ASSERT_TRUE(Succeeded(font_->Load(kFontFile)));
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }

    // Starts from an empty list with the default colour and no source tag, so the results of two
    // calls can be compared quad by quad. A maxWidth of 0 means no wrapping. laidOut, when given,
    // receives the size that Layout returned.
    static std::vector<DrawQuad> Lay(std::string_view text, float size, Rect box, HAlign h = HAlign::Left,
                                     VAlign v = VAlign::Top, float maxWidth = 0, Vec2* laidOut = nullptr) {
        std::vector<DrawQuad> quads;
        Vec2 s = font_->Layout(text, size, box, h, v, Color{}, maxWidth, quads, nullptr);
        if (laidOut) *laidOut = s;
        return quads;
    }

    // The screen rectangle covered by texels inside the outline (value at or above the edge) of all quads.
    static Rect InkBounds(const std::vector<DrawQuad>& quads) {
        // The bounds start inside out, so the first texel found sets all four of them. Text
        // without ink leaves them that way and yields a negative size, so callers must pass text
        // that draws something.
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (const DrawQuad& q : quads) {
            // Uses at, which throws for a page index outside the font instead of reading past the
            // pages.
            const Font::Page& page = font_->pages().at(static_cast<std::size_t>(q.index));
            // Vertex 3 is the top-left corner and vertex 1 the bottom-right, so together they give
            // the glyph's texel box. Multiplying by the page size and rounding undoes the
            // normalisation: u = 0.25 on a page 512 texels wide is texel 128.
            const int tx0 = static_cast<int>(std::lround(q.v[3].u * static_cast<float>(page.width)));
            const int ty0 = static_cast<int>(std::lround(q.v[3].v * static_cast<float>(page.height)));
            const int tx1 = static_cast<int>(std::lround(q.v[1].u * static_cast<float>(page.width)));
            const int ty1 = static_cast<int>(std::lround(q.v[1].v * static_cast<float>(page.height)));
            // Screen units per texel: a quad 30 units wide that covers 40 texels gives 0.75. The
            // quad must span at least one texel each way, or this divides by zero.
            const float sx = (q.v[1].x - q.v[0].x) / static_cast<float>(tx1 - tx0);
            const float sy = (q.v[3].y - q.v[0].y) / static_cast<float>(ty1 - ty0);
            for (int ty = ty0; ty < ty1; ++ty)
                for (int tx = tx0; tx < tx1; ++tx) {
                    // Lower values belong to the field around the outline. Counting them would
                    // measure the padded quad rather than the visible glyph.
                    if (page.alpha[static_cast<std::size_t>(ty * page.width + tx)] < Font::kOnEdge) continue;
                    const float x = q.v[3].x + (static_cast<float>(tx - tx0) + 0.5f) * sx;
                    // Texel rows run downwards while screen y grows upwards, so the offset is
                    // subtracted from the top edge. The half picks the texel's centre: with sy =
                    // 0.5, row 3 lies 1.75 below vertex 3.
                    const float y = q.v[3].y - (static_cast<float>(ty - ty0) + 0.5f) * sy;
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // Every vertex of b is the vertex of a moved by (dx, dy), with the same texture coordinates.
    static void ExpectShifted(const std::vector<DrawQuad>& a, const std::vector<DrawQuad>& b, float dx, float dy) {
        // A mismatch ends this helper before it can index past the end of b, but the calling test
        // runs on.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            for (int k = 0; k < 4; ++k) {
                // Positions get a small tolerance because moving the box changes the float
                // rounding. Texture coordinates do not depend on the box and must match exactly.
                EXPECT_NEAR(b[i].v[k].x - a[i].v[k].x, dx, 0.01f) << "quad " << i << " vertex " << k;
                EXPECT_NEAR(b[i].v[k].y - a[i].v[k].y, dy, 0.01f) << "quad " << i << " vertex " << k;
                EXPECT_EQ(b[i].v[k].u, a[i].v[k].u);
                EXPECT_EQ(b[i].v[k].v, a[i].v[k].v);
            }
    }

    static Font* font_;
};
Font* FontTest::font_ = nullptr;

TEST(FontLoadTest, FailureNamesTheFile) {
    const testsupport::TempFolder dir("thwackery-font");
    const auto garbage = dir / "not_a_font.ttf";
    std::ofstream(garbage, std::ios::binary) << "this is plain text and no font at all";
    const auto empty = dir / "empty.ttf";
    std::ofstream(empty, std::ios::binary).flush();

    for (const auto& file : {dir / "missing.ttf", garbage, empty}) {
        Font font;
        std::string error = FailureOf(font.Load(file));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_FALSE(font.loaded());
        EXPECT_TRUE(font.pages().empty());
        std::vector<DrawQuad> quads;
        EXPECT_EQ(font.Layout("abc", 48, {0, 0, 100, 100}, HAlign::Left, VAlign::Top, {}, 0, quads, nullptr), Vec2{});
        EXPECT_TRUE(quads.empty());
    }
}

// The build bakes, the game loads: the baked file gives back the same pages, metrics and layout, kerning included,
// whether its pages were written by stb_image_write or by the build's own encoder.
TEST_F(FontTest, BakedFileLoadsBackTheSameFont) {
    const testsupport::TempFolder dir("thwackery-font");
    const auto file = dir / "baked.font";
    const Font::PagePngEncoder zlibEncoder = [](const Font::Page& page, std::string& png) {
        return fontbake::EncodeGreyPng(page.alpha.data(), page.width, page.height, png);
    };
    for (const Font::PagePngEncoder& encoder : {Font::PagePngEncoder{}, zlibEncoder}) {
        SCOPED_TRACE(encoder ? "zlib encoder" : "stb_image_write");
        ASSERT_TRUE(Succeeded(font_->SaveBaked(file, encoder)));
        Font baked;
        ASSERT_TRUE(Succeeded(baked.LoadBaked(file)));

        ASSERT_EQ(baked.pages().size(), font_->pages().size());
        for (std::size_t p = 0; p < baked.pages().size(); ++p) {
            EXPECT_EQ(baked.pages()[p].width, font_->pages()[p].width);
            EXPECT_EQ(baked.pages()[p].height, font_->pages()[p].height);
            EXPECT_TRUE(baked.pages()[p].alpha == font_->pages()[p].alpha) << "page " << p;
        }
        EXPECT_EQ(baked.sdfSpread(), font_->sdfSpread());
        EXPECT_EQ(baked.lineHeight(30), font_->lineHeight(30));
        for (const char* text : {"AVA Wolf, Tomato", "caf\xc3\xa9 \xe2\x98\x85 \xe2\x82\xac" "9", "\x01unknown \xf0\x9f\x98\x80"}) {
            SCOPED_TRACE(text);
            std::vector<DrawQuad> a, b;
            const Rect box{10, 20, 300, 100};
            const Vec2 sa = font_->Layout(text, 37, box, HAlign::Center, VAlign::Middle, {}, 120, a, nullptr);
            const Vec2 sb = baked.Layout(text, 37, box, HAlign::Center, VAlign::Middle, {}, 120, b, nullptr);
            EXPECT_EQ(sa, sb);
            ExpectShifted(a, b, 0, 0);
        }
    }
}

// A page that cannot be encoded fails the save, naming the file.
TEST_F(FontTest, SavingFailsWhenAPageCannotBeEncoded) {
    const testsupport::TempFolder dir("thwackery-font");
    const auto file = dir / "unencodable.font";
    const std::string error = FailureOf(font_->SaveBaked(file, [](const Font::Page&, std::string&) { return false; }));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

// The baked pages' PNG writer: whatever the image, stb_image reads back the very bytes, and the smallest filter wins.
TEST(GreyPngTest, DecodesBackToTheSameBytes) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<uint8_t> pixels;
    };
    std::vector<uint8_t> ramp(40 * 9), noise(17 * 5), steps(64 * 3);
    // Each pixel is 6 above its left neighbour and 3 above the one over it. The last one comes to
    // 39 * 6 + 8 * 3 = 258, which wraps to 2 in a byte.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>((i % 40) * 6 + (i / 40) * 3);
    uint32_t seed = 12345;
    // The fixed seed gives the same noise on each run. The top byte is taken because the low bits
    // of a generator of this kind repeat after short periods, and the unsigned multiplication
    // wraps by definition.
    for (uint8_t& v : noise) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    // Each row of 64 is 32 black pixels followed by 32 white ones.
    for (std::size_t i = 0; i < steps.size(); ++i) steps[i] = i % 64 < 32 ? 0 : 255;
    const std::vector<Case> cases = {
        {"one pixel", 1, 1, {200}},
        {"one column", 1, 4, {0, 255, 1, 254}},
        {"a ramp (the filters' differences wrap below zero)", 40, 9, ramp},
        {"noise", 17, 5, noise},
        {"hard edges", 64, 3, steps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string png;
        ASSERT_TRUE(fontbake::EncodeGreyPng(c.pixels.data(), c.width, c.height, png));
        int w = 0, h = 0, channels = 0;
        // Asking for 0 channels keeps the image's own count, so the buffer has one byte per pixel
        // only when the PNG was stored as grey.
        stbi_uc* grey = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()),
                                              &w, &h, &channels, 0);
        ASSERT_NE(grey, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(channels, 1);
        EXPECT_TRUE(std::equal(c.pixels.begin(), c.pixels.end(), grey));
        stbi_image_free(grey);
    }
    std::string png = "untouched";
    // The pixel pointer is valid in both calls, so the zero side alone must make the encoder
    // refuse.
    EXPECT_FALSE(fontbake::EncodeGreyPng(ramp.data(), 0, 9, png));
    EXPECT_FALSE(fontbake::EncodeGreyPng(ramp.data(), 40, 0, png));
}

// A smooth field compresses under a predicting filter far better than unfiltered: the encoder does not keep filter 0.
TEST(GreyPngTest, SmoothImagesAreStoredSmallerThanUnfiltered) {
    std::vector<uint8_t> field(256 * 256);
    // Each pixel holds its distance from (128, 100), so neighbours differ by at most one, which
    // suits a predicting filter. The farthest corner, (0, 255), gives 201, so no value wraps in a
    // byte.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            field[static_cast<std::size_t>(y * 256 + x)] = static_cast<uint8_t>(std::hypot(x - 128.0, y - 100.0));
    std::string png, unfiltered;
    ASSERT_TRUE(fontbake::EncodeGreyPng(field.data(), 256, 256, png));
    // Filter 0 stores the rows as they are. This is the bare compressed stream, while png also
    // carries the signature and chunk headers, so the chosen filter has to win by more than that
    // overhead.
    ASSERT_TRUE(fontbake::detail::Deflate(fontbake::detail::Filtered(field.data(), 256, 256, 0), unfiltered));
    EXPECT_LT(png.size(), unfiltered.size());
}

TEST_F(FontTest, DamagedBakedFilesFailNamingTheFile) {
    const testsupport::TempFolder dir("thwackery-font");
    std::string error;
    ASSERT_TRUE(Succeeded(font_->SaveBaked(dir / "good.font")));
    std::ifstream in(dir / "good.font", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string hugeGlyphCount = good;
    hugeGlyphCount.replace(28, 4, "\xff\xff\xff\x7f");  // after the magic and five fields
    std::string brokenPage = good;
    brokenPage.replace(brokenPage.size() - 40, 8, "garbage!");
    // The first page's record: width, height and length, then its PNG.
    const std::size_t pageRecord = good.find("\x89PNG") - 12;
    std::string hugePage = good;
    hugePage.replace(pageRecord, 8, std::string("\x00\x00\x01\x00\x00\x00\x01\x00", 8));  // 65536 x 65536
    std::string otherSizedPage = good;
    uint32_t width = 0;
    for (int i = 0; i < 4; ++i) width |= uint32_t{static_cast<uint8_t>(good[pageRecord + static_cast<std::size_t>(i)])} << (8 * i);
    for (int i = 0; i < 4; ++i)  // one texel narrower than its PNG
        otherSizedPage[pageRecord + static_cast<std::size_t>(i)] = static_cast<char>((width - 1) >> (8 * i) & 0xFF);
    // The first glyph's record follows the count: codepoint, page, x, y, w, h. On page 0 at x = 2147483000,
    // 1000 wide: its right edge is past 2^31.
    std::string glyphPastTheIntLimit = good;
    glyphPastTheIntLimit.replace(36, 8, std::string("\x00\x00\x00\x00\x78\xfd\xff\x7f", 8));
    glyphPastTheIntLimit.replace(48, 4, std::string("\xe8\x03\x00\x00", 4));
    const std::vector<Case> cases = {
        {"a TrueType file", "\x00\x01\x00\x00 not baked"},
        {"empty", ""},
        {"cut after the metrics", good.substr(0, 30)},
        {"cut in the kerning", good.substr(0, good.size() / 3)},
        {"cut in a page", good.substr(0, good.size() - 100)},
        {"a glyph count past any font", hugeGlyphCount},
        {"a page that does not decode", brokenPage},
        {"a page past the largest size", hugePage},
        {"a page whose PNG has another size", otherSizedPage},
        {"a glyph reaching past 2^31", glyphPastTheIntLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / "damaged.font";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        Font font;
        error = FailureOf(font.LoadBaked(file));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_FALSE(font.loaded());
    }
    Font font;
    error = FailureOf(font.LoadBaked(dir / "missing.font"));
    EXPECT_NE(error.find("missing.font"), std::string::npos) << error;
}

TEST_F(FontTest, BakesDistanceFieldPages) {
    // Without a page the loop below would check nothing and still pass.
    ASSERT_FALSE(font_->pages().empty());
    for (const Font::Page& page : font_->pages()) {
        ASSERT_EQ(page.alpha.size(), static_cast<std::size_t>(page.width * page.height));
        const auto [lo, hi] = std::minmax_element(page.alpha.begin(), page.alpha.end());
        EXPECT_EQ(*lo, 0);                 // far outside every glyph
        EXPECT_GT(*hi, Font::kOnEdge);     // inside some glyph
    }
    // The edge is reported as a fraction of 255, the scale on which a byte texel runs from 0 to 1.
    EXPECT_FLOAT_EQ(font_->sdfEdge(), Font::kOnEdge / 255.0f);
    EXPECT_GT(font_->sdfSpread(), 0.0f);
    // The outline of 'H' at the base size lies where the field crosses the edge value: its ink fills the cap height.
    const Rect ink = InkBounds(Lay("H", Font::kBaseSize, {0, 0, 200, 200}, HAlign::Left, VAlign::Bottom));
    // InkBounds measures from texel centre to texel centre and so comes out about one texel short,
    // which the tolerance leaves room for.
    EXPECT_NEAR(ink.h, 0.73f * Font::kBaseSize, 2.0f);  // DejaVu's cap height is 0.73 em
}

TEST_F(FontTest, QuadsCarryKindPageColourAndSource) {
    std::vector<DrawQuad> quads;
    const Color red{1, 0, 0, 0.5f};
    // Only the address matters: Layout passes the pointer on to each quad as its source, and the
    // value is never read.
    const int tag = 0;
    font_->Layout("Hi there", 30, {10, 10, 300, 50}, HAlign::Left, VAlign::Top, red, 0, quads, &tag);
    ASSERT_EQ(quads.size(), 7u);  // the space draws nothing
    for (const DrawQuad& q : quads) {
        EXPECT_EQ(q.texture, TextureKind::Font);
        EXPECT_GE(q.index, 0);
        EXPECT_LT(q.index, static_cast<int>(font_->pages().size()));
        EXPECT_EQ(q.color, red);
        EXPECT_EQ(q.source, &tag);
        for (const DrawVertex& v : q.v) {
            EXPECT_GE(v.u, 0.0f);
            EXPECT_LE(v.u, 1.0f);
            EXPECT_GE(v.v, 0.0f);
            EXPECT_LE(v.v, 1.0f);
        }
        EXPECT_LT(q.v[0].x, q.v[1].x);  // bottom-left, bottom-right, top-right, top-left
        EXPECT_LT(q.v[1].y, q.v[2].y);
        EXPECT_LT(q.v[3].v, q.v[0].v);  // texture rows run top-down
    }
    // Appends rather than replaces.
    font_->Layout("ab", 30, {0, 0, 100, 50}, HAlign::Left, VAlign::Top, red, 0, quads, nullptr);
    // Seven quads from the first call and two from this one. A Layout that cleared the list would
    // leave 2.
    EXPECT_EQ(quads.size(), 9u);
}

// Empty text measures zero both ways, without even the height of a line. Spaces draw nothing
// either, but they keep their width and the height of one line.
TEST_F(FontTest, EmptyAndBlankText) {
    std::vector<DrawQuad> quads;
    EXPECT_EQ(font_->Layout("", 48, {0, 0, 100, 100}, HAlign::Center, VAlign::Middle, {}, 0, quads, nullptr), Vec2{});
    EXPECT_EQ(font_->Measure("", 48), Vec2{});
    const Vec2 blank = font_->Layout("   ", 48, {0, 0, 100, 100}, HAlign::Left, VAlign::Top, {}, 0, quads, nullptr);
    EXPECT_TRUE(quads.empty());
    EXPECT_GT(blank.x, 0.0f);
    EXPECT_FLOAT_EQ(blank.y, font_->ascent(48) + font_->descent(48));
}

TEST_F(FontTest, WidthGrowsWithTextAndScalesWithSize) {
    float previous = 0;
    for (const char* text : {"W", "Wh", "Wha", "What", "What?"}) {
        const Vec2 m = font_->Measure(text, 40);
        EXPECT_GT(m.x, previous) << text;
        // A single line is as high as ascent plus descent, whichever letters it holds; the line
        // height counts only from the second line on.
        EXPECT_FLOAT_EQ(m.y, font_->ascent(40) + font_->descent(40)) << text;
        previous = m.x;
    }
    for (float size : {12.0f, 48.0f, 100.0f}) {
        const Vec2 m = font_->Measure("Score: 1250", size);
        // Widths scale in proportion to the size, so at 12 the text is a quarter as wide as at 48.
        EXPECT_NEAR(m.x, font_->Measure("Score: 1250", 48).x * size / 48, 0.01f);
        Vec2 laid;
        // The box is far smaller than the text. With no maxWidth it only anchors the text and
        // neither wraps nor shrinks it, so the size equals what Measure gives.
        Lay("Score: 1250", size, {0, 0, 10, 10}, HAlign::Left, VAlign::Top, 0, &laid);
        EXPECT_EQ(laid, m);
    }
}

// The margin of one unit makes sure that the narrower pair comes from kerning and not from
// rounding.
TEST_F(FontTest, KerningComesFromTheFont) {
    // DejaVu tucks V under A; two glyphs that do not kern add up exactly.
    EXPECT_LT(font_->Measure("AV", 48).x, font_->Measure("A", 48).x + font_->Measure("V", 48).x - 1.0f);
    EXPECT_FLOAT_EQ(font_->Measure("HH", 48).x, 2 * font_->Measure("H", 48).x);
}

TEST_F(FontTest, AlignmentPlacesTheInkInTheBox) {
    const Rect box{50, 70, 400, 300};
    const float size = 48;
    struct Case {
        HAlign h;
        VAlign v;
    };
    for (const Case c : {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Center, VAlign::Top}, Case{HAlign::Right, VAlign::Top},
                         Case{HAlign::Left, VAlign::Middle}, Case{HAlign::Center, VAlign::Middle},
                         Case{HAlign::Right, VAlign::Middle}, Case{HAlign::Left, VAlign::Bottom},
                         Case{HAlign::Center, VAlign::Bottom}, Case{HAlign::Right, VAlign::Bottom}}) {
        SCOPED_TRACE(testing::Message() << "h " << static_cast<int>(c.h) << " v " << static_cast<int>(c.v));
        // HOH reads the same from both ends, so the middle of its ink can stand for the middle of
        // the line when centring is checked.
        const Rect ink = InkBounds(Lay("HOH", size, box, c.h, c.v));
        EXPECT_GE(ink.x, box.x);
        EXPECT_LE(ink.x + ink.w, box.x + box.w);
        EXPECT_GE(ink.y, box.y);
        EXPECT_LE(ink.y + ink.h, box.y + box.h);
        const float inkCx = ink.x + ink.w / 2, inkCy = ink.y + ink.h / 2;
        switch (c.h) {
            // A glyph's ink starts a little way in from the pen position, so a gap of up to 0.15 *
            // 48 = 7.2 is accepted.
            case HAlign::Left: EXPECT_LT(ink.x - box.x, 0.15f * size); break;
            case HAlign::Center: EXPECT_NEAR(inkCx, box.x + box.w / 2, 1.5f); break;
            case HAlign::Right: EXPECT_LT(box.x + box.w - (ink.x + ink.w), 0.15f * size); break;
        }
        switch (c.v) {
            // The ascent is what meets the top of the box, and capitals do not reach that high, so
            // up to 0.3 * 48 = 14.4 may stay free above them.
            case VAlign::Top: EXPECT_LT(box.y + box.h - (ink.y + ink.h), 0.3f * size); break;
            // What gets centred is the ascent plus descent, not the ink, so the ink's middle only
            // comes close: within 0.05 * 48 = 2.4.
            case VAlign::Middle: EXPECT_NEAR(inkCy, box.y + box.h / 2, 0.05f * size); break;
            case VAlign::Bottom: EXPECT_LT(ink.y - box.y, 0.3f * size); break;
        }
    }
}

TEST_F(FontTest, AlignmentMovesEachLineByTheFreeSpace) {
    const char* text = "Level 12\nLocked";  // 7 visible glyphs on the wider first line, 6 on the second
    const float size = 36;
    const Vec2 m = font_->Measure(text, size);
    const float secondWidth = font_->Measure("Locked", size).x;
    // The shifts expected below take the first line as the widest, so the test stops here if the
    // font makes it otherwise.
    ASSERT_LT(secondWidth, m.x);
    const Rect fitted{100, 200, m.x, m.y};
    const Rect wide{100, 200, m.x + 120, m.y + 80};  // 120 px to spare across, 80 px up and down
    const auto reference = Lay(text, size, fitted, HAlign::Left, VAlign::Top);
    ASSERT_EQ(reference.size(), 13u);
    // Both helpers split at the seventh quad, which holds only while the first line draws seven
    // glyphs and its space none. The check for 13 quads comes first so that the iterators stay in
    // range.
    auto first = [](const std::vector<DrawQuad>& q) { return std::vector<DrawQuad>(q.begin(), q.begin() + 7); };
    auto second = [](const std::vector<DrawQuad>& q) { return std::vector<DrawQuad>(q.begin() + 7, q.end()); };

    for (HAlign h : {HAlign::Left, HAlign::Center, HAlign::Right})
        for (VAlign v : {VAlign::Top, VAlign::Middle, VAlign::Bottom}) {
            SCOPED_TRACE(testing::Message() << "h " << static_cast<int>(h) << " v " << static_cast<int>(v));
            // A box of exactly the measured size leaves nothing to distribute: the widest line stays put.
            ExpectShifted(first(reference), first(Lay(text, size, fitted, h, v)), 0, 0);

            // The part of the free width that goes to the left of a line. The second line adds the
            // same part of its own shortfall: if it is 30 narrower, Right moves it by 120 + 30 =
            // 150.
            const float share = h == HAlign::Left ? 0.0f : h == HAlign::Center ? 0.5f : 1.0f;
            // Screen y grows upwards and the wide box has the same bottom edge with a top 80
            // higher, so Top moves the text up by 80, Middle by half of that and Bottom not at
            // all.
            const float dy = v == VAlign::Top ? 80.0f : v == VAlign::Middle ? 40.0f : 0.0f;
            const auto moved = Lay(text, size, wide, h, v);
            ExpectShifted(first(reference), first(moved), 120 * share, dy);
            // The narrower line is aligned on its own width.
            ExpectShifted(second(reference), second(moved), 120 * share + (m.x - secondWidth) * share, dy);
        }
}

TEST_F(FontTest, NewlinesStackLinesOneLineHeightApart) {
    const float size = 40;
    Vec2 laid;
    // Three breaks make four lines, the third of them blank. The blank line draws nothing but
    // still takes its height, so "ef" lands three line heights below "ab".
    const auto both = Lay("ab\ncd\n\nef", size, {0, 0, 500, 500}, HAlign::Left, VAlign::Top, 0, &laid);
    EXPECT_FLOAT_EQ(laid.y, font_->ascent(size) + font_->descent(size) + 3 * font_->lineHeight(size));
    // The block is as wide as its widest line, and the test lets the font decide which of the two
    // that is.
    EXPECT_FLOAT_EQ(laid.x, font_->Measure("ab", size).x > font_->Measure("cd", size).x ? font_->Measure("ab", size).x
                                                                                       : font_->Measure("cd", size).x);
    ASSERT_EQ(both.size(), 6u);
    const auto cd = Lay("cd", size, {0, 0, 500, 500});
    const auto ef = Lay("ef", size, {0, 0, 500, 500});
    ExpectShifted(cd, std::vector<DrawQuad>(both.begin() + 2, both.begin() + 4), 0, -font_->lineHeight(size));
    ExpectShifted(ef, std::vector<DrawQuad>(both.begin() + 4, both.end()), 0, -3 * font_->lineHeight(size));
    EXPECT_GT(font_->lineHeight(size), font_->ascent(size));
    // Windows line ends break the same way, a tab is a space, other control characters draw nothing.
    ExpectShifted(both, Lay("ab\r\ncd\r\n\r\nef", size, {0, 0, 500, 500}), 0, 0);
    EXPECT_EQ(font_->Measure("a\tb", size), font_->Measure("a b", size));
    // The literal is split because b is itself a hex digit and would be drawn into the escape
    // before it.
    ExpectShifted(Lay("ab", size, {0, 0, 500, 500}), Lay("a\x01\x7F" "b", size, {0, 0, 500, 500}), 0, 0);
}

TEST_F(FontTest, WrapsAtSpacesWithinMaxWidth) {
    const float size = 32;
    const Rect box{20, 0, 1000, 400};
    // The limits come from measured widths rather than fixed numbers: fits + 1 has room for "one
    // two" on one line and fits - 1 has not.
    const float fits = font_->Measure("one two", size).x;
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<const char*> lines;
    };
    // In the "i WWWW" case the line first breaks at the space. The word alone is still half a unit
    // too wide for a line, so it breaks again after its third W.
    const std::vector<Case> cases = {
        {"one two three", 0, {"one two three"}},                   // no wrapping asked
        {"one two three", fits + 1, {"one two", "three"}},         // breaks at the last space that fits
        {"one two three", fits - 1, {"one", "two", "three"}},
        {"one   two", font_->Measure("one", size).x + 2, {"one", "two"}},  // the spaces at a break are dropped
        {"one two\nthree four", fits + 1, {"one two", "three", "four"}},
        {"abcdefghij", font_->Measure("abcd", size).x + 0.5f, {"abcd", "efgh", "ij"}},  // a long word breaks between letters
        {"a abcdefghij", font_->Measure("abcd", size).x + 0.5f, {"a", "abcd", "efgh", "ij"}},
        {"i WWWW", font_->Measure("WWWW", size).x - 0.5f, {"i", "WWW", "W"}},  // after a break the word still overflows
        {"WW", 1, {"W", "W"}},  // a glyph wider than the limit still gets a line of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Vec2 laid;
        const auto quads = Lay(c.text, size, box, HAlign::Left, VAlign::Top, c.maxWidth, &laid);
        // Same quads as laying out each expected line by itself, one line height further down each time.
        std::size_t at = 0;
        float widest = 0;
        for (std::size_t k = 0; k < c.lines.size(); ++k) {
            const auto alone = Lay(c.lines[k], size, box);
            // Fatal, because the iterators below would run past the end of quads if the text had
            // wrapped differently.
            ASSERT_LE(at + alone.size(), quads.size());
            ExpectShifted(alone, std::vector<DrawQuad>(quads.begin() + static_cast<long>(at),
                                                        quads.begin() + static_cast<long>(at + alone.size())),
                          0, -font_->lineHeight(size) * static_cast<float>(k));
            // Counts the quads already matched: once "one two" has used six, the quads of "three"
            // are looked for from index 6.
            at += alone.size();
            widest = std::max(widest, font_->Measure(c.lines[k], size).x);
        }
        // Quads left over would mean a further line, or a space at a break that was drawn after
        // all.
        EXPECT_EQ(at, quads.size());
        EXPECT_FLOAT_EQ(laid.x, widest);
        EXPECT_FLOAT_EQ(laid.y, font_->ascent(size) + font_->descent(size) +
                                    font_->lineHeight(size) * static_cast<float>(c.lines.size() - 1));
        // Leaves out the case without a limit, where maxWidth is 0, and the one with limit 1,
        // where a single W is wider than the limit by design.
        if (c.maxWidth > 1) {
            EXPECT_LE(laid.x, c.maxWidth);
        }
    }
}

TEST_F(FontTest, UnknownCodepointsDrawAsQuestionMark) {
    const Rect box{0, 0, 300, 100};
    const auto question = Lay("?", 48, box);
    ASSERT_EQ(question.size(), 1u);
    for (const char* text : {"\xE4\xB8\xAD",  // a CJK ideograph the font lacks
                             "\xFF",            // a byte that never starts UTF-8
                             "\xE2\x82",        // a sequence cut short
                             "\xC0\xAF",        // an overlong '/'
                             "\xED\xA0\x80"}) {  // a surrogate
        SCOPED_TRACE(testing::Message() << "bytes " << testing::PrintToString(std::string(text)));
        const auto quads = Lay(text, 48, box);
        // One question mark stands for the whole sequence: the three bytes of the surrogate give
        // one quad, not three.
        ASSERT_EQ(quads.size(), 1u);
        ExpectShifted(question, quads, 0, 0);
        EXPECT_EQ(font_->Measure(text, 48), font_->Measure("?", 48));
    }
    // Letters around a bad byte keep their own glyphs.
    const auto mixed = Lay("a\xFF" "b", 48, box);
    ASSERT_EQ(mixed.size(), 3u);
    // Equal texture coordinates show that both quads draw the same glyph, without the test knowing
    // where on the page it lies.
    EXPECT_EQ(mixed[1].v[0].u, question[0].v[0].u);
    EXPECT_NE(mixed[0].v[0].u, question[0].v[0].u);
    // The baked symbols and Latin-1 letters are glyphs of their own.
    for (const char* text : {"\xC3\xA9" /* é */, "\xC3\x97" /* × */, "\xE2\x80\xA6" /* … */, "\xE2\x98\x85" /* ★ */,
                             "\xC3\x9F" /* ß */}) {
        SCOPED_TRACE(text);
        const auto quads = Lay(text, 48, box);
        ASSERT_EQ(quads.size(), 1u);
        // Folds u and v into one number, so a glyph that shares its u with the question mark but
        // lies in another row still counts as different.
        EXPECT_NE(quads[0].v[0].u + quads[0].v[0].v * 7, question[0].v[0].u + question[0].v[0].v * 7);
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Shrinking to fit: a text that fits keeps its size; one too wide or too tall shrinks until it fits, wrapping at
// spaces first when it may and never breaking inside a word; the floor holds.
TEST_F(FontTest, FitSizeShrinksOnlyWhatDoesNotFit) {
    // The boxes below are built from the text's own size at 58. The first one gets 2 units to
    // spare each way, so rounding cannot turn a fit into a miss.
    const float full = font_->Measure("CHOOSE A LEVEL", 58).x;
    const float lineH = font_->Measure("A", 58).y;
    struct Case {
        const char* what;
        const char* text;
        Vec2 box;
        bool wrap;
        float minSize;
        bool shrinks;
    } cases[] = {
        {"fits as it is", "CHOOSE A LEVEL", {full + 2, lineH + 2}, false, 10, false},
        {"a line too wide", "CHOOSE A LEVEL", {full * 0.7f, lineH + 2}, false, 10, true},
        {"wraps to two lines in a tall box", "CHOOSE A LEVEL", {full * 0.7f, lineH * 3}, true, 10, false},
        {"a long word in a narrow box", "THWACKERY", {120, lineH * 5}, true, 10, true},
        {"the floor", "CHOOSE A LEVEL", {20, 5}, false, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float size = font_->FitSize(c.text, 58, c.box, c.wrap, c.minSize);
        EXPECT_EQ(size < 58.0f, c.shrinks);
        EXPECT_GE(size, c.minSize);
        // In this case the text does not fit its box even at the smallest size, so the checks for
        // fitting are skipped and only the exact floor is expected.
        if (c.minSize == 30) {
            EXPECT_EQ(size, 30.0f);
            continue;
        }
        // The box width is passed as the wrap limit only when wrapping is allowed; 0 measures the
        // text as a single line.
        const Vec2 laid = font_->Measure(c.text, size, c.wrap ? c.box.x : 0);
        EXPECT_LE(laid.x, c.box.x);
        EXPECT_LE(laid.y, c.box.y);
        // Each word alone fits the width at the size chosen, so no line breaks inside a word.
        for (std::string_view word : {"CHOOSE", "LEVEL", "THWACKERY"})
            if (std::string_view(c.text).find(word) != std::string_view::npos) {
                EXPECT_LE(font_->Measure(word, size).x, c.box.x) << word;
            }
        // The largest such size: a step bigger would not fit.
        if (size < 58.0f) {
            // Dividing by 0.95 tries a size about five percent bigger: 40 becomes 42.1.
            const Vec2 bigger = font_->Measure(c.text, size / 0.95f, c.wrap ? c.box.x : 0);
            // When wrapping, Measure would break an overlong word between letters and the block
            // could still fit, so the word's own width is checked too. THWACKERY can be written
            // out here because it is the only wrapped case that shrinks.
            const bool wordTooWide = font_->Measure(c.wrap ? "THWACKERY" : c.text, size / 0.95f).x > c.box.x;
            EXPECT_TRUE(bigger.x > c.box.x || bigger.y > c.box.y || wordTooWide);
        }
    }
    // Wrapping in a tall box keeps a bigger size than one line in the same width.
    EXPECT_GT(font_->FitSize("CHOOSE A LEVEL", 58, {full * 0.7f, lineH * 3}, true, 10),
              font_->FitSize("CHOOSE A LEVEL", 58, {full * 0.7f, lineH * 3}, false, 10));
}

}  // namespace
}  // namespace platform
