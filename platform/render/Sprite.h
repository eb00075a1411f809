// Sprite: one named picture of a packed atlas page, with its own size, pixels-per-unit and pivot.
#pragma once
#include <string>

namespace platform {

// A sprite keeps the size it was authored at (bounds, native size and aspect come from it) apart from the
// pixels stored for it, which are rasterised at the size it is drawn at and trimmed of transparent borders.
struct SpriteInfo {
    std::string id;      // path under content/sprites without extension, e.g. "moles/dumb_up"
    int page = 0;        // atlas page index
    int x = 0, y = 0;    // top-left corner of the stored pixels in the page, texels
    int texW = 0, texH = 0;  // stored pixels, texels (0: the same as w x h, for sprites added by hand)
    int w = 0, h = 0;    // the sprite's own size in pixels
    int pageW = 1, pageH = 1;  // page size in texels, for texture coordinates
    float pixelsPerUnit = 100.0f;
    float pivotX = 0.5f, pivotY = 0.5f;  // fraction of the size, from the bottom-left corner
    // Where the stored pixels lie in the sprite's own rectangle, fractions from its top-left corner.
    float left = 0, top = 0, right = 1, bottom = 1;
    float texelsPerPixel = 1;  // page texels per pixel of the sprite's own size
    // One colour all over (straight alpha, 0..1): drawn as a flat-colour quad that needs no page.
    bool flat = false;
    float flatColour[4] = {1, 1, 1, 1};
    // The stored pixels' corners in page texture coordinates (origin top-left), worked out once from the
    // rectangle and page size above by SetTexCoords (the atlas calls it as it loads or adds a sprite), so
    // that drawing divides nothing; whoever changes those afterwards calls it again.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    void SetTexCoords() {
        const float pw = static_cast<float>(pageW), ph = static_cast<float>(pageH);
        const int tw = texW > 0 ? texW : w, th = texH > 0 ? texH : h;  // hand-made: stored whole
        u0 = static_cast<float>(x) / pw;
        u1 = static_cast<float>(x + tw) / pw;
        v0 = static_cast<float>(y) / ph;
        v1 = static_cast<float>(y + th) / ph;
    }

    float unitWidth() const { return static_cast<float>(w) / pixelsPerUnit; }
    float unitHeight() const { return static_cast<float>(h) / pixelsPerUnit; }
};

// A sprite reference as components hold it; null means "no sprite".
using Sprite = const SpriteInfo*;

}  // namespace platform
