// Tests of the draw-call batching: which quads share a draw call, when a quad may move to an earlier batch,
// and that no reordering ever changes which of two overlapping quads is painted last.
#include "platform/gl/QuadBatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

struct Q {
    TextureKind kind;
    int page;
    float x, y, w, h;
};

DrawList ListOf(const std::vector<Q>& quads) {
    DrawList list;
    for (const Q& q : quads) {
        DrawQuad d;
        d.texture = q.kind;
        d.index = q.page;
        d.v[0] = {q.x, q.y, 0, 0};
        d.v[1] = {q.x + q.w, q.y, 0, 0};
        d.v[2] = {q.x + q.w, q.y + q.h, 0, 0};
        d.v[3] = {q.x, q.y + q.h, 0, 0};
        list.quads.push_back(d);
    }
    return list;
}

constexpr TextureKind A = TextureKind::Atlas, F = TextureKind::Font, N = TextureKind::None;

TEST(QuadBatchesTest, QuadsJoinTheBatchTheirPagesAllow) {
    struct Case {
        const char* name;
        std::vector<Q> quads;
        std::vector<std::vector<uint32_t>> batches;  // quad indices per draw call, in drawing order
    };
    const std::vector<Case> cases = {
        {"one page", {{A, 0, 0, 0, 10, 10}, {A, 0, 5, 5, 10, 10}, {A, 0, 0, 0, 50, 50}}, {{0, 1, 2}}},
        {"sprites, text and flat colour on one page pair",
         {{A, 2, 0, 0, 10, 10}, {F, 0, 5, 5, 10, 10}, {N, 0, 0, 0, 5, 5}, {A, 2, 1, 1, 3, 3}}, {{0, 1, 2, 3}}},
        {"a quad passes a batch it does not overlap",
         {{A, 0, 0, 0, 10, 10}, {A, 1, 100, 100, 10, 10}, {A, 0, 20, 0, 10, 10}}, {{0, 2}, {1}}},
        {"a quad never passes one it overlaps",
         {{A, 0, 0, 0, 10, 10}, {A, 1, 15, 0, 10, 10}, {A, 0, 20, 0, 10, 10}}, {{0}, {1}, {2}}},
        {"edges that only touch do not overlap",
         {{A, 0, 0, 0, 10, 10}, {A, 1, 10, 0, 10, 10}, {A, 0, 20, 0, 10, 10}}, {{0, 2}, {1}}},
        {"two font pages split the text",
         {{F, 0, 0, 0, 10, 10}, {F, 1, 5, 0, 10, 10}, {F, 0, 8, 0, 10, 10}}, {{0}, {1}, {2}}},
        {"quads on pages that do not exist are left out",
         {{A, 0, 0, 0, 10, 10}, {A, 7, 0, 0, 10, 10}, {F, 3, 0, 0, 10, 10}, {A, -1, 0, 0, 1, 1}, {A, 0, 0, 0, 2, 2}},
         {{0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuadBatches batches;
        batches.Build(ListOf(c.quads), 3, 2);
        std::vector<std::vector<uint32_t>> got;
        for (const QuadBatches::Batch& b : batches.batches())
            got.emplace_back(batches.order().begin() + static_cast<long>(b.first),
                             batches.order().begin() + static_cast<long>(b.first + b.count));
        EXPECT_EQ(got, c.batches);
    }
}

// Random frames of overlapping quads on three pages: every pair of overlapping quads keeps its painting order,
// every quad is drawn once, each batch samples one page of each kind, and the reordering saves draw calls.
TEST(QuadBatchesTest, ReorderingNeverSwapsOverlappingQuads) {
    std::mt19937 random(20261224);
    std::uniform_real_distribution<float> at(0, 1800), size(5, 200);
    std::uniform_int_distribution<int> page(0, 2), kind(0, 5);
    QuadBatches batches;  // reused, as the renderer does
    std::size_t calls = 0, quadsSeen = 0;
    for (int frame = 0; frame < 200; ++frame) {
        std::vector<Q> quads;
        for (int i = 0; i < 60; ++i) {
            const int k = kind(random);
            quads.push_back({k < 4 ? A : (k == 4 ? F : N), page(random) % (k == 4 ? 2 : 3), at(random), at(random),
                             size(random), size(random)});
        }
        const DrawList list = ListOf(quads);
        batches.Build(list, 3, 2);
        std::vector<std::size_t> position(quads.size(), quads.size());
        for (std::size_t p = 0; p < batches.order().size(); ++p) position[batches.order()[p]] = p;
        ASSERT_EQ(batches.order().size(), quads.size());
        for (std::size_t i = 0; i < quads.size(); ++i) ASSERT_LT(position[i], quads.size()) << "quad " << i << " dropped";
        for (std::size_t i = 0; i < quads.size(); ++i)
            for (std::size_t j = i + 1; j < quads.size(); ++j) {
                const Q& a = quads[i];
                const Q& b = quads[j];
                const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
                if (overlap) {
                    ASSERT_LT(position[i], position[j]) << "frame " << frame << ": quads " << i << " and " << j;
                }
            }
        for (const QuadBatches::Batch& b : batches.batches())
            for (std::size_t k = b.first; k < b.first + b.count; ++k) {
                const DrawQuad& q = list.quads[batches.order()[k]];
                if (q.texture == A) {
                    ASSERT_EQ(q.index, b.atlasPage);
                }
                if (q.texture == F) {
                    ASSERT_EQ(q.index, b.fontPage);
                }
            }
        calls += batches.batches().size();
        quadsSeen += quads.size();
    }
    // Without reordering, about two quads in three would start a new draw call here.
    EXPECT_LT(calls, quadsSeen / 2);
}

}  // namespace
}  // namespace platform
