// QuadVertices: a frame's quads as the vertices the GL renderer's shaders take, worked out without GL: the colour
// premultiplied into bytes, and for text the distance field's smoothing and outline widening for the size each
// glyph is drawn at.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/DrawList.h"
#include "platform/render/Font.h"

namespace platform {

struct QuadVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;  // premultiplied colour
    float smoothing;     // text: half the distance-field range one screen pixel covers; 0 sprite; < 0 flat
    float widen;         // text: how far below the outline value the edge is drawn (an outline pass)
};

// The smoothing value that marks a flat-colour quad.
inline constexpr float kFlatQuad = -1.0f;
// Text edges ramp over this many screen pixels either side of the outline.
inline constexpr float kSmoothingPixels = 0.6f;

// What the distance-field maths needs of the font: its pages' sizes, how fast the field falls per texel and the
// value on the outline.
struct DistanceField {
    const std::vector<Font::Page>* pages = nullptr;
    float spread = 0, edge = 0;
    static DistanceField Of(const Font& font) { return {&font.pages(), font.sdfSpread(), font.sdfEdge()}; }
};

// The list's screen in its own units (the game area's size where the list gives none) and how many of those
// units one pixel of the game area covers.
struct FrameScale {
    float screenW = 0, screenH = 0;
    float unitsPerPixel = 1;
};
FrameScale FrameScaleFor(const DrawList& list, int areaW, int areaH);

// The four vertices of each quad of `order` (indices into list.quads), in that order, into out (cleared first).
// A font quad's page must exist in the field's pages.
void BuildQuadVertices(const DrawList& list, const std::vector<uint32_t>& order, const DistanceField& field,
                       float unitsPerPixel, std::vector<QuadVertex>& out);

}  // namespace platform
