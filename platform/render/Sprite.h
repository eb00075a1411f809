// Sprite: one named rectangle of a packed atlas page, with its pixels-per-unit and pivot.
#pragma once
#include <string>

namespace platform {

struct SpriteInfo {
    std::string id;      // path under content/sprites without extension, e.g. "moles/dumb_up"
    int page = 0;        // atlas page index
    int x = 0, y = 0;    // top-left corner in the page, pixels
    int w = 0, h = 0;    // size in pixels
    int pageW = 1, pageH = 1;  // page size in pixels, for texture coordinates
    float pixelsPerUnit = 100.0f;
    float pivotX = 0.5f, pivotY = 0.5f;  // fraction of the size, from the bottom-left corner

    float unitWidth() const { return static_cast<float>(w) / pixelsPerUnit; }
    float unitHeight() const { return static_cast<float>(h) / pixelsPerUnit; }
};

// A sprite reference as components hold it; null means "no sprite".
using Sprite = const SpriteInfo*;

}  // namespace platform
