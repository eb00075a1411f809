// QuadBatches: groups a frame's quads into as few draw calls as the painter's order allows. GL-free.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/DrawList.h"

namespace platform {

// A draw call samples one atlas page and one font page at once (flat-colour quads sample neither), so a run of
// quads may mix sprites, text and flat colour as long as they agree on the two pages. A quad whose pages differ
// from the last batch's joins an earlier batch that has them when it overlaps no quad of the batches in between:
// moving it there changes no pixel. Quads on pages that do not exist are left out. Reuses its storage from frame
// to frame: once warm, building allocates nothing.
class QuadBatches {
public:
    struct Batch {
        int atlasPage = -1, fontPage = -1;  // -1: no quad of the batch samples one
        std::size_t first = 0, count = 0;   // range of order()
    };

    // How many batches back a quad may move; beyond that it starts a new batch.
    static constexpr std::size_t kLookBack = 16;

    void Build(const DrawList& list, std::size_t atlasPages, std::size_t fontPages);
    const std::vector<Batch>& batches() const { return batches_; }
    // Indices into list.quads, batch after batch, each batch's quads in their painter's order.
    const std::vector<uint32_t>& order() const { return order_; }

private:
    struct Open {
        int atlasPage, fontPage;
        float x0, y0, x1, y1;  // bounds of its quads, screen pixels
        uint32_t head, tail, count;
    };
    std::vector<Open> open_;
    std::vector<uint32_t> next_;  // per quad: the next quad of its batch
    std::vector<Batch> batches_;
    std::vector<uint32_t> order_;
};

}  // namespace platform
