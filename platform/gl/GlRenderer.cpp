// GlRenderer: GL ES 2 textures, two shader programs and one streamed vertex buffer for a frame's quads.
#include "platform/gl/GlRenderer.h"

#include <GLES2/gl2.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/render/Atlas.h"
#include "platform/render/AstcFile.h"
#include "platform/core/Debug.h"
#include "platform/render/Font.h"

namespace platform {
namespace {

static_assert(std::is_same_v<GLuint, unsigned>, "texture and buffer names are kept as unsigned");

// Link binds these same numbers in both programs, so one set of attribute pointers serves either
// program and a switch between them needs no new setup.
constexpr GLuint kPosition = 0, kUv = 1, kColor = 2, kSmoothing = 3;  // attribute locations of the program
// A 16-bit index names 65536 vertices, at four per quad 16384 quads; the last one uses vertices
// 65532 to 65535.
constexpr std::size_t kMaxQuadsPerDraw = 65536 / 4;                   // 16-bit indices
// The units must agree with the sampler values 0 and 1 that Init gives uAtlas and uFont.
constexpr GLenum kAtlasUnit = GL_TEXTURE0, kFontUnit = GL_TEXTURE1;
constexpr GLenum kAstc6x6 = 0x93B4;  // GL_COMPRESSED_RGBA_ASTC_6x6_KHR
constexpr GLenum kAstc8x8 = 0x93B7;  // GL_COMPRESSED_RGBA_ASTC_8x8_KHR
// Rows of an atlas page decoded and uploaded at once: about half a megabyte of a 2048-texel-wide page.
constexpr int kBandRows = 64;

// Maps positions from 0..uScreen to GL's -1..1, with 0 at the left and bottom edges: on a screen
// 1920 wide, x 480 becomes 480 / 1920 * 2 - 1 = -0.5.
const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
attribute vec2 aSmoothing;
uniform vec2 uScreen;
varying vec2 vUv;
varying vec4 vColor;
varying vec2 vSmoothing;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSmoothing = aSmoothing;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Two programs. A batch that holds text draws with the text program: sprites, text and flat colour, told apart
// per fragment. Sprites: the atlas texel (premultiplied) times the colour (premultiplied too). Text: the distance
// field is above uEdge inside the glyph; coverage ramps over about one screen pixel around it, and an outline pass
// lowers the edge by vSmoothing.y, which widens the glyph. Flat colour: the colour itself. A batch without text
// draws with the sprite program, which samples one texture and has no branch: a GPU (or a software rasteriser)
// that runs every side of a branch would otherwise pay for the text path on every sprite pixel.
const char* kTextFragmentShader = R"(
precision mediump float;
uniform sampler2D uAtlas;
uniform sampler2D uFont;
uniform float uEdge;
varying vec2 vUv;
varying vec4 vColor;
varying vec2 vSmoothing;
void main() {
    if (vSmoothing.x > 0.0) {
        float distance = texture2D(uFont, vUv).a;
        float edge = uEdge - vSmoothing.y;
        gl_FragColor = vColor * smoothstep(edge - vSmoothing.x, edge + vSmoothing.x, distance);
    } else if (vSmoothing.x < 0.0) {
        gl_FragColor = vColor;
    } else {
        gl_FragColor = texture2D(uAtlas, vUv) * vColor;
    }
}
)";

// For a flat quad the mix replaces the texel with white, so the vertex colour comes through
// unchanged. The texture is sampled either way, which is what spares the branch.
const char* kSpriteFragmentShader = R"(
precision mediump float;
uniform sampler2D uAtlas;
varying vec2 vUv;
varying vec4 vColor;
varying vec2 vSmoothing;
void main() {
    float plain = step(vSmoothing.x, -0.5);  // 1 for a flat-colour quad (smoothing -1), 0 for a sprite (0)
    gl_FragColor = mix(texture2D(uAtlas, vUv), vec4(1.0), plain) * vColor;
}
)";

// An info log without its terminating zero and trailing line breaks.
std::string Trimmed(std::string log) {
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n' || log.back() == ' ')) log.pop_back();
    return log;
}

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A shader without a log may report length 0; the string still gets one byte, which Trimmed
    // strips, so the result is then empty.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return Trimmed(log);
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    // At least one byte here too, as in ShaderLog.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    return Trimmed(log);
}

// On success the caller owns the shader and must delete it; on failure nothing is left behind.
Result<GLuint> Compile(GLenum kind, const char* source, const std::string& name) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log is read before the shader is deleted, as it goes with it.
        Failure failure("GlRenderer: the " + name + " does not compile: " + ShaderLog(shader));
        glDeleteShader(shader);
        return failure;
    }
    return shader;
}

// Compiles both stages and links them into a program the caller owns. Each failure path deletes
// what was made so far, so a failed call leaves no GL object behind.
Result<GLuint> Link(const char* vertex, const char* fragment, const std::string& name) {
    const Result<GLuint> compiledVs = Compile(GL_VERTEX_SHADER, vertex, name + " vertex shader");
    if (!compiledVs) return compiledVs;
    const GLuint vs = *compiledVs;
    const Result<GLuint> compiledFs = Compile(GL_FRAGMENT_SHADER, fragment, name + " fragment shader");
    if (!compiledFs) {
        glDeleteShader(vs);
        return compiledFs;
    }
    const GLuint fs = *compiledFs;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect at the next link, so they are bound before glLinkProgram;
    // bound later, the program would keep the locations the driver chose.
    glBindAttribLocation(program, kPosition, "aPosition");
    glBindAttribLocation(program, kUv, "aUv");
    glBindAttribLocation(program, kColor, "aColor");
    glBindAttribLocation(program, kSmoothing, "aSmoothing");
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes together with the program, so both
    // can be given up here whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Failure failure("GlRenderer: the " + name + " program does not link: " + ProgramLog(program));
        glDeleteProgram(program);
        return failure;
    }
    return program;
}

// Freed textures are large; once they are gone, the C library may keep their memory unless asked.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    // Hands free heap memory back to the system; a C library other than glibc gets an empty
    // function.
    malloc_trim(0);
#endif
}

// Whether the space-separated extension list names `name` whole.
bool HasExtension(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    // A plain strstr would also accept a longer name that merely begins with this one, so both
    // neighbours of a hit are checked. Looking for "GL_x" in "GL_xy GL_x", the first hit is
    // followed by y and passed over, and the second ends the list and matches. The list must not
    // be null.
    for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const char after = at[length];
        if (starts && (after == ' ' || after == '\0')) return true;
    }
    return false;
}

// An opaque texel as 16-bit RGB 5:6:5, each channel rounded to its nearest level.
uint16_t ToRgb565(const uint8_t* rgba) {
    // Adding 127 before the division rounds to the nearest level: 128 on 31 levels is (3968 + 127)
    // / 255 = 16, and 255 gives the full 31. White thus packs to 0xFFFF.
    const auto level = [](uint8_t v, unsigned levels) { return (v * levels + 127u) / 255u; };
    return static_cast<uint16_t>(level(rgba[0], 31) << 11 | level(rgba[1], 63) << 5 | level(rgba[2], 31));
}

}  // namespace

// Release makes GL calls, so the context that holds these objects must still be current here,
// unless Abandon has dropped the names first.
GlRenderer::~GlRenderer() { Release(); }

// Deletes every GL object held, then lets Abandon zero the names, so a second call finds nothing
// to delete. Names that are 0 were never made and are skipped, which lets Init call this after a
// partial setup.
void GlRenderer::Release() {
    FreeAtlasTextures();
    for (Texture& t : fontTextures_)
        if (t.id) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    for (Program* p : {&textProgram_, &spriteProgram_})
        if (p->id) glDeleteProgram(p->id);
    Abandon();
}

// Drops the names without any GL call, for when the context they belonged to is gone. The zero
// text program id also makes Render return early until Init has succeeded again.
void GlRenderer::Abandon() {
    atlasTextures_.clear();
    atlasPagesSeen_ = nullptr;
    residency_.Forget();
    fontTextures_.clear();
    white_ = vertexBuffer_ = indexBuffer_ = 0;
    textProgram_ = spriteProgram_ = {};
}

// Can be called again for a fresh start. After a lost context Abandon must come first: the Release
// here would otherwise delete the old names in the new context, where they may belong to other
// objects. Any failure releases everything again, so the renderer is either fully set up or empty.
Status GlRenderer::Init() {
    Release();
    for (auto [program, fragment, name] : {std::tuple{&textProgram_, kTextFragmentShader, "text quad"},
                                           std::tuple{&spriteProgram_, kSpriteFragmentShader, "sprite quad"}}) {
        const Result<GLuint> linked = Link(kVertexShader, fragment, name);
        if (!linked) {
            Release();
            return linked.status();
        }
        program->id = *linked;
        program->screen = glGetUniformLocation(program->id, "uScreen");
        // The sprite program has no uEdge, so its location is -1, which Render tests before
        // setting it.
        program->edge = glGetUniformLocation(program->id, "uEdge");
        glUseProgram(program->id);
        // glUniform1i writes to the program in use, so glUseProgram comes first. The value stays
        // with the program, and Render never has to set the samplers again.
        glUniform1i(glGetUniformLocation(program->id, "uAtlas"), 0);
        if (const GLint font = glGetUniformLocation(program->id, "uFont"); font >= 0) glUniform1i(font, 1);
    }

    // One white texel stands in where a batch has no atlas or font page: white times the vertex
    // colour is the vertex colour.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // The default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // Quads are drawn as two triangles each from one shared index pattern.
    std::vector<uint16_t> indices(kMaxQuadsPerDraw * 6);
    for (std::size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        // Quad 1 has base 4 and gets the triangles 4, 5, 6 and 4, 6, 7. The largest base is 65532,
        // so base + 3 still fits in 16 bits.
        const auto base = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                  base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<long>(q * 6));
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    // ASTC pages where the GPU decodes them. A software GL (Mesa's llvmpipe and softpipe, SwiftShader) decodes them
    // into plain RGBA on upload, which holds more than the PNG set's RGB 5:6:5, so it keeps to the PNG pages.
    // THWACKERY_PAGES=png or =astc chooses the set where the GPU takes both (to compare them).
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") ||
                                       std::strstr(renderer, "SwiftShader"));
    const char* chosen = std::getenv("THWACKERY_PAGES");
    const std::string_view pages = chosen ? chosen : "";
    // The extension is required whatever the variable says. With it, "astc" takes the ASTC pages
    // even on a software GL, "png" refuses them, and any other value or none takes them except on
    // a software GL.
    astc_ = extensions && HasExtension(extensions, "GL_KHR_texture_compression_astc_ldr") &&
            (pages == "astc" || (pages != "png" && !software));

    // GL keeps an error recorded until it is read, so this one check covers the texture and buffer
    // calls above.
    if (const GLenum status = glGetError(); status != GL_NO_ERROR) {
        Release();
        return Failure("GlRenderer: setting up failed with GL error " + std::to_string(status));
    }
    return Status::Ok();
}

// Only stores the values; the next Render uses them. A game area without width or height stands
// for the whole drawable.
void GlRenderer::SetTarget(int drawableW, int drawableH, Viewport gameArea) {
    drawableW_ = drawableW;
    drawableH_ = drawableH;
    area_ = gameArea;
}

// Makes the texture name on first use and leaves the texture bound, as the upload calls that
// follow write to whatever is bound. Without mipmaps the filter has to be plain linear, and ES 2
// samples sizes that are not powers of two only with clamped edges.
void GlRenderer::BindLinear(Texture& texture) {
    if (!texture.id) glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Returns true only when the page is up in ASTC form. On false the caller sends the PNG page into
// the same texture, reusing the name if one was made here, so a failed attempt costs no extra
// texture.
bool GlRenderer::UploadAstc(Texture& texture, const AtlasPage& page) {
    if (!astc_) return false;
    std::string error;
    int side = 0;
    std::vector<uint8_t> blocks;  // the page's ASTC blocks on their way up
    const Status readPage = ReadAstcPage(AstcFileOf(page.file), page.width, page.height, blocks, &side);
    if (!readPage) error = readPage.error();
    // Blocks and error are judged apart: the upload needs blocks, success needs blocks and no
    // error. A page with neither falls back to its PNG without a log line.
    const bool read = !blocks.empty();
    if (read) {
        BindLinear(texture);
        // Empties the errors recorded by earlier calls, so the check after the upload speaks for
        // this page alone.
        while (glGetError() != GL_NO_ERROR) {
        }
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, side == 8 ? kAstc8x8 : kAstc6x6, page.width, page.height, 0,
                               static_cast<GLsizei>(blocks.size()), blocks.data());
        if (const GLenum status = glGetError(); status != GL_NO_ERROR)
            error = "ASTC page " + AstcFileOf(page.file).string() + ": GL error " + std::to_string(status);
        texture.source = &page;
        texture.width = page.width;
        texture.height = page.height;
    }
    if (!error.empty()) Debug::LogWarning("GlRenderer: " + error + "; the page goes up from its PNG");
    return read && error.empty();
}

// Gives the texture new storage and fills it from pixels; null pixels only reserve the storage,
// which UpdateAtlasPages then fills band by band. The source pointer is kept as a mark of what the
// texture shows and is not read through here.
void GlRenderer::Upload(Texture& texture, const void* source, const void* pixels, int width, int height,
                        Texels texels, const char* what) {
    if (width > maxTextureSize_ || height > maxTextureSize_)
        Debug::LogWarning(Debug::Format("GlRenderer: {0} of {1}x{2} exceeds this GPU's texture size limit of {3}",
                                        {what, std::to_string(width), std::to_string(height),
                                         std::to_string(maxTextureSize_)}));
    BindLinear(texture);
    // Rows are packed without padding. At GL's default alignment of 4, a one-byte page 5 texels
    // wide would be read in steps of 8 bytes and come out skewed. The setting stays in force, and
    // the band uploads rely on it for 5:6:5 rows of odd width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // ES 2 wants the internal format equal to the format, so one value serves both arguments;
    // 5:6:5 differs from plain RGB by its type alone.
    const GLenum format = texels == Texels::Alpha ? GL_ALPHA : texels == Texels::Rgb565 ? GL_RGB : GL_RGBA;
    const GLenum type = texels == Texels::Rgb565 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, type, pixels);
    texture.source = source;
    texture.width = width;
    texture.height = height;
}

void GlRenderer::FreeAtlasTextures() {
    for (Texture& t : atlasTextures_)
        if (t.id) glDeleteTextures(1, &t.id);
    atlasTextures_.clear();
    // The residency forgets together with the textures, so its record does not outlive them.
    residency_.Forget();
}

// Brings the atlas textures in line with what this frame draws. The residency hears of the drawn
// pages between BeginFrame and EndFrame, and only then are its lists of pages to free and to
// upload read.
void GlRenderer::UpdateAtlasPages(const DrawList& list, const Atlas& atlas) {
    const auto& pages = atlas.pages();
    // Another atlas (a new Load) or another page count: none of the textures shows its pages.
    if (atlasPagesSeen_ != pages.data() || atlasTextures_.size() != pages.size()) {
        FreeAtlasTextures();
        atlasTextures_.resize(pages.size());
        // The address of the page array stands for the atlas, so a different array is taken as a
        // different atlas.
        atlasPagesSeen_ = pages.data();
    }
    residency_.BeginFrame(pages.size(), list.scene);
    // A quad with a negative index names no page and keeps none loaded.
    for (const DrawQuad& q : list.quads)
        if (q.texture == TextureKind::Atlas && q.index >= 0) residency_.Drawn(static_cast<std::size_t>(q.index));
    residency_.EndFrame();
    bool changed = false;
    // Pages are freed before new ones go up, which keeps the peak of texture memory lower.
    for (const std::size_t p : residency_.toFree()) {
        Texture& t = atlasTextures_[p];
        if (t.id) glDeleteTextures(1, &t.id);
        // Clears the name as well, so a later upload of this page makes a new texture.
        t = {};
        changed = true;
    }
    // Each page goes up band by band as it decodes, into a texture made at its full size with the first band: only
    // one band of its pixels is ever held outside the texture.
    for (const std::size_t p : residency_.toUpload()) {
        Texture& t = atlasTextures_[p];
        const AtlasPage& page = pages[p];
        changed = true;
        if (UploadAstc(t, page)) continue;
        // The band at row 0 must come first: its Upload makes and binds the texture that the
        // partial uploads write to. That band also fixes the format, and ES 2 rejects a partial
        // upload in another one, so all bands of a page must agree on being opaque.
        const Status decoded = atlas.DecodePageBands(p, kBandRows, [&](const Atlas::PageBand& band) {
            const Texels texels = band.opaque ? Texels::Rgb565 : Texels::Rgba;
            if (band.firstRow == 0) Upload(t, &page, nullptr, page.width, page.height, texels, "atlas page");
            if (!band.opaque) {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, band.firstRow, page.width, band.rows, GL_RGBA, GL_UNSIGNED_BYTE,
                                band.rgba);
                return;
            }
            band565_.resize(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(band.rows));
            // Texel k starts at byte 4 * k of the band, whose rows follow each other without gaps.
            for (std::size_t k = 0; k < band565_.size(); ++k) band565_[k] = ToRgb565(band.rgba + 4 * k);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, band.firstRow, page.width, band.rows, GL_RGB,
                            GL_UNSIGNED_SHORT_5_6_5, band565_.data());
        });
        // The failed page's texture is remade as one white texel. Clamped edges make every
        // coordinate hit it, so its sprites show their own colour, and the page still has a
        // texture for the batches to bind.
        if (!decoded) {
            Debug::LogWarning("GlRenderer: " + decoded.error() + "; its sprites draw as flat colour");
            const uint8_t white[4] = {255, 255, 255, 255};
            Upload(t, &page, white, 1, 1, Texels::Rgba, "atlas page");
        }
    }
    band565_ = {};
    // Trimming walks the heap, so it is done only in frames that freed or uploaded a page.
    if (changed) ReturnFreedMemory();
}

// Draws one frame into the bound framebuffer. Textures come first, since the batches are built
// from the page counts and bound by the texture names; then the vertices are built in batch order,
// the window is cleared and the batches are drawn.
void GlRenderer::Render(const DrawList& list, const Atlas& atlas, const Font& font) {
    // Reset before the early return, so a frame that draws nothing reports no draw calls.
    lastDrawCalls_ = 0;
    if (!textProgram_.id) return;

    UpdateAtlasPages(list, atlas);
    const auto& fontPages = font.pages();
    fontTextures_.resize(fontPages.size());
    for (std::size_t i = 0; i < fontPages.size(); ++i) {
        Texture& t = fontTextures_[i];
        const Font::Page& page = fontPages[i];
        // A font page is known by the address of its texels and its size, so it goes up once and
        // again only when one of these changes; texels altered in place are not sent.
        if (!t.id || t.source != page.alpha.data() || t.width != page.width || t.height != page.height)
            Upload(t, page.alpha.data(), page.alpha.data(), page.width, page.height, Texels::Alpha, "font page");
    }

    const Viewport area = area_.w > 0 && area_.h > 0 ? area_ : Viewport{0, 0, drawableW_, drawableH_};
    const FrameScale scale = FrameScaleFor(list, area.w, area.h);
    const float screenW = scale.screenW, screenH = scale.screenH;

    // The frame's vertices, batch after batch.
    batches_.Build(list, atlasTextures_.size(), fontTextures_.size());
    BuildQuadVertices(list, batches_.order(), DistanceField::Of(font), scale.unitsPerPixel, vertices_);

    // The whole window black, then the game area in the list's clear colour.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor but not the viewport, so the scissor is off for the black and on
    // for the game area. With a drawable of 1000x600 and an area of 800x600 at x 100, a black bar
    // 100 pixels wide stays on either side.
    glViewport(0, 0, drawableW_, drawableH_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.w, area.h);
    glClearColor(list.clear.r, list.clear.g, list.clear.b, list.clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(area.x, area.y, area.w, area.h);
    // Kept for lastFrame, which can then describe this frame after the list is gone.
    lastScreen_[0] = screenW;
    lastScreen_[1] = screenH;
    lastEdge_ = font.sdfEdge();
    lastClear_[0] = list.clear.r;
    lastClear_[1] = list.clear.g;
    lastClear_[2] = list.clear.b;
    lastClear_[3] = list.clear.a;
    lastArea_ = area;

    // Quads cover each other in drawing order, so no depth test may reject a later one, and
    // without culling a quad shows whichever way its corners wind.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours are premultiplied, so the source is added as it is: half-transparent red (0.5, 0, 0,
    // 0.5) over white gives (1, 0.5, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // A frame without quads has still been cleared above.
    if (!vertices_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        // New storage each frame lets the driver keep the old one until the GPU has finished with
        // it, instead of waiting.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        for (GLuint attribute : {kPosition, kUv, kColor, kSmoothing}) glEnableVertexAttribArray(attribute);
        // Uniforms belong to a program, so both get the screen size. The text program comes last
        // and stays in use, which is what usedProgram starts from; change this order and the first
        // batch could draw with the wrong program.
        for (const Program* p : {&spriteProgram_, &textProgram_}) {
            glUseProgram(p->id);
            glUniform2f(p->screen, screenW, screenH);
            if (p->edge >= 0) glUniform1f(p->edge, font.sdfEdge());
        }
        GLuint usedProgram = textProgram_.id;

        // 0 is no texture's name, so the first batch binds both units, whatever the uploads left
        // there.
        GLuint boundAtlas = 0, boundFont = 0;
        for (const QuadBatches::Batch& batch : batches_.batches()) {
            const GLuint atlasTexture = batch.atlasPage >= 0 ? atlasTextures_[static_cast<std::size_t>(batch.atlasPage)].id : white_;
            const GLuint fontTexture = batch.fontPage >= 0 ? fontTextures_[static_cast<std::size_t>(batch.fontPage)].id : white_;
            // One font page is enough to choose the text program, which draws the batch's sprites
            // and flat quads too.
            const GLuint program = batch.fontPage >= 0 ? textProgram_.id : spriteProgram_.id;
            if (program != usedProgram) glUseProgram(usedProgram = program);
            if (atlasTexture != boundAtlas) {
                glActiveTexture(kAtlasUnit);
                glBindTexture(GL_TEXTURE_2D, boundAtlas = atlasTexture);
            }
            if (fontTexture != boundFont) {
                glActiveTexture(kFontUnit);
                glBindTexture(GL_TEXTURE_2D, boundFont = fontTexture);
            }
            // 16-bit indices reach 16384 quads, so a longer run restarts the attributes further on.
            for (std::size_t done = 0; done < batch.count; done += kMaxQuadsPerDraw) {
                // A batch of 20000 quads takes two draws, 16384 quads and then 3616.
                const std::size_t count = std::min(kMaxQuadsPerDraw, batch.count - done);
                // The offset is in bytes, at four vertices per quad. ES 2 has no base vertex for a
                // draw, so the attribute pointers move instead and the indices start from 0 again.
                const std::size_t offset = (batch.first + done) * 4 * sizeof(Vertex);
                const auto at = [&](std::size_t field) {
                    // With a vertex buffer bound, GL reads this pointer as a byte offset into the
                    // buffer, not as an address.
                    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset + field));
                };
                constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
                glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
                glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
                // Normalised, so bytes 0 to 255 reach the shader as 0 to 1.
                glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, r)));
                glVertexAttribPointer(kSmoothing, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, smoothing)));
                // Null is offset 0 in the bound index buffer, whose pattern serves every run.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
                ++lastDrawCalls_;
            }
        }
        // BindLinear binds to the active unit, so the next frame's uploads start from the atlas
        // unit.
        glActiveTexture(kAtlasUnit);
    }
    // Left on, the scissor would clip whatever is cleared or drawn outside the game area
    // afterwards.
    glDisable(GL_SCISSOR_TEST);
}

// Describes the last rendered frame without copying its vertices or batches: those pointers lead
// into the renderer's own lists and hold only until the next Render rebuilds them. The drawable
// size is the one SetTarget stored last.
GlRenderer::LastFrame GlRenderer::lastFrame() const {
    LastFrame f;
    f.vertices = vertices_.data();
    f.vertexBytes = vertices_.size() * sizeof(Vertex);
    f.vertexSize = sizeof(Vertex);
    f.batches = &batches_.batches();
    f.screenW = lastScreen_[0];
    f.screenH = lastScreen_[1];
    f.edge = lastEdge_;
    std::copy(lastClear_, lastClear_ + 4, f.clear);
    f.area = lastArea_;
    f.drawableW = drawableW_;
    f.drawableH = drawableH_;
    return f;
}

}  // namespace platform
