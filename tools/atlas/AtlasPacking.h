// AtlasPacking: the atlas packer's core, header-only so the tests can use it: page layout and pixel copying.
#pragma once
#include <stb_rect_pack.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace atlas {

// One picture to place: its id and size in pixels.
struct PackItem {
    std::string id;
    int w = 0, h = 0;
};

// Where a picture landed: page index and the top-left corner of the picture itself (padding excluded).
struct Placement {
    int page = 0;
    int x = 0, y = 0;
};

struct PageSize {
    int width = 0, height = 0;
};

struct Layout {
    std::vector<Placement> placements;  // one per item, in the items' order
    std::vector<PageSize> pages;        // each page cropped to what it uses
};

// Places every item on pages of at most maxSize x maxSize, with `padding` free pixels on every side of each
// picture (so two pictures are 2 x padding apart). Fills page 0 first, then page 1 with what did not fit,
// and so on. Throws std::runtime_error naming the item that cannot fit on an empty page.
inline Layout PackLayout(const std::vector<PackItem>& items, int maxSize, int padding) {
    Layout layout;
    layout.placements.resize(items.size());
    std::vector<size_t> remaining;
    for (size_t i = 0; i < items.size(); ++i) {
        const PackItem& item = items[i];
        if (item.w <= 0 || item.h <= 0)
            throw std::runtime_error("sprite " + item.id + " has an empty size " + std::to_string(item.w) + "x" +
                                     std::to_string(item.h));
        if (item.w + 2 * padding > maxSize || item.h + 2 * padding > maxSize)
            throw std::runtime_error("sprite " + item.id + " (" + std::to_string(item.w) + "x" +
                                     std::to_string(item.h) + ") does not fit on a " + std::to_string(maxSize) +
                                     "x" + std::to_string(maxSize) + " page with " + std::to_string(padding) +
                                     " px padding");
        remaining.push_back(i);
    }
    std::vector<stbrp_node> nodes(static_cast<size_t>(maxSize));
    while (!remaining.empty()) {
        const int page = static_cast<int>(layout.pages.size());
        stbrp_context context;
        stbrp_init_target(&context, maxSize, maxSize, nodes.data(), static_cast<int>(nodes.size()));
        std::vector<stbrp_rect> rects(remaining.size());
        for (size_t r = 0; r < remaining.size(); ++r) {
            rects[r].id = static_cast<int>(remaining[r]);
            rects[r].w = items[remaining[r]].w + 2 * padding;
            rects[r].h = items[remaining[r]].h + 2 * padding;
        }
        stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
        PageSize size;
        std::vector<size_t> left;
        for (const stbrp_rect& rect : rects) {
            const auto index = static_cast<size_t>(rect.id);
            if (!rect.was_packed) {
                left.push_back(index);
                continue;
            }
            layout.placements[index] = {page, rect.x + padding, rect.y + padding};
            size.width = std::max(size.width, rect.x + rect.w);
            size.height = std::max(size.height, rect.y + rect.h);
        }
        layout.pages.push_back(size);
        remaining = std::move(left);
    }
    return layout;
}

// An RGBA picture, 4 bytes a pixel, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
    const uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
};

// Gives fully transparent pixels the colour of their nearest visible neighbours (alpha stays 0), spreading up to
// `passes` pixels from the visible edge, so linear filtering at an outline never mixes in black.
inline void BleedTransparentColour(Image& image, int passes) {
    const int w = image.width, h = image.height;
    std::vector<uint8_t> known(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) known[static_cast<size_t>(y * w + x)] = image.at(x, y)[3] != 0;
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<uint8_t> next = known;
        bool changed = false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (known[static_cast<size_t>(y * w + x)]) continue;
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !known[static_cast<size_t>(ny * w + nx)]) continue;
                        const uint8_t* p = image.at(nx, ny);
                        for (int c = 0; c < 3; ++c) sum[c] += p[c];
                        ++count;
                    }
                }
                if (count == 0) continue;
                uint8_t* p = image.at(x, y);
                for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(sum[c] / count);
                next[static_cast<size_t>(y * w + x)] = 1;
                changed = true;
            }
        }
        known = std::move(next);
        if (!changed) break;
    }
}

// The smallest rectangle holding every visible pixel of `image`, grown by `margin` transparent pixels on every
// side where the picture has them (so filtering at the trimmed edge still fades to clear). A picture with no
// visible pixel keeps its top-left pixel.
struct TrimBox {
    int x0 = 0, y0 = 0, x1 = 1, y1 = 1;  // x1, y1 exclusive
};
inline TrimBox VisibleBox(const Image& image, int margin) {
    TrimBox box{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y)[3] != 0) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return TrimBox{};
    box.x0 = std::max(0, box.x0 - margin);
    box.y0 = std::max(0, box.y0 - margin);
    box.x1 = std::min(image.width, box.x1 + margin);
    box.y1 = std::min(image.height, box.y1 + margin);
    return box;
}

inline Image Crop(const Image& image, const TrimBox& box) {
    Image out(box.x1 - box.x0, box.y1 - box.y0);
    for (int y = 0; y < out.height; ++y)
        std::copy(image.at(box.x0, box.y0 + y), image.at(box.x0, box.y0 + y) + out.width * 4, out.at(0, y));
    return out;
}

// True when every pixel of `image` has the same colour and alpha (then `colour` holds it).
inline bool IsFlat(const Image& image, uint8_t colour[4]) {
    if (image.rgba.empty()) return false;
    for (size_t i = 4; i < image.rgba.size(); i += 4)
        if (!std::equal(image.rgba.begin(), image.rgba.begin() + 4, image.rgba.begin() + static_cast<long>(i))) return false;
    std::copy(image.rgba.begin(), image.rgba.begin() + 4, colour);
    return true;
}

// Multiplies colour by alpha (rounded), the form the renderer blends and filters in.
inline void Premultiply(Image& image) {
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const unsigned a = image.rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) image.rgba[i + c] = static_cast<uint8_t>((image.rgba[i + c] * a + 127) / 255);
    }
}

// Copies `picture` into `page` with its top-left at (x, y) and repeats its edge pixels outward over `extrude`
// pixels on every side (corners take the corner pixel), so filtering at the picture's border samples its own edge.
inline void BlitExtruded(Image& page, const Image& picture, int x, int y, int extrude) {
    for (int py = -extrude; py < picture.height + extrude; ++py) {
        const int ty = y + py;
        if (ty < 0 || ty >= page.height) continue;
        const int sy = std::clamp(py, 0, picture.height - 1);
        for (int px = -extrude; px < picture.width + extrude; ++px) {
            const int tx = x + px;
            if (tx < 0 || tx >= page.width) continue;
            const int sx = std::clamp(px, 0, picture.width - 1);
            const uint8_t* src = picture.at(sx, sy);
            std::copy(src, src + 4, page.at(tx, ty));
        }
    }
}

}  // namespace atlas
