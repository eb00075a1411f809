// Font: a TrueType font baked into signed-distance-field glyph pages, and the text layout that turns UTF-8 into glyph quads.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/DrawList.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace platform {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Glyphs are baked once at a base size as distance fields, so one page serves every text size:
// a renderer draws the glyph where the sampled value is above sdfEdge(), smoothing over about one screen pixel.
// Sizes are em sizes in screen pixels, like a CSS or UI font size.
class Font {
public:
    static constexpr float kBaseSize = 48.0f;  // em size the glyphs are baked at, pixels
    static constexpr int kPadding = 8;          // texels of distance field around each glyph's outline
    static constexpr int kOnEdge = 180;         // SDF value (0..255) on the outline; more is inside
    static constexpr int kPageSize = 1024;      // widest glyph page, texels

    struct Page {
        int width = 0, height = 0;
        std::vector<uint8_t> alpha;  // one byte per texel, row 0 = top
    };

    // Reads and bakes the font: ASCII 32-126, Latin-1 160-255 (with ×) and a few symbols (… – — ‘ ’ “ ” • € ★ ☆)
    // where the font has them.
    // A failure naming the file when the file cannot be read or is not a TrueType font.
    Status Load(const std::filesystem::path& ttf);
    // Turns a page into the bytes of a one-channel (grey) PNG; false when it cannot.
    using PagePngEncoder = std::function<bool(const Page& page, std::string& png)>;
    // Writes the baked font (metrics, glyphs, kerning and the pages as grey PNGs) to one file, which LoadBaked
    // reads back without baking again: the build bakes, the game loads. The pages are encoded with encode, or with
    // stb_image_write when it is empty. A failure and its reason when it cannot.
    Status SaveBaked(const std::filesystem::path& file, const PagePngEncoder& encode = {}) const;
    // A failure naming the file when it is not a baked font of this version or any part of it is out of
    // bounds (counts, pages past kMaxBakedPageSide texels a side, glyphs outside their page).
    Status LoadBaked(const std::filesystem::path& file);
    static constexpr int kMaxBakedPageSide = 4096;
    bool loaded() const { return !glyphs_.empty(); }

    const std::vector<Page>& pages() const { return pages_; }
    float sdfEdge() const { return static_cast<float>(kOnEdge) / 255.0f; }
    // How much the sampled value (0..1) changes per page texel of distance from the outline.
    float sdfSpread() const { return sdfSpread_; }

    // Lays out UTF-8 text at pixelSize in box (screen pixels, origin bottom-left). Lines split at '\n' and,
    // when maxWidth > 0, wrap at spaces (a word longer than maxWidth breaks between letters). Each line is aligned
    // horizontally in the box, the block of lines vertically. Appends one quad per visible glyph (TextureKind::Font,
    // index = page) in colour and tagged with source; returns the laid-out width (widest line) and height
    // (ascent of the first line to descent of the last). Codepoints the font lacks draw as '?'.
    Vec2 Layout(std::string_view text, float pixelSize, const Rect& box, HAlign h, VAlign v, Color color,
                float maxWidth, std::vector<DrawQuad>& out, const void* source) const;
    // The size Layout would return for the text, wrapped at maxWidth when it is above 0.
    Vec2 Measure(std::string_view text, float pixelSize, float maxWidth = 0) const;
    // The largest size, at most pixelSize and at least minSize, at which the text fits the box: every word within
    // its width (lines wrap at spaces when wrap is set) and the block of lines within its height. Game UI text
    // shrinks to fit its box rather than spilling out of it.
    float FitSize(std::string_view text, float pixelSize, Vec2 box, bool wrap, float minSize) const;

    // Vertical metrics at pixelSize: ascent above the baseline, descent below it (positive), baseline to baseline.
    float ascent(float pixelSize) const { return ascent_ * pixelSize / kBaseSize; }
    float descent(float pixelSize) const { return descent_ * pixelSize / kBaseSize; }
    float lineHeight(float pixelSize) const { return (ascent_ + descent_ + lineGap_) * pixelSize / kBaseSize; }

private:
    struct Glyph {
        char32_t codepoint = 0;
        int page = -1;           // -1: nothing to draw (a space)
        int x = 0, y = 0;        // top-left texel in the page
        int w = 0, h = 0;        // texels
        float xoff = 0, yoff = 0;  // bitmap top-left from the pen position, base pixels, y down
        float advance = 0;         // base pixels
    };
    struct Line {
        std::size_t begin = 0, end = 0;  // range in the glyph sequence
        float width = 0;                 // base pixels
    };
    struct Baker;  // the steps of Load, in Font.cpp

    // Both fill the caller's list (reused: layout runs whenever a label changes).
    void ToGlyphs(std::string_view text, std::vector<int>& out) const;
    void BreakLines(const std::vector<int>& glyphs, float maxWidthBase, std::vector<Line>& lines) const;
    // The text's glyphs broken into lines at the size (maxWidth 0: no wrapping), and the size of the block
    // they make in pixels; {0, 0} when nothing draws.
    Vec2 LaidOutLines(std::string_view text, float pixelSize, float maxWidth, std::vector<int>& glyphs,
                      std::vector<Line>& lines) const;
    float Kern(int left, int right) const;

    std::vector<Page> pages_;
    std::vector<Glyph> glyphs_;
    std::unordered_map<char32_t, int> byCodepoint_;
    std::unordered_map<uint32_t, float> kerning_;  // (left << 16 | right) glyph numbers -> base pixels
    int fallback_ = -1;                            // the '?' glyph
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // base pixels
    float sdfSpread_ = 0;
    // Layout's, Measure's and FitSize's lists, reused from call to call (none calls another while it holds
    // them): each holds nothing between calls.
    mutable std::vector<char32_t> codepoints_;
    mutable std::vector<int> glyphList_;
    mutable std::vector<Line> lines_;
};

}  // namespace platform
