// Font: bakes signed-distance-field glyph pages with stb_truetype and lays out UTF-8 text into glyph quads.
#include "platform/render/Font.h"

#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>

#include "platform/core/Storage.h"

namespace platform {
namespace {

// Negative, so it can never be a glyph index. Code that walks a glyph sequence has to test for it
// before indexing `glyphs_`.
constexpr int kNewline = -1;                       // marks a line break in a glyph sequence
// 64 MiB, applied to TrueType files and baked files alike.
constexpr std::size_t kMaxFontBytes = 64u << 20;  // refuse anything larger than a plausible font file
constexpr char32_t kReplacement = 0xFFFD;

// The codepoints baked into the pages.
std::vector<char32_t> BakedCodepoints() {
    // The order here decides the glyph indices, and with them the kerning keys and the saved file.
    // The list has 95 + 96 + 11 = 202 entries, so an index fits easily in the 16 bits a kerning
    // key gives it.
    std::vector<char32_t> cps;
    for (char32_t c = 32; c <= 126; ++c) cps.push_back(c);
    for (char32_t c = 160; c <= 255; ++c) cps.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2605, 0x2606})
        cps.push_back(c);
    return cps;
}

// Decodes UTF-8; malformed sequences (bad lead or continuation bytes, overlong forms, surrogates) become U+FFFD.
void DecodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    // The lead byte tells how many continuation bytes follow (`extra`) and gives the top bits;
    // each continuation byte adds six more. The euro sign E2 82 AC starts as 2, becomes 0x82 and
    // then 0x20AC.
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            // A stray continuation byte or an impossible lead byte costs one replacement character
            // and one byte, so decoding picks up again at the next byte.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j <= static_cast<std::size_t>(extra); ++j) {
            if (i + j >= s.size()) break;
            const auto c = static_cast<unsigned char>(s[i + j]);
            if ((c & 0xC0) != 0x80) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        // The byte that broke the sequence is not skipped: E2 followed by 'A' gives one U+FFFD and
        // then the 'A'.
        if (j <= static_cast<std::size_t>(extra)) {  // truncated sequence: skip what was read
            out.push_back(kReplacement);
            i += j;
            continue;
        }
        // Indexed by `extra`: the smallest codepoint that needs that many continuation bytes. C0
        // 80 decodes to 0, which is below 0x80 and therefore overlong. Here the whole sequence was
        // well formed in shape, so it is consumed and becomes a single U+FFFD.
        static constexpr char32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        out.push_back(cp);
        i += j;
    }
}

// Big-endian, as font files store their numbers, unlike the baked file's fields. The caller makes
// sure that four bytes exist at `at`.
uint32_t ReadU32(const std::vector<uint8_t>& d, std::size_t at) {
    return uint32_t{d[at]} << 24 | uint32_t{d[at + 1]} << 16 | uint32_t{d[at + 2]} << 8 | uint32_t{d[at + 3]};
}

// stb_truetype trusts the file's table directory; check it lies inside the data before handing the font over.
bool TableDirectoryFits(const std::vector<uint8_t>& d, int offset) {
    const auto at = static_cast<std::size_t>(offset);
    // A negative offset makes `at` a huge number, so the sign is tested before `at` is used. The
    // 12 bytes are the header, whose bytes 4 and 5 hold the number of tables.
    if (offset < 0 || at + 12 > d.size()) return false;
    const std::size_t tables = std::size_t{d[at + 4]} << 8 | d[at + 5];
    if (tables == 0 || at + 12 + tables * 16 > d.size()) return false;
    for (std::size_t t = 0; t < tables; ++t) {
        // Each record takes 16 bytes, with the table's start at byte 8 and its length at byte 12.
        // The sum is made in 64 bits: a start of 0xFFFFFFFF plus a length of 1 would wrap to 0 in
        // 32 bits and pass.
        const std::size_t record = at + 12 + t * 16;
        const std::uint64_t start = ReadU32(d, record + 8), length = ReadU32(d, record + 12);
        if (start + length > d.size()) return false;
    }
    return true;
}

// The baked-font file: little-endian fields after a magic that names the layout.
constexpr char kBakedMagic[8] = {'T', 'H', 'W', 'F', 'O', 'N', 'T', '1'};
// Limits for the counts in a baked file, tested before memory is reserved for them. 1 << 16 glyphs
// is also as many as the 16-bit halves of a kerning key can name.
constexpr uint32_t kMaxBakedGlyphs = 1u << 16, kMaxBakedKerning = 1u << 20, kMaxBakedPages = 16;

// Collects the file in memory. What it writes must be read back by Reader in the same order and
// with the same types, as the fields carry no tags.
struct Writer {
    std::string bytes;
    void U32(uint32_t v) {
        // Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    }
    void I32(int v) { U32(static_cast<uint32_t>(v)); }
    // Copies the float's bits, so the value read back is exactly the one saved, with no rounding
    // through text.
    void F32(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
};

// Reads fields off the file's bytes; any read past the end marks the reader failed and returns zeros.
struct Reader {
    // A reference, so the file's bytes must outlive the reader.
    const std::vector<uint8_t>& bytes;
    std::size_t at = 0;
    bool failed = false;
    // `at` never passes the end, which keeps the subtraction from wrapping. Once failed, it stays
    // failed, so a caller can read a run of fields and check once at the end.
    bool Has(std::size_t n) {
        if (failed || bytes.size() - at < n) failed = true;
        return !failed;
    }
    uint32_t U32() {
        if (!Has(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t{bytes[at + static_cast<std::size_t>(i)]} << (8 * i);
        at += 4;
        return v;
    }
    int I32() { return static_cast<int>(U32()); }
    float F32() {
        const uint32_t bits = U32();
        float v = 0;
        std::memcpy(&v, &bits, 4);
        return v;
    }
};

// Gives 300 -> 512, 256 -> 256 and 0 -> 1.
unsigned NextPowerOfTwo(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

// Baking a TrueType font: render every baked codepoint's distance field, pack the bitmaps onto pages, look
// up the kerning of every pair.
struct Font::Baker {
    struct Bitmap {
        // The deleter travels with the pointer because stb_truetype allocated the pixels. The
        // empty one belongs to the null pointer of a glyph without a bitmap.
        std::unique_ptr<unsigned char, void (*)(unsigned char*)> pixels{nullptr, [](unsigned char*) {}};
        int w = 0, h = 0;
    };
    // Glyph i is the font's glyph fontIds[i], drawn as bitmaps[i] (no pixels for a space).
    struct Glyphs {
        // The three lists are parallel and have to grow together, one entry in each per glyph.
        std::vector<Glyph> glyphs;
        std::vector<int> fontIds;
        std::vector<Bitmap> bitmaps;
    };

    // The baked codepoints the font has (and the space), with their metrics and distance fields.
    static Glyphs Render(const stbtt_fontinfo& info, float scale) {
        Glyphs out;
        for (char32_t cp : BakedCodepoints()) {
            const int id = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
            // Index 0 is the font's "missing" glyph. The space is kept even then, because layout
            // would otherwise draw '?' between words and line breaking looks for the space's
            // codepoint.
            if (id == 0 && cp != ' ') continue;  // the font lacks it; layout falls back to '?'
            Glyph g;
            g.codepoint = cp;
            int advance = 0, lsb = 0;
            stbtt_GetGlyphHMetrics(&info, id, &advance, &lsb);
            g.advance = static_cast<float>(advance) * scale;
            Bitmap bm;
            int xoff = 0, yoff = 0;
            // The field holds kOnEdge on the outline and changes by kOnEdge / kPadding with each
            // texel, so it falls to 0 just as the padding ends, kPadding texels outside. The
            // result is null for a glyph with no outline, which then keeps its default size and
            // page.
            unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, id, kPadding, static_cast<unsigned char>(kOnEdge),
                                                   static_cast<float>(kOnEdge) / kPadding, &bm.w, &bm.h, &xoff, &yoff);
            if (sdf) {
                bm.pixels = {sdf, [](unsigned char* p) { stbtt_FreeSDF(p, nullptr); }};
                g.w = bm.w;
                g.h = bm.h;
                g.xoff = static_cast<float>(xoff);
                g.yoff = static_cast<float>(yoff);
            }
            out.glyphs.push_back(g);
            out.fontIds.push_back(id);
            out.bitmaps.push_back(std::move(bm));
        }
        return out;
    }

    // Packs the glyph bitmaps into pages, one texel apart so filtering never reads a neighbour, filling each
    // glyph's page and place. False when a bitmap is larger than a page.
    static bool Pack(Glyphs& baked, std::vector<Page>& pages) {
        // Holds indices into `baked.glyphs` for the bitmaps still without a page; glyphs without
        // pixels never enter it.
        std::vector<std::size_t> pending;
        for (std::size_t i = 0; i < baked.glyphs.size(); ++i)
            if (baked.bitmaps[i].pixels) {
                // This check also makes the loop below end: each pending bitmap with its gap fits
                // an empty page, so every round places at least one.
                if (baked.bitmaps[i].w + 1 > kPageSize || baked.bitmaps[i].h + 1 > kPageSize) return false;
                pending.push_back(i);
            }
        // As many nodes as the page is wide let stb_rect_pack place rectangles to the exact texel.
        // The array is scratch space that each page reuses.
        std::vector<stbrp_node> nodes(kPageSize);
        while (!pending.empty()) pages.push_back(PackPage(baked, static_cast<int>(pages.size()), pending, nodes));
        return true;
    }

    // One page, as tall as the glyphs it takes need, holding as many of the pending glyphs as fit; those that
    // do not are left pending.
    static Page PackPage(Glyphs& baked, int pageIndex, std::vector<std::size_t>& pending, std::vector<stbrp_node>& nodes) {
        std::vector<stbrp_rect> rects(pending.size());
        for (std::size_t k = 0; k < pending.size(); ++k) {
            // The id carries the glyph's index, because `k` counts only the pending ones and
            // differs from it after the first page or a skipped space.
            rects[k].id = static_cast<int>(pending[k]);
            // The extra texel to the right and below is the gap between neighbours. It belongs to
            // the rectangle but not to the glyph, whose w and h stay those of the bitmap.
            rects[k].w = baked.bitmaps[pending[k]].w + 1;
            rects[k].h = baked.bitmaps[pending[k]].h + 1;
        }
        stbrp_context ctx;
        stbrp_init_target(&ctx, kPageSize, kPageSize, nodes.data(), static_cast<int>(nodes.size()));
        stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()));
        Page page;
        page.width = kPageSize;
        int usedHeight = 0;
        for (const auto& r : rects)
            if (r.was_packed) usedHeight = std::max(usedHeight, r.y + r.h);
        // Glyphs reaching down to row 300 give a page 512 high; the width stays kPageSize.
        page.height = static_cast<int>(NextPowerOfTwo(static_cast<unsigned>(usedHeight)));
        // Filled with 0, the value for far outside an outline, so the gaps and unused space draw
        // as empty when filtering touches them.
        page.alpha.assign(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height), 0);
        // The rectangles hold their own copy of the indices by now, so the list can be emptied and
        // refilled with those that found no room.
        pending.clear();
        for (const auto& r : rects) {
            const auto gi = static_cast<std::size_t>(r.id);
            if (!r.was_packed) {
                pending.push_back(gi);
                continue;
            }
            Glyph& g = baked.glyphs[gi];
            g.page = pageIndex;
            g.x = r.x;
            g.y = r.y;
            Copy(baked.bitmaps[gi], g, page);
        }
        return page;
    }

    // The glyph's bitmap into its place on the page.
    static void Copy(const Bitmap& bitmap, const Glyph& g, Page& page) {
        // The bitmap's rows lie g.w bytes apart and the page's rows page.width apart, so the copy
        // goes row by row. Needs g.x and g.y to be set already.
        for (int row = 0; row < g.h; ++row)
            std::memcpy(&page.alpha[static_cast<std::size_t>(g.y + row) * static_cast<std::size_t>(page.width) +
                                    static_cast<std::size_t>(g.x)],
                        bitmap.pixels.get() + static_cast<std::size_t>(row) * static_cast<std::size_t>(g.w),
                        static_cast<std::size_t>(g.w));
    }

    // Kerning for every baked pair, looked up once so layout needs no font tables.
    static std::unordered_map<uint32_t, float> Kerning(const stbtt_fontinfo& info, const std::vector<int>& fontIds, float scale) {
        // The key holds glyph indices of this font, not codepoints: left 3 and right 5 give 3 x
        // 65536 + 5 = 196613. Font::Kern builds the same key. Pairs with no kerning are left out,
        // and Kern answers 0 for them.
        std::unordered_map<uint32_t, float> kerning;
        for (std::size_t a = 0; a < fontIds.size(); ++a)
            for (std::size_t b = 0; b < fontIds.size(); ++b) {
                const int k = stbtt_GetGlyphKernAdvance(&info, fontIds[a], fontIds[b]);
                if (k != 0) kerning[static_cast<uint32_t>(a << 16 | b)] = static_cast<float>(k) * scale;
            }
        return kerning;
    }
};

// Everything that can be refused is done in locals, so a failure leaves the font that was loaded
// before untouched.
Status Font::Load(const std::filesystem::path& ttf) {
    auto fail = [&](const std::string& why) { return Failure("font " + ttf.string() + ": " + why); };
    auto data = Storage::ReadFile(ttf, kMaxFontBytes);
    if (!data) return fail(data.error());

    stbtt_fontinfo info;
    // The lookup reads the header, hence the length test before it. Font 0 is the first of a
    // collection or the only one of a plain file; -1 marks data that is no font, which
    // TableDirectoryFits then refuses.
    const int offset = data->size() >= 12 ? stbtt_GetFontOffsetForIndex(data->data(), 0) : -1;
    if (!TableDirectoryFits(*data, offset) || !stbtt_InitFont(&info, data->data(), offset))
        return fail("not a TrueType or OpenType font");
    // All metrics kept from here on are in pixels at kBaseSize; layout multiplies them by
    // pixelSize / kBaseSize.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBaseSize);

    Baker::Glyphs baked = Baker::Render(info, scale);
    if (baked.glyphs.empty()) return fail("has none of the glyphs for ASCII text");
    std::vector<Page> pages;
    if (!Baker::Pack(baked, pages)) return fail("a glyph does not fit a glyph page");
    std::unordered_map<char32_t, int> byCodepoint;
    for (std::size_t i = 0; i < baked.glyphs.size(); ++i) byCodepoint[baked.glyphs[i].codepoint] = static_cast<int>(i);
    auto question = byCodepoint.find(U'?');
    // ToGlyphs puts this glyph in place of every character the font lacks, so a font without it is
    // refused.
    if (question == byCodepoint.end()) return fail("has no '?' glyph");
    const int fallback = question->second;

    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    kerning_ = Baker::Kerning(info, baked.fontIds, scale);
    pages_ = std::move(pages);
    glyphs_ = std::move(baked.glyphs);
    byCodepoint_ = std::move(byCodepoint);
    fallback_ = fallback;
    ascent_ = static_cast<float>(asc) * scale;
    // stb_truetype gives the descent as a negative number below the baseline; it is kept here as a
    // positive distance, so line sizes can simply add it.
    descent_ = static_cast<float>(-desc) * scale;
    lineGap_ = static_cast<float>(gap) * scale;
    // How much the distance field changes per texel at the base size, on a scale where the byte
    // 255 is 1.
    sdfSpread_ = (static_cast<float>(kOnEdge) / kPadding) / 255.0f;
    return Status::Ok();
}

// Writes the magic, the metrics, the glyphs, the kerning and then the pages. LoadBaked reads the
// fields in exactly this order, so a change here needs the same change there and a new magic.
Status Font::SaveBaked(const std::filesystem::path& file, const PagePngEncoder& encode) const {
    auto fail = [&](const std::string& why) { return Failure("baked font " + file.string() + ": " + why); };
    if (!loaded()) return fail("nothing is baked");
    Writer w;
    w.bytes.append(kBakedMagic, sizeof kBakedMagic);
    w.F32(ascent_);
    w.F32(descent_);
    w.F32(lineGap_);
    w.F32(sdfSpread_);
    w.I32(fallback_);
    w.U32(static_cast<uint32_t>(glyphs_.size()));
    for (const Glyph& g : glyphs_) {
        w.U32(static_cast<uint32_t>(g.codepoint));
        for (int v : {g.page, g.x, g.y, g.w, g.h}) w.I32(v);
        for (float v : {g.xoff, g.yoff, g.advance}) w.F32(v);
    }
    const std::map<uint32_t, float> kerning(kerning_.begin(), kerning_.end());  // sorted: the same bytes every build
    w.U32(static_cast<uint32_t>(kerning.size()));
    for (const auto& [pair, amount] : kerning) {
        w.U32(pair);
        w.F32(amount);
    }
    w.U32(static_cast<uint32_t>(pages_.size()));
    for (const Page& page : pages_) {
        std::string png;
        auto append = [](void* to, void* bytes, int size) {
            static_cast<std::string*>(to)->append(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
        };
        // A caller's encoder takes precedence; without one, stb writes the page as a one-channel
        // PNG.
        const bool encoded = encode ? encode(page, png)
                                    : stbi_write_png_to_func(append, &png, page.width, page.height, 1, page.alpha.data(),
                                                             page.width) != 0;
        if (!encoded) return fail("cannot encode a glyph page");
        w.I32(page.width);
        w.I32(page.height);
        // The length goes before the bytes, so the reader knows where this PNG ends and the next
        // page begins.
        w.U32(static_cast<uint32_t>(png.size()));
        w.bytes += png;
    }
    // Opened after all pages are encoded: an encoding failure leaves an existing file as it was.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << w.bytes;
    // Flushing here brings out a write error that would otherwise surface in the destructor, where
    // nobody sees it. It also catches a file that could not be opened.
    if (!out.flush()) return fail("cannot write the file");
    return Status::Ok();
}

// Like Load, works in locals and replaces the font in one go at the end. Counts, sizes and indices
// from the file are checked before they size or index anything.
Status Font::LoadBaked(const std::filesystem::path& file) {
    auto fail = [&](const std::string& why) { return Failure("baked font " + file.string() + ": " + why); };
    auto data = Storage::ReadFile(file, kMaxFontBytes);
    if (!data) return fail(data.error());
    if (data->size() < sizeof kBakedMagic || std::memcmp(data->data(), kBakedMagic, sizeof kBakedMagic) != 0)
        return fail("not a baked font of this version (bake it again from the TrueType file)");
    Reader r{*data, sizeof kBakedMagic};
    // The declarations run from left to right, so the fields are read in the order SaveBaked wrote
    // them.
    const float ascent = r.F32(), descent = r.F32(), lineGap = r.F32(), spread = r.F32();
    const int fallback = r.I32();
    const uint32_t glyphCount = r.U32();
    // Also the answer for a file that ends before this field, since a failed read gives 0.
    if (glyphCount == 0 || glyphCount > kMaxBakedGlyphs) return fail("implausible glyph count " + std::to_string(glyphCount));
    std::vector<Glyph> glyphs(glyphCount);
    // No check after each field: past the end the reads give zeros, and `failed` is looked at
    // further down.
    for (Glyph& g : glyphs) {
        g.codepoint = static_cast<char32_t>(r.U32());
        g.page = r.I32();
        g.x = r.I32();
        g.y = r.I32();
        g.w = r.I32();
        g.h = r.I32();
        g.xoff = r.F32();
        g.yoff = r.F32();
        g.advance = r.F32();
    }
    const uint32_t kernCount = r.U32();
    if (kernCount > kMaxBakedKerning) return fail("implausible kerning count " + std::to_string(kernCount));
    std::unordered_map<uint32_t, float> kerning;
    for (uint32_t k = 0; k < kernCount && !r.failed; ++k) {
        const uint32_t pair = r.U32();
        // Both halves of the key must name a glyph of this file. A failed read gives pair 0, which
        // passes because there is at least one glyph, and the loop then stops.
        if ((pair >> 16) >= glyphCount || (pair & 0xFFFF) >= glyphCount) return fail("kerning for a glyph it lacks");
        kerning[pair] = r.F32();
    }
    const uint32_t pageCount = r.U32();
    if (pageCount > kMaxBakedPages) return fail("implausible page count " + std::to_string(pageCount));
    std::vector<Page> pages(pageCount);
    for (Page& page : pages) {
        const int width = r.I32(), height = r.I32();
        const uint32_t length = r.U32();
        // Has(length) must succeed before stb gets the pointer, because stb trusts the length it
        // is given. If it fails, the reader is marked and the message after the loop reports it.
        if (r.failed || !r.Has(length)) break;
        if (width <= 0 || height <= 0 || width > kMaxBakedPageSide || height > kMaxBakedPageSide)
            return fail("implausible glyph page size " + std::to_string(width) + "x" + std::to_string(height));
        int w = 0, h = 0, channels = 0;
        // The PNG's own header must give the same size before anything is decoded.
        if (!stbi_info_from_memory(data->data() + r.at, static_cast<int>(length), &w, &h, &channels) || w != width ||
            h != height)
            return fail("a glyph page does not decode to its " + std::to_string(width) + "x" + std::to_string(height));
        // The final 1 asks for one channel, so the copy below can count on w x h bytes.
        stbi_uc* grey = stbi_load_from_memory(data->data() + r.at, static_cast<int>(length), &w, &h, &channels, 1);
        r.at += length;
        if (grey == nullptr || w != width || h != height) {
            stbi_image_free(grey);
            return fail("a glyph page does not decode to its " + std::to_string(width) + "x" + std::to_string(height));
        }
        page.width = w;
        page.height = h;
        page.alpha.assign(grey, grey + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        stbi_image_free(grey);
    }
    // Has to come before the glyph checks, since a truncated file leaves zeros in the glyphs and
    // pages that would pass for real values.
    if (r.failed) return fail("the file ends early");
    std::unordered_map<char32_t, int> byCodepoint;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // A negative page means that the glyph draws nothing, as a space does, so its rectangle is
        // not checked. For the others the check keeps the texture coordinates made in Layout
        // within the page.
        const Glyph& g = glyphs[i];
        // In 64 bits: x + w of two numbers near 2^31 would overflow an int.
        if (g.page >= static_cast<int>(pages.size()) ||
            (g.page >= 0 && (g.x < 0 || g.y < 0 || g.w < 0 || g.h < 0 ||
                             int64_t{g.x} + g.w > pages[static_cast<std::size_t>(g.page)].width ||
                             int64_t{g.y} + g.h > pages[static_cast<std::size_t>(g.page)].height)))
            return fail("glyph " + std::to_string(i) + " lies outside its page");
        // If a codepoint appears twice, the later glyph wins.
        byCodepoint[g.codepoint] = static_cast<int>(i);
    }
    if (fallback < 0 || fallback >= static_cast<int>(glyphs.size())) return fail("no fallback glyph");

    pages_ = std::move(pages);
    glyphs_ = std::move(glyphs);
    byCodepoint_ = std::move(byCodepoint);
    kerning_ = std::move(kerning);
    fallback_ = fallback;
    ascent_ = ascent;
    descent_ = descent;
    lineGap_ = lineGap;
    sdfSpread_ = spread;
    return Status::Ok();
}

// Gives indices into `glyphs_`, or kNewline. The result can be shorter than the text, so positions
// in it do not match characters. The decoded text goes into a buffer kept by the font, which each
// call overwrites.
void Font::ToGlyphs(std::string_view text, std::vector<int>& out) const {
    std::vector<char32_t>& codepoints = codepoints_;
    DecodeUtf8(text, codepoints);
    out.clear();
    for (char32_t cp : codepoints) {
        if (cp == '\n') {
            out.push_back(kNewline);
            continue;
        }
        if (cp == '\t') cp = ' ';
        // Comes after the newline and the tab, which are below 32 as well. A carriage return is
        // dropped here, so "\r\n" makes one line break.
        if (cp < 32 || cp == 127) continue;  // other control characters draw nothing
        auto it = byCodepoint_.find(cp);
        out.push_back(it != byCodepoint_.end() ? it->second : fallback_);
    }
}

// `left` is -1 at the start of a line, or kNewline, and then there is nothing to kern against.
// `right` must be a real glyph index.
float Font::Kern(int left, int right) const {
    if (left < 0) return 0;
    auto it = kerning_.find(static_cast<uint32_t>(left) << 16 | static_cast<uint32_t>(right));
    return it != kerning_.end() ? it->second : 0.0f;
}

// Fills `lines` with half-open ranges [begin, end) of `glyphs` and their widths in base pixels.
// While it runs, `pen` is the width of the glyphs from `begin` up to `i`. With glyphs 10 wide and
// a limit of 45, "aa bbb" overflows at the second b (40 + 10): the first line is [0, 2), 20 wide,
// and the second [3, 6), 30 wide.
void Font::BreakLines(const std::vector<int>& glyphs, float maxWidthBase, std::vector<Line>& lines) const {
    // The test for >= 0 comes first, since a newline marker must not index `glyphs_`.
    auto isSpace = [&](std::size_t i) { return glyphs[i] >= 0 && glyphs_[glyphs[i]].codepoint == U' '; };
    // Measures a range as a line of its own, with no kerning before its first glyph. The range
    // must not contain a newline.
    auto width = [&](std::size_t b, std::size_t e) {
        float w = 0;
        for (std::size_t i = b; i < e; ++i) w += Kern(i > b ? glyphs[i - 1] : -1, glyphs[i]) + glyphs_[glyphs[i]].advance;
        return w;
    };
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    lines.clear();
    std::size_t begin = 0;
    float pen = 0;
    std::size_t spaceRun = kNone;  // first space of the last run of spaces on this line
    float widthBeforeSpace = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] == kNewline) {
            lines.push_back({begin, i, pen});
            begin = i + 1;
            pen = 0;
            spaceRun = kNone;
            continue;
        }
        const int prev = i > begin ? glyphs[i - 1] : -1;
        float advance = Kern(prev, glyphs[i]) + glyphs_[glyphs[i]].advance;
        // A limit of 0 turns wrapping off. Spaces may run past the limit without causing a break,
        // and `i > begin` puts at least one glyph on each line, however narrow the limit.
        if (maxWidthBase > 0 && !isSpace(i) && i > begin && pen + advance > maxWidthBase) {
            // Spaces at the very start of a line are no place to break, as that would leave an
            // empty line.
            if (spaceRun != kNone && spaceRun > begin) {
                // Break at the last spaces; they end the line and are not drawn.
                lines.push_back({begin, spaceRun, widthBeforeSpace});
                begin = spaceRun;
                while (begin < i && isSpace(begin)) ++begin;
                // Part of the word is already behind `i`; it moves to the new line, so its width
                // is measured again.
                pen = width(begin, i);
                if (i > begin && pen + Kern(glyphs[i - 1], glyphs[i]) + glyphs_[glyphs[i]].advance > maxWidthBase) {
                    lines.push_back({begin, i, pen});  // the word alone is too long: break inside it
                    begin = i;
                    pen = 0;
                }
            } else {
                lines.push_back({begin, i, pen});  // no space to break at: break between letters
                begin = i;
                pen = 0;
            }
            spaceRun = kNone;
            // The line may start elsewhere now. If it starts at this glyph, the kerning included
            // above no longer applies.
            advance = Kern(i > begin ? glyphs[i - 1] : -1, glyphs[i]) + glyphs_[glyphs[i]].advance;
        }
        // Remembers the first space of a run and the width before it, so that a break there leaves
        // the whole run out of the line's width. For i == begin the second test is skipped, which
        // also avoids reading before index 0.
        if (isSpace(i) && (i == begin || !isSpace(i - 1))) {
            spaceRun = i;
            widthBeforeSpace = pen;
        }
        pen += advance;
    }
    // The last line is added even when empty: "a\n" gives two lines, and there is always at least
    // one for callers that subtract 1 from the count.
    lines.push_back({begin, glyphs.size(), pen});
}

// Appends one quad per visible glyph to `out` without clearing it, and returns the text's size. y
// grows upwards, so box.y is the box's lower edge. Text larger than the box is not clipped.
Vec2 Font::Layout(std::string_view text, float pixelSize, const Rect& box, HAlign h, VAlign v, Color color,
                  float maxWidth, std::vector<DrawQuad>& out, const void* source) const {
    if (!loaded() || pixelSize <= 0) return {};
    std::vector<int>& glyphs = glyphList_;
    std::vector<Line>& lines = lines_;
    const Vec2 size = LaidOutLines(text, pixelSize, maxWidth, glyphs, lines);
    if (glyphs.empty()) return {};
    const float s = pixelSize / kBaseSize;
    const float lineStep = lineHeight(pixelSize);

    // Top is the default. For a box from 0 to 100 and a block 40 high, the top edge is at 100, in
    // the middle at 70 and at the bottom at 40.
    float blockTop = box.y + box.h;
    if (v == VAlign::Middle) blockTop = box.y + (box.h + size.y) * 0.5f;
    if (v == VAlign::Bottom) blockTop = box.y + size.y;

    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        const float baseline = blockTop - ascent(pixelSize) - lineStep * static_cast<float>(k);
        float pen = box.x;
        if (h == HAlign::Center) pen += (box.w - line.width * s) * 0.5f;
        if (h == HAlign::Right) pen += box.w - line.width * s;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = glyphs_[glyphs[i]];
            // Has to follow the same kerning rule as BreakLines, or the line would not be as wide
            // as line.width says and centred or right-aligned text would be off.
            pen += Kern(i > line.begin ? glyphs[i - 1] : -1, glyphs[i]) * s;
            if (g.page >= 0) {
                const Page& page = pages_[g.page];
                // stb's offsets count downwards from the baseline, and y here goes up, hence the
                // minus. The quad includes the padding around the outline, so it is larger than
                // the visible letter.
                const float left = pen + g.xoff * s, top = baseline - g.yoff * s;
                const float right = left + static_cast<float>(g.w) * s, bottom = top - static_cast<float>(g.h) * s;
                const float u0 = static_cast<float>(g.x) / static_cast<float>(page.width);
                const float u1 = static_cast<float>(g.x + g.w) / static_cast<float>(page.width);
                const float v0 = static_cast<float>(g.y) / static_cast<float>(page.height);
                const float v1 = static_cast<float>(g.y + g.h) / static_cast<float>(page.height);
                DrawQuad q;
                q.texture = TextureKind::Font;
                q.index = g.page;
                // Corners run from bottom left anticlockwise. The page's rows are stored from the
                // top, so the lower corners take v1, the larger coordinate.
                q.v[0] = {left, bottom, u0, v1};
                q.v[1] = {right, bottom, u1, v1};
                q.v[2] = {right, top, u1, v0};
                q.v[3] = {left, top, u0, v0};
                q.color = color;
                q.source = source;
                out.push_back(q);
            }
            // Also for glyphs that draw nothing: this is what makes a space take up room.
            pen += g.advance * s;
        }
    }
    return size;
}

// The common part of Layout and Measure, which is why the measured size matches the drawn one. For
// text without glyphs it returns early and leaves `lines` as it was, so callers must look at
// `glyphs` first.
Vec2 Font::LaidOutLines(std::string_view text, float pixelSize, float maxWidth, std::vector<int>& glyphs,
                        std::vector<Line>& lines) const {
    ToGlyphs(text, glyphs);
    if (glyphs.empty()) return {};
    const float s = pixelSize / kBaseSize;
    // The limit is converted to base pixels: at half the base size, s is 0.5 and a limit of 100
    // becomes 200.
    BreakLines(glyphs, maxWidth > 0 ? maxWidth / s : 0.0f, lines);
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    // Only the distances between lines count as line heights, so three lines add two of them to
    // the ascent and descent.
    return {widest * s, ascent(pixelSize) + descent(pixelSize) + lineHeight(pixelSize) * static_cast<float>(lines.size() - 1)};
}

Vec2 Font::Measure(std::string_view text, float pixelSize, float maxWidth) const {
    if (!loaded() || pixelSize <= 0) return {};
    std::vector<int>& glyphs = glyphList_;
    std::vector<Line>& lines = lines_;
    return LaidOutLines(text, pixelSize, maxWidth, glyphs, lines);
}

// Tries sizes from `pixelSize` downwards and returns the first at which the text fits the box. The
// text is turned into glyphs once, as these do not depend on the size; only the line breaks are
// worked out anew for each try.
float Font::FitSize(std::string_view text, float pixelSize, Vec2 box, bool wrap, float minSize) const {
    if (!loaded() || pixelSize <= 0 || box.x <= 0 || box.y <= 0) return pixelSize;
    std::vector<int>& glyphs = glyphList_;
    std::vector<Line>& lines = lines_;
    ToGlyphs(text, glyphs);
    if (glyphs.empty()) return pixelSize;
    // The widest word, in base pixels: wrapping never breaks inside a word at the size chosen.
    float widestWord = 0, word = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // The newline test stands first, since the marker cannot index `glyphs_`.
        const bool gap = glyphs[i] == kNewline || glyphs_[glyphs[i]].codepoint == U' ';
        if (gap) {
            word = 0;
            continue;
        }
        word += Kern(i > 0 && glyphs[i - 1] != kNewline ? glyphs[i - 1] : -1, glyphs[i]) + glyphs_[glyphs[i]].advance;
        widestWord = std::max(widestWord, word);
    }
    constexpr float kStep = 0.95f;  // each try is 5% smaller
    float size = pixelSize;
    // From 40 the tries go 38, 36.1 and so on. The `continue` below still shrinks the size, as the
    // step is in the loop's head.
    for (; size > minSize; size *= kStep) {
        const float s = size / kBaseSize;
        // Skips the line breaking for a size at which the longest word alone is too wide, since
        // BreakLines would cut the word in two.
        if (wrap && widestWord * s > box.x) continue;
        BreakLines(glyphs, wrap ? box.x / s : 0.0f, lines);
        float widest = 0;
        for (const Line& line : lines) widest = std::max(widest, line.width);
        const float height = ascent(size) + descent(size) + lineHeight(size) * static_cast<float>(lines.size() - 1);
        if (widest * s <= box.x && height <= box.y) return size;
    }
    // Reached when no size above `minSize` fits. The result is then `minSize`, whether or not the
    // text fits at that size, and also when `pixelSize` was no larger to begin with.
    return std::max(minSize, std::min(size, pixelSize));
}

}  // namespace platform
