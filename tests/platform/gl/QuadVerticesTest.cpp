// Tests of the renderer's GL-free vertex maths: the premultiplied colour bytes, the smoothing that tells
// sprites, flat colour and text apart, the distance field's smoothing and outline widening for the size a
// glyph is drawn at, and the frame's units per pixel.
#include "platform/gl/QuadVertices.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace {

// A quad of `size` units at the origin, turned by `degrees`, showing the page texels [0, span] both ways.
DrawQuad Square(TextureKind kind, float size, float span, float degrees = 0) {
    DrawQuad q;
    q.texture = kind;
    const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        const float x = corners[k][0] * size, y = corners[k][1] * size;
        q.v[k] = {x * c - y * s, x * s + y * c, corners[k][0] * span, corners[k][1] * span};
    }
    return q;
}

std::vector<QuadVertex> Build(const DrawList& list, const std::vector<uint32_t>& order, const DistanceField& field = {},
                              float unitsPerPixel = 1) {
    std::vector<QuadVertex> out{{}};  // something already there: a build starts afresh
    BuildQuadVertices(list, order, field, unitsPerPixel, out);
    return out;
}

TEST(QuadVerticesTest, ColourIsPremultipliedIntoBytesAndClamped) {
    struct Case {
        const char* name;
        Color color;
        std::array<int, 4> rgba;
    };
    const Case cases[] = {
        {"opaque", {0.2f, 0.4f, 0.6f, 1}, {51, 102, 153, 255}},
        {"half transparent", {1, 0.5f, 0, 0.5f}, {128, 64, 0, 128}},
        {"alpha above one", {1, 1, 1, 1.5f}, {255, 255, 255, 255}},
        {"alpha below zero", {1, 1, 1, -0.5f}, {0, 0, 0, 0}},
        {"channels outside [0, 1]", {2, -1, 0.5f, 1}, {255, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.quads.push_back(Square(TextureKind::Atlas, 10, 1));
        list.quads[0].color = c.color;
        const auto out = Build(list, {0});
        ASSERT_EQ(out.size(), 4u);
        for (const QuadVertex& v : out) EXPECT_EQ((std::array<int, 4>{v.r, v.g, v.b, v.a}), c.rgba);
    }
}

TEST(QuadVerticesTest, VerticesFollowTheOrderAndTheKindSetsTheSmoothing) {
    DrawList list;
    list.quads.push_back(Square(TextureKind::Atlas, 10, 0.5f));
    list.quads.push_back(Square(TextureKind::None, 20, 0));
    list.quads.push_back(Square(TextureKind::Atlas, 30, 0.25f));
    const auto out = Build(list, {2, 1});
    ASSERT_EQ(out.size(), 8u) << "quad 0 is not in the order";
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(out[k].x, list.quads[2].v[k].x);
        EXPECT_EQ(out[k].y, list.quads[2].v[k].y);
        EXPECT_EQ(out[k].u, list.quads[2].v[k].u);
        EXPECT_EQ(out[k].v, list.quads[2].v[k].v);
        EXPECT_EQ(out[k].smoothing, 0.0f) << "a sprite";
        EXPECT_EQ(out[4 + k].x, list.quads[1].v[k].x);
        EXPECT_LT(out[4 + k].smoothing, 0.0f) << "flat colour";
        EXPECT_EQ(out[4 + k].widen, 0.0f);
    }
}

// A glyph of 32 page texels a side (spread 0.05 a texel, outline value 0.5): drawn at its texel size on a game
// area of one unit a pixel, the edge ramps over 0.6 pixels' worth of field, 0.6 x 0.05; twice as large or on a
// window of half the pixels, half or twice that; turned, the same; never below one step of a byte nor above the
// outline value. An outline widens it by its pixels' worth of field, short of the field's outer end, and a glyph
// whose ramp spans the whole field not at all.
TEST(QuadVerticesTest, TextEdgesFollowTheSizeAGlyphIsDrawnAt) {
    const std::vector<Font::Page> pages(2, Font::Page{100, 100, {}});
    const DistanceField field{&pages, 0.05f, 0.5f};
    struct Case {
        const char* name;
        float size, degrees, unitsPerPixel, outline;
        float smoothing, widen;
    };
    const Case cases[] = {
        {"at its texel size", 32, 0, 1, 0, 0.03f, 0},
        {"twice as large", 64, 0, 1, 0, 0.015f, 0},
        {"on a window of half the pixels", 32, 0, 2, 0, 0.06f, 0},
        {"turned", 32, 45, 1, 0, 0.03f, 0},
        {"tiny: no softer than the outline value", 1, 0, 1, 0, 0.5f, 0},
        {"tiny and outlined: not widened", 1, 0, 1, 2, 0.5f, 0},
        {"huge: no sharper than a byte's step", 10000, 0, 1, 0, 1.0f / 255.0f, 0},
        {"outlined", 32, 0, 1, 2, 0.03f, 0.1f},
        {"outlined on a window of half the pixels", 32, 0, 2, 2, 0.06f, 0.1f},
        {"outlined past the field", 32, 0, 1, 20, 0.03f, 0.5f - 2 * 0.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.quads.push_back(Square(TextureKind::Font, c.size, 0.32f, c.degrees));
        list.quads[0].index = 1;
        list.quads[0].outline = c.outline;
        const auto out = Build(list, {0}, field, c.unitsPerPixel);
        ASSERT_EQ(out.size(), 4u);
        for (const QuadVertex& v : out) {
            EXPECT_NEAR(v.smoothing, c.smoothing, 1e-5f);
            EXPECT_NEAR(v.widen, c.widen, 1e-5f);
        }
    }
}

TEST(QuadVerticesTest, TheFrameScaleComparesTheListsScreenWithTheGameArea) {
    struct Case {
        const char* name;
        int listW, listH, areaW, areaH;
        FrameScale expected;
    };
    const Case cases[] = {
        {"a window of half the pixels", 1920, 1080, 960, 540, {1920, 1080, 2}},
        {"a window of twice the pixels", 1920, 1080, 3840, 2160, {1920, 1080, 0.5f}},
        {"a list without a screen takes the area's", 0, 0, 800, 450, {800, 450, 1}},
        {"no game area yet", 1920, 1080, 0, 0, {1920, 1080, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.screenW = c.listW;
        list.screenH = c.listH;
        const FrameScale s = FrameScaleFor(list, c.areaW, c.areaH);
        EXPECT_EQ(s.screenW, c.expected.screenW);
        EXPECT_EQ(s.screenH, c.expected.screenH);
        EXPECT_EQ(s.unitsPerPixel, c.expected.unitsPerPixel);
    }
}

}  // namespace
}  // namespace platform
