// Atlas: reads atlas.json; decodes a page when a renderer asks for it (libpng row by row, or stb_image whole).
#include "platform/render/Atlas.h"

#include <nlohmann/json.hpp>

#include "platform/core/ContentPath.h"
#include "platform/core/WholeFile.h"
#include "platform/render/ParseJson.h"
#if defined(THWACKERY_LIBPNG)
#include <png.h>
#else
#include <stb_image.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

using nlohmann::json;

// A manifest problem: the message already names the file and JSON path.
struct ManifestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a reference into `object`, not a copy, so the document must outlive every use of it.
// `where` is the JSON path so far; the readers below lengthen it, so a message reads like
// `atlas.json: pages[2]: missing field "width"`.
const json& Field(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) throw ManifestError(where + ": missing field \"" + key + "\"");
    return *it;
}

// Rejects a float such as 12.0 as well as a string: the value must be written as an integer. The
// range is checked before the narrowing `get<int>()`, which would otherwise change the number
// silently. The parser keeps non-negative integers as unsigned and negative ones as signed, hence
// the two comparisons; 2147483648 takes the unsigned branch, exceeds INT_MAX and is refused.
int IntField(const json& object, const char* key, const std::string& where) {
    const json& value = Field(object, key, where);
    if (!value.is_number_integer()) throw ManifestError(where + "." + key + ": expected an integer, got " + value.dump());
    // Pages and rectangles are far below 2^31; a number that does not fit an int is no atlas of ours.
    const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                                 : value.get<int64_t>() >= INT_MIN && value.get<int64_t>() <= INT_MAX;
    if (!fits) throw ManifestError(where + "." + key + ": " + value.dump() + " is out of range");
    return value.get<int>();
}

float NumberField(const json& object, const char* key, const std::string& where) {
    const json& value = Field(object, key, where);
    if (!value.is_number()) throw ManifestError(where + "." + key + ": expected a number, got " + value.dump());
    // Compared as a double before narrowing: 1e39 is a fine double but lies beyond FLT_MAX (about
    // 3.4e38). The negated form also refuses a NaN, for which every comparison is false.
    if (!(std::fabs(value.get<double>()) <= FLT_MAX)) throw ManifestError(where + "." + key + ": " + value.dump() + " is out of range");
    return value.get<float>();
}

// Indexes without a bounds check, so the caller must have verified the array's length first, as
// ReadSprite does for "area" and "flat". Both ends of the range, 0 and 1, are accepted.
float UnitField(const json& array, std::size_t i, const std::string& where) {
    if (!array[i].is_number() || array[i].get<float>() < 0.0f || array[i].get<float>() > 1.0f)
        throw ManifestError(where + "[" + std::to_string(i) + "]: expected a fraction from 0 to 1, got " + array[i].dump());
    return array[i].get<float>();
}

// Checks a page as far as it can without decoding: a plain name, a positive size, an existing
// file. Whether the file really has that size comes out in DecodeBands or DecodePageBands, which
// compare it with the numbers kept here.
AtlasPage ReadPage(const json& entry, const std::filesystem::path& atlasDir, const std::string& where) {
    if (!entry.is_object()) throw ManifestError(where + ": expected {file, width, height}, got " + entry.dump());
    const json& name = Field(entry, "file", where);
    // A page is a file beside the manifest: a path that leaves the atlas folder is no page of ours.
    if (!name.is_string() || !IsPlainFileName(name.get<std::string>()))
        throw ManifestError(where + ".file: expected a file name in the atlas folder, got " + name.dump());
    AtlasPage page;
    page.file = atlasDir / name.get<std::string>();
    page.width = IntField(entry, "width", where);
    page.height = IntField(entry, "height", where);
    // The decoders rely on this: DecodePageBands clamps the band height to 1..height, a range that
    // is empty for a height of 0.
    if (page.width <= 0 || page.height <= 0)
        throw ManifestError(where + ": empty page size " + std::to_string(page.width) + "x" + std::to_string(page.height));
    // With an error code the query does not throw, so an unreadable path ends in the same message,
    // with its JSON path, as a missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(page.file, ec))
        throw ManifestError(where + ": page file " + page.file.string() + " is missing");
    return page;
}

// Reads the fields first, then checks them against each other and the page, then derives the rest.
// `pages` must already be complete, since the page number is looked up in it.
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
    const auto small = [](const json& v) { return v.is_number() && std::fabs(v.get<double>()) <= FLT_MAX; };
    // The array test and the size test come first, so pivot[0] and pivot[1] are reached only when
    // they exist. There is no 0 to 1 limit here: a pivot may lie outside the sprite.
    if (!pivot.is_array() || pivot.size() != 2 || !small(pivot[0]) || !small(pivot[1]))
        throw ManifestError(where + ".pivot: expected [x, y] numbers, got " + pivot.dump());
    sprite.pivotX = pivot[0].get<float>();
    sprite.pivotY = pivot[1].get<float>();
    // Pixels stored at another size than the sprite's own, or trimmed: their size and place in the sprite.
    sprite.texW = sprite.w;
    // These are the defaults for a sprite stored at its own size. An optional "stored" replaces
    // them below, and the checks further down then see the final values either way.
    sprite.texH = sprite.h;
    if (auto stored = entry.find("stored"); stored != entry.end()) {
        if (!stored->is_array() || stored->size() != 2 || !(*stored)[0].is_number_integer() ||
            !(*stored)[1].is_number_integer())
            throw ManifestError(where + ".stored: expected [width, height] in texels, got " + stored->dump());
        sprite.texW = (*stored)[0].get<int>();
        sprite.texH = (*stored)[1].get<int>();
    }
    // The part of the sprite that the stored texels cover, as fractions of its full size. Without
    // this field the defaults of SpriteInfo stand.
    if (auto area = entry.find("area"); area != entry.end()) {
        if (!area->is_array() || area->size() != 4)
            throw ManifestError(where + ".area: expected [left, top, right, bottom] fractions, got " + area->dump());
        sprite.left = UnitField(*area, 0, where + ".area");
        sprite.top = UnitField(*area, 1, where + ".area");
        sprite.right = UnitField(*area, 2, where + ".area");
        sprite.bottom = UnitField(*area, 3, where + ".area");
        // Also keeps the division for texelsPerPixel below from dividing by zero, which left ==
        // right would cause.
        if (!(sprite.left < sprite.right && sprite.top < sprite.bottom))
            throw ManifestError(where + ".area: an empty area " + area->dump());
    }

    // An optional single colour for the sprite. The fields for page and rectangle are still
    // required and checked when it is present.
    if (auto flat = entry.find("flat"); flat != entry.end()) {
        if (!flat->is_array() || flat->size() != 4)
            throw ManifestError(where + ".flat: expected [r, g, b, a] fractions, got " + flat->dump());
        sprite.flat = true;
        for (std::size_t c = 0; c < 4; ++c) sprite.flatColour[c] = UnitField(*flat, c, where + ".flat");
    }

    // Must come before `pages[...]` below, which does no bounds check. The size is cast to int so
    // that a negative page is compared as a negative number.
    if (sprite.page < 0 || sprite.page >= static_cast<int>(pages.size()))
        throw ManifestError(where + ".page: page " + std::to_string(sprite.page) + " does not exist (" +
                            std::to_string(pages.size()) + " pages)");
    if (sprite.w <= 0 || sprite.h <= 0 || sprite.texW <= 0 || sprite.texH <= 0)
        throw ManifestError(where + ": empty size " + std::to_string(sprite.w) + "x" + std::to_string(sprite.h) +
                            " stored as " + std::to_string(sprite.texW) + "x" + std::to_string(sprite.texH));
    // Indexing the const `entry` with "ppu" needs the key to exist; NumberField has already thrown
    // if it does not.
    if (!(sprite.pixelsPerUnit > 0.0f))
        throw ManifestError(where + ".ppu: expected a positive number, got " + entry["ppu"].dump());
    // The rectangle on the page is measured with texW and texH, the stored texels, not with the
    // sprite's own w and h. It may touch the page's edge: x 924 with 100 texels just fits a page
    // 1024 wide.
    const AtlasPage& page = pages[static_cast<size_t>(sprite.page)];
    // In 64 bits: x + w of two numbers near 2^31 would overflow an int.
    if (sprite.x < 0 || sprite.y < 0 || int64_t{sprite.x} + sprite.texW > page.width || int64_t{sprite.y} + sprite.texH > page.height)
        throw ManifestError(where + ": rectangle " + std::to_string(sprite.x) + "," + std::to_string(sprite.y) + " " +
                            std::to_string(sprite.texW) + "x" + std::to_string(sprite.texH) + " lies outside page " +
                            std::to_string(sprite.page) + " (" + std::to_string(page.width) + "x" +
                            std::to_string(page.height) + ")");
    sprite.pageW = page.width;
    sprite.pageH = page.height;
    // Stored texels for each pixel of the sprite's own size, across the part that is stored. A
    // sprite 200 wide stored whole in 100 texels gives 100 / (1 x 200) = 0.5; if those 100 texels
    // cover only 0.25 to 0.75 of it, 100 / (0.5 x 200) = 1.
    sprite.texelsPerPixel = static_cast<float>(sprite.texW) / ((sprite.right - sprite.left) * static_cast<float>(sprite.w));
    sprite.SetTexCoords();
    return sprite;
}

}  // namespace

// The helpers report problems by throwing; this method turns whatever derives from std::exception
// into a Status, so none of those reach the caller. Pages and sprites are built in locals and
// moved into the members once both are complete.
Status Atlas::Load(const std::filesystem::path& atlasDir) {
    const std::filesystem::path manifestFile = atlasDir / "atlas.json";
    const std::string file = manifestFile.string();
    try {
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(manifestFile, ec);
        // Catches a folder named atlas.json, for instance. A file that does not exist passes here
        // on purpose and gets its message from the read below.
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
            throw ManifestError(file + ": not a regular file");
        std::string text;
        const WholeFileRead read = ReadWholeFile(manifestFile, text);
        if (read == WholeFileRead::CannotOpen) throw ManifestError(file + ": cannot open");
        if (read == WholeFileRead::CannotRead) throw ManifestError(file + ": cannot read");
        json doc;
        try {
            // Parse errors are caught right here because the JSON library's message does not know
            // the file's name; the new message adds it.
            doc = ParseJson(text);
        } catch (const json::exception& e) {  // a syntax error, or a number no double holds
            throw ManifestError(file + ": " + e.what());
        }
        if (!doc.is_object()) throw ManifestError(file + ": expected an object at the top");

        const json& pageNames = Field(doc, "pages", file);
        if (!pageNames.is_array()) throw ManifestError(file + ": pages: expected an array of pages");
        std::vector<AtlasPage> pages;
        for (size_t i = 0; i < pageNames.size(); ++i)
            pages.push_back(ReadPage(pageNames[i], atlasDir, file + ": pages[" + std::to_string(i) + "]"));

        const json& spriteEntries = Field(doc, "sprites", file);
        if (!spriteEntries.is_object()) throw ManifestError(file + ": sprites: expected an object");
        std::map<std::string, SpriteInfo, std::less<>> sprites;
        // Runs after the pages, since each sprite's rectangle is checked against its page's size.
        for (const auto& [id, entry] : spriteEntries.items())
            sprites.emplace(id, ReadSprite(id, entry, pages, file + ": sprites.\"" + id + "\""));

        pages_ = std::move(pages);
        sprites_ = std::move(sprites);
        return Status::Ok();
    } catch (const std::exception& e) {
        // A failed reload also drops what an earlier Load or Add had put in, so pointers from Find
        // are invalid after a failure too.
        pages_.clear();
        sprites_.clear();
        return Failure(std::string("atlas ") + e.what());
    }
}

namespace {

// Shared by both decoders, so the wording is the same whichever one is built in. `w` and `h` are
// the file's real size, for example "is 512x512, the manifest says 1024x1024".
std::string SizeMismatch(const AtlasPage& page, int w, int h) {
    return "atlas page " + page.file.string() + ": is " + std::to_string(w) + "x" + std::to_string(h) +
           ", the manifest says " + std::to_string(page.width) + "x" + std::to_string(page.height);
}

#if defined(THWACKERY_LIBPNG)
// libpng reports errors by longjmp; the message is kept for the caller.
struct PngFailure {
    // A plain array rather than a std::string, so the jump out of libpng has no destructor to
    // skip. A longer message is cut to 255 characters by snprintf.
    char message[256] = "";
};

// libpng requires that its error handler never returns. This one copies the message first, then
// jumps to the setjmp in DecodeBands, which reads it from the same PngFailure.
void PngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

// An empty handler replaces libpng's default one, which would print warnings to stderr.
void PngWarning(png_structp, png_const_charp) {}

// Owns the file and libpng's two structures. DecodeBands declares it before setjmp, so it is
// destroyed on every return, including the one taken after a jump. Its destructor copes with each
// stage of a half-finished setup: no file, no `png`, or `png` without `info`.
struct PngReader {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

// Row by row: palette, grey and 16-bit pages all come out as 8-bit RGBA, one band of rows at a time. Kept free of
// objects with destructors between setjmp and the reads, which longjmp would skip.
Status DecodeBands(const AtlasPage& page, int bandRows, std::vector<uint8_t>& band, std::vector<png_bytep>& rows,
                   const Atlas::Band& deliver) {
    // `band` and `rows` belong to the caller for the same reason: their memory is released when
    // DecodePageBands returns, outside the reach of the jump.
    PngReader reader;
    PngFailure failure;
    reader.file = std::fopen(page.file.string().c_str(), "rb");
    if (!reader.file) {
        return Failure("atlas page " + page.file.string() + ": cannot open: " + std::strerror(errno));
    }
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, PngError, PngWarning);
    if (reader.png) reader.info = png_create_info_struct(reader.png);
    if (!reader.png || !reader.info) {
        return Failure("atlas page " + page.file.string() + ": cannot start the PNG decoder");
    }
    png_uint_32 w = 0, h = 0;
    // setjmp returns 0 on the first pass and non-zero when PngError jumps back. It has to stand
    // before the first read, because from there on a damaged file can raise an error at nearly
    // every libpng call.
    if (setjmp(png_jmpbuf(reader.png))) {
        return Failure("atlas page " + page.file.string() + ": cannot decode: " + failure.message);
    }
    png_init_io(reader.png, reader.file);
    png_read_info(reader.png, reader.info);
    // Asked before the transformations below, since afterwards every page would report an alpha
    // channel. A palette page has colour type 3, and 3 & 4 is 0, so it counts as opaque unless a
    // tRNS chunk gives some entries transparency.
    const bool opaque = (png_get_color_type(reader.png, reader.info) & PNG_COLOR_MASK_ALPHA) == 0 &&
                        png_get_valid(reader.png, reader.info, PNG_INFO_tRNS) == 0;
    w = png_get_image_width(reader.png, reader.info);
    h = png_get_image_height(reader.png, reader.info);
    // Compared from the header alone, before the band buffer is allocated or a row decoded.
    if (w != static_cast<png_uint_32>(page.width) || h != static_cast<png_uint_32>(page.height)) {
        return Failure(SizeMismatch(page, static_cast<int>(w), static_cast<int>(h)));
    }
    png_set_expand(reader.png);  // palette and tRNS to RGB(A), low-bit grey to 8 bits
    // Together these steps bring each format to four 8-bit channels: a 16-bit grey page loses its
    // low bytes, has its grey repeated into RGB and gets an alpha of 255. A page with its own
    // alpha keeps it.
    png_set_strip_16(reader.png);
    png_set_gray_to_rgb(reader.png);
    png_set_add_alpha(reader.png, 0xff, PNG_FILLER_AFTER);
    // An interlaced page has no rows before its last pass: it comes out as one band.
    const int passes = png_set_interlace_handling(reader.png);
    // With 7 passes the pixels of a row arrive spread over the passes, so the buffer has to hold
    // the whole page until the last one. Otherwise there is one pass and `bandRows` stands.
    const int bandHeight = passes > 1 ? page.height : bandRows;
    // Makes the chosen transformations take effect, so the row size asked for next is that of the
    // output. Further ones cannot be added after this.
    png_read_update_info(reader.png, reader.info);
    // Guards the buffer: libpng writes this many bytes through each row pointer, and the stride
    // below leaves room for exactly width x 4, such as 4096 for 1024 texels.
    if (png_get_rowbytes(reader.png, reader.info) != static_cast<std::size_t>(page.width) * 4) {
        return Failure("atlas page " + page.file.string() + ": decodes to rows of an unexpected size");
    }
    const std::size_t stride = static_cast<std::size_t>(page.width) * 4;
    band.resize(stride * static_cast<std::size_t>(bandHeight));
    rows.resize(static_cast<std::size_t>(bandHeight));
    // Must follow both resizes, which may move the memory. The pointers stay the same for every
    // band, because each band overwrites the one before.
    for (int r = 0; r < bandHeight; ++r) rows[static_cast<std::size_t>(r)] = band.data() + stride * static_cast<std::size_t>(r);
    // A page of 600 rows in bands of 256 comes out as 256, 256 and 88 rows.
    for (int first = 0; first < page.height; first += bandHeight) {
        const int count = std::min(bandHeight, page.height - first);
        // Each pass gets the same row pointers, because a later pass adds its pixels to what the
        // earlier ones left there.
        for (int pass = 0; pass < passes; ++pass) png_read_rows(reader.png, rows.data(), nullptr, static_cast<png_uint_32>(count));
        deliver({first, count, band.data(), opaque});
    }
    return Status::Ok();
}
#endif

}  // namespace

// A request below 1 would never advance the loop and one above the height would only waste memory,
// so both are clamped. `band` runs on the calling thread before this returns.
Status Atlas::DecodePageBands(std::size_t index, int bandRows, const Band& band) const {
    if (index >= pages_.size()) return Failure("atlas page " + std::to_string(index) + " does not exist");
    const AtlasPage& page = pages_[index];
    bandRows = std::clamp(bandRows, 1, page.height);
#if defined(THWACKERY_LIBPNG)
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    return DecodeBands(page, bandRows, pixels, rows, band);
#else
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA output whatever the file holds; `channels` still receives the
    // file's own count, which the opacity test below needs.
    stbi_uc* pixels = stbi_load(page.file.string().c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) return Failure("atlas page " + page.file.string() + ": cannot decode: " + stbi_failure_reason());
    if (w != page.width || h != page.height) {
        stbi_image_free(pixels);
        return Failure(SizeMismatch(page, w, h));
    }
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    // One channel is grey and three are RGB; two and four include alpha.
    const bool opaque = channels == 1 || channels == 3;
    // The bands point into the one decoded image, so nothing is copied, and the image is freed
    // after the last call.
    for (int first = 0; first < h; first += bandRows)
        band({first, std::min(bandRows, h - first), pixels + stride * static_cast<std::size_t>(first), opaque});
    stbi_image_free(pixels);
    return Status::Ok();
#endif
}

// Collects the bands of DecodePageBands into one buffer. On a failure partway, the rows gathered
// so far are dropped and the error is passed on.
Result<AtlasPixels> Atlas::DecodePage(std::size_t index) const {
    AtlasPixels pixels;
    const Status decoded = DecodePageBands(index, 256, [&](const PageBand& band) {
        // The buffer is sized on the first band, not before the call: by then DecodePageBands has
        // checked `index`, so `pages_[index]` is valid.
        if (pixels.rgba.empty()) {
            const AtlasPage& page = pages_[index];
            pixels.width = page.width;
            pixels.height = page.height;
            pixels.rgba.resize(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4);
        }
        const std::size_t stride = static_cast<std::size_t>(pixels.width) * 4;
        // For a page 1024 wide the second band, firstRow 256, lands at byte 256 x 4096 = 1048576.
        std::copy(band.rgba, band.rgba + stride * static_cast<std::size_t>(band.rows),
                  pixels.rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(band.firstRow)));
    });
    if (!decoded) return Failure(decoded.error());
    return pixels;
}

// A sprite without a stored size is taken as stored at its own, the default ReadSprite uses too.
// None of ReadSprite's checks are made here, so the caller answers for the values.
void Atlas::Add(SpriteInfo sprite) {
    if (sprite.texW <= 0 || sprite.texH <= 0) {
        sprite.texW = sprite.w;
        sprite.texH = sprite.h;
    }
    sprite.SetTexCoords();
    // Assigning into the existing map entry, instead of erasing and inserting, is what keeps the
    // sprite's address for those who hold a pointer to it.
    auto it = sprites_.find(sprite.id);
    if (it != sprites_.end())
        it->second = std::move(sprite);
    else {
        // The key is copied out first, so it does not depend on when the sprite is moved from.
        std::string id = sprite.id;
        sprites_.emplace(std::move(id), std::move(sprite));
    }
}

// The map's std::less<> compares a string_view with the keys directly, so a lookup builds no
// std::string. Adding other ids does not move an entry of a std::map.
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
