// QuadBatches: per quad, the latest batch it may join without passing over a quad it overlaps.
#include "platform/gl/QuadBatches.h"

#include <algorithm>

namespace platform {
namespace {

// Ends a chain in next_; 0 cannot, being a valid quad index.
constexpr uint32_t kEnd = ~0u;

}  // namespace

void QuadBatches::Build(const DrawList& list, std::size_t atlasPages, std::size_t fontPages) {
    open_.clear();
    batches_.clear();
    order_.clear();
    // Each batch is a linked list of quad indices through next_, so a quad can join an earlier
    // batch without moving others. The lists are flattened into order_ at the end.
    next_.assign(list.quads.size(), kEnd);
    for (std::size_t i = 0; i < list.quads.size(); ++i) {
        const DrawQuad& q = list.quads[i];
        int atlas = -1, font = -1;
        if (q.texture == TextureKind::Atlas) {
            // A skipped quad enters no chain, so it never reaches order_.
            if (q.index < 0 || static_cast<std::size_t>(q.index) >= atlasPages) continue;
            atlas = q.index;
        } else if (q.texture == TextureKind::Font) {
            if (q.index < 0 || static_cast<std::size_t>(q.index) >= fontPages) continue;
            font = q.index;
        }
        float x0 = q.v[0].x, x1 = x0, y0 = q.v[0].y, y1 = y0;
        for (const DrawVertex& v : q.v) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
        // The latest batch that samples the same pages, passing only batches the quad does not overlap.
        Open* target = nullptr;
        // Compared before subtracting, since the unsigned difference would wrap while fewer than
        // kLookBack batches are open.
        const std::size_t stop = open_.size() > kLookBack ? open_.size() - kLookBack : 0;
        for (std::size_t k = open_.size(); k-- > stop;) {
            Open& b = open_[k];
            // A page of -1 on either side agrees with anything: a batch with atlas 2 and no font
            // takes a quad with font 0, and from then on holds both pages.
            if ((atlas < 0 || b.atlasPage < 0 || b.atlasPage == atlas) && (font < 0 || b.fontPage < 0 || b.fontPage == font)) {
                target = &b;
                break;
            }
            // The quad must stay above what it covers here, so the search cannot go further back.
            // The comparisons are strict: quads that merely share an edge do not overlap.
            if (x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1) break;
        }
        const auto index = static_cast<uint32_t>(i);
        if (target == nullptr) {
            open_.push_back({atlas, font, x0, y0, x1, y1, index, index, 1});
            continue;
        }
        if (atlas >= 0) target->atlasPage = atlas;
        if (font >= 0) target->fontPage = font;
        // The bounds cover the whole batch, including gaps between its quads, so the overlap test
        // may refuse a move but does not miss an overlap.
        target->x0 = std::min(target->x0, x0);
        target->y0 = std::min(target->y0, y0);
        target->x1 = std::max(target->x1, x1);
        target->y1 = std::max(target->y1, y1);
        // Appending at the tail keeps the batch's quads in list order.
        next_[target->tail] = index;
        target->tail = index;
        ++target->count;
    }
    for (const Open& b : open_) {
        // order_.size() is read before this batch's quads are appended, which makes it the start
        // of their range.
        batches_.push_back({b.atlasPage, b.fontPage, order_.size(), b.count});
        for (uint32_t q = b.head; q != kEnd; q = next_[q]) order_.push_back(q);
    }
}

}  // namespace platform
