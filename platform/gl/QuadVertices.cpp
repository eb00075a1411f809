#include "platform/gl/QuadVertices.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {
namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A text quad's smoothing and widening: page texels per pixel of the game area, from how large the glyph's
// texels are drawn.
void TextEdge(const DrawQuad& q, const DistanceField& field, float unitsPerPixel, float& smoothing, float& widen) {
    const Font::Page& page = (*field.pages)[static_cast<std::size_t>(q.index)];
    const float quadW = std::hypot(q.v[1].x - q.v[0].x, q.v[1].y - q.v[0].y);
    const float quadH = std::hypot(q.v[3].x - q.v[0].x, q.v[3].y - q.v[0].y);
    const float texelsW = std::fabs(q.v[1].u - q.v[0].u) * static_cast<float>(page.width);
    const float texelsH = std::fabs(q.v[3].v - q.v[0].v) * static_cast<float>(page.height);
    const float texelsPerPixel = (texelsW + texelsH) / std::max(quadW + quadH, 1e-3f) * unitsPerPixel;
    smoothing = std::clamp(kSmoothingPixels * field.spread * texelsPerPixel, 1.0f / 255.0f, field.edge);
    // Widened by the outline, short of the field's outer end; a glyph so small that its ramp spans the whole
    // field is not widened at all (a bound below zero would raise its edge past the field and hide it).
    const float room = std::max(field.edge - 2 * smoothing, 0.0f);
    widen = std::clamp(q.outline * field.spread * texelsPerPixel / unitsPerPixel, 0.0f, room);
}

}  // namespace

FrameScale FrameScaleFor(const DrawList& list, int areaW, int areaH) {
    FrameScale s;
    s.screenW = list.screenW > 0 ? static_cast<float>(list.screenW) : static_cast<float>(areaW);
    s.screenH = list.screenH > 0 ? static_cast<float>(list.screenH) : static_cast<float>(areaH);
    s.unitsPerPixel = areaW > 0 ? s.screenW / static_cast<float>(areaW) : 1.0f;
    return s;
}

void BuildQuadVertices(const DrawList& list, const std::vector<uint32_t>& order, const DistanceField& field,
                       float unitsPerPixel, std::vector<QuadVertex>& out) {
    out.clear();
    for (const uint32_t index : order) {
        const DrawQuad& q = list.quads[index];
        float smoothing = 0, widen = 0;
        if (q.texture == TextureKind::None) smoothing = kFlatQuad;
        else if (q.texture == TextureKind::Font) TextEdge(q, field, unitsPerPixel, smoothing, widen);
        const float alpha = std::clamp(q.color.a, 0.0f, 1.0f);
        const uint8_t r = ToByte(q.color.r * alpha), g = ToByte(q.color.g * alpha), b = ToByte(q.color.b * alpha),
                      a = ToByte(alpha);
        for (const DrawVertex& v : q.v) out.push_back({v.x, v.y, v.u, v.v, r, g, b, a, smoothing, widen});
    }
}

}  // namespace platform
