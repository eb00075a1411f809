// GlRenderer: draws a DrawList with OpenGL ES 2 (the WebGL 1 subset): atlas and font pages as textures, quads batched by page.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DrawList.h"
#include "platform/core/Result.h"
#include "platform/gl/QuadBatches.h"
#include "platform/gl/QuadVertices.h"
#include "platform/gl/TextureResidency.h"

namespace platform {

class Atlas;
struct AtlasPage;
class Font;

// Needs a current GL ES 2 context from Init to destruction. Draw-list coordinates are pixels of the game area
// (list.screenW x list.screenH, origin bottom-left) and are mapped onto the game-area viewport; the rest of the
// window is cleared black. An atlas page is decoded when a frame first draws from it, uploaded band by band as it
// decodes (premultiplied at build time; linear, clamped; an opaque page as 16-bit RGB 5:6:5, half the memory and
// no visible difference on its painted pictures); its texture is freed
// again when the page goes unused (TextureResidency says when) and the page decoded anew if a later frame draws
// from it. Font pages are uploaded once (alpha only, drawn as distance fields). A batch samples an atlas page and a
// font page at once, so sprites, text and flat colour share draw calls (QuadBatches decides which quads go
// together); a batch without text draws with a cheaper program that reads the atlas page alone.
class GlRenderer final {
public:
    struct Viewport {
        int x = 0, y = 0, w = 0, h = 0;  // drawable pixels, origin bottom-left
    };

    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the two programs and creates the buffers. A failure with the compiler's or linker's log.
    Status Init();
    // Frees every GL object; the context must still be current. Init may be called again afterwards.
    void Release();
    // Forgets every GL object without freeing it, for when the context that held them is gone (a browser's
    // lost WebGL context). Init may be called on the new context afterwards.
    void Abandon();
    // The window's drawable size and where the game area lies in it.
    void SetTarget(int drawableW, int drawableH, Viewport gameArea);

    void Render(const DrawList& list, const Atlas& atlas, const Font& font);

    int lastDrawCalls() const { return lastDrawCalls_; }  // draw calls of the last Render

    // What the last Render gave GL, for the benchmarks' frame capture (platform/sdl/FrameCapture): the vertex
    // buffer's bytes, the batches over it (quad ranges, page indices), the uniforms, the clear colour and the
    // viewport. The vertex layout: x, y, u, v (float), r, g, b, a (bytes, premultiplied), smoothing, widen (float).
    struct LastFrame {
        const void* vertices = nullptr;
        std::size_t vertexBytes = 0, vertexSize = 0;
        const std::vector<QuadBatches::Batch>* batches = nullptr;
        float screenW = 0, screenH = 0, edge = 0;
        float clear[4] = {0, 0, 0, 0};
        Viewport area;
        int drawableW = 0, drawableH = 0;
    };
    LastFrame lastFrame() const;

private:
    struct Texture {
        unsigned id = 0;
        const void* source = nullptr;  // what was uploaded: the atlas page's entry or the font page's pixels
        int width = 0, height = 0;
    };
    using Vertex = QuadVertex;

    // How a texture stores its texels: RGBA, 16-bit RGB for opaque atlas pages, or alpha alone (font pages).
    enum class Texels { Rgba, Rgb565, Alpha };
    // Creates the texture if need be and binds it, filtered linearly and clamped at its edges.
    static void BindLinear(Texture& texture);
    // Creates or fills a texture with a page's pixels; with none, only makes it at its size (bound, to be filled).
    void Upload(Texture& texture, const void* source, const void* pixels, int width, int height, Texels texels,
                const char* what);
    // Frees the textures of atlas pages gone unused, then decodes and uploads the pages this frame draws from
    // that are not uploaded.
    void UpdateAtlasPages(const DrawList& list, const Atlas& atlas);
    // Uploads a page's ASTC set (6x6 or 8x8 blocks) where the GPU takes it and the page has one; false leaves the PNG to go up.
    [[nodiscard]] bool UploadAstc(Texture& texture, const AtlasPage& page);
    void FreeAtlasTextures();

    struct Program {
        unsigned id = 0;
        int screen = -1, edge = -1;  // uniform locations; edge is -1 where the program draws no text
    };
    Program textProgram_, spriteProgram_;  // for batches with text, and for those without
    unsigned white_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    std::vector<Texture> atlasTextures_, fontTextures_;
    TextureResidency residency_;
    std::vector<uint16_t> band565_;  // an opaque page's band on its way up as 16-bit texels
    bool astc_ = false;                // the GPU decodes ASTC LDR (GL_KHR_texture_compression_astc_ldr)
    const void* atlasPagesSeen_ = nullptr;  // the atlas page list the textures were made from
    QuadBatches batches_;
    std::vector<Vertex> vertices_;
    int drawableW_ = 0, drawableH_ = 0;
    Viewport area_;
    int maxTextureSize_ = 0;
    int lastDrawCalls_ = 0;
    float lastScreen_[2] = {0, 0}, lastEdge_ = 0, lastClear_[4] = {0, 0, 0, 0};
    Viewport lastArea_;
};

}  // namespace platform
