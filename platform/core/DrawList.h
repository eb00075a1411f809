// DrawList: the frame's textured quads in screen pixels, in painter's order, handed to a renderer back end.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Texture sources a quad can sample from.
enum class TextureKind : uint8_t {
    None,   // flat colour, no texture
    Atlas,  // a sprite atlas page (index = page number)
    Font,   // a baked font page (index = page number)
};

struct DrawVertex {
    float x, y;  // screen pixels, origin bottom-left
    float u, v;  // texture coordinates, origin top-left of the page
};

struct DrawQuad {
    TextureKind texture = TextureKind::None;
    int index = 0;       // page number within its kind
    DrawVertex v[4];     // bottom-left, bottom-right, top-right, top-left
    Color color;
    const void* source = nullptr;  // the component that emitted it (for tests and dumps); never dereferenced by back ends
};

struct DrawList {
    int screenW = 0, screenH = 0;  // the drawable area in pixels
    Color clear{0.1f, 0.1f, 0.1f, 1.0f};
    std::vector<DrawQuad> quads;
    void reset(int w, int h) { screenW = w; screenH = h; quads.clear(); }
};

}  // namespace platform
