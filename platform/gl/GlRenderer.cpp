// GlRenderer: GL ES 2 textures, two shader programs and one streamed vertex buffer for a frame's quads.
#include "platform/gl/GlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/render/Atlas.h"
#include "platform/core/Debug.h"
#include "platform/render/Font.h"

namespace platform {
namespace {

static_assert(std::is_same_v<GLuint, unsigned>, "texture and buffer names are kept as unsigned");

constexpr GLuint kPosition = 0, kUv = 1, kColor = 2, kSmoothing = 3;  // attribute locations of both programs
constexpr std::size_t kMaxQuadsPerDraw = 65536 / 4;                   // 16-bit indices
constexpr float kSmoothingPixels = 0.6f;  // text edges ramp over this many screen pixels either side of the outline

const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
attribute float aSmoothing;
uniform vec2 uScreen;
varying vec2 vUv;
varying vec4 vColor;
varying float vSmoothing;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSmoothing = aSmoothing;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Texture and colour are both premultiplied, so their product is too.
const char* kTexturedFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vUv) * vColor;
}
)";

// The distance field is above uEdge inside the glyph; coverage ramps over about one screen pixel around it.
const char* kTextFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform float uEdge;
varying vec2 vUv;
varying vec4 vColor;
varying float vSmoothing;
void main() {
    float distance = texture2D(uTexture, vUv).a;
    gl_FragColor = vColor * smoothstep(uEdge - vSmoothing, uEdge + vSmoothing, distance);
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
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return Trimmed(log);
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    return Trimmed(log);
}

GLuint Compile(GLenum kind, const char* source, const std::string& name, std::string* error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = "GlRenderer: the " + name + " does not compile: " + ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, const std::string& name, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name + " vertex shader", error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name + " fragment shader", error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, kPosition, "aPosition");
    glBindAttribLocation(program, kUv, "aUv");
    glBindAttribLocation(program, kColor, "aColor");
    glBindAttribLocation(program, kSmoothing, "aSmoothing");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = "GlRenderer: the " + name + " program does not link: " + ProgramLog(program);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

GlRenderer::~GlRenderer() { Release(); }

void GlRenderer::Release() {
    for (auto* cache : {&atlasTextures_, &fontTextures_})
        for (Texture& t : *cache)
            if (t.id) glDeleteTextures(1, &t.id);
    atlasTextures_.clear();
    fontTextures_.clear();
    if (white_) glDeleteTextures(1, &white_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (textured_.id) glDeleteProgram(textured_.id);
    if (text_.id) glDeleteProgram(text_.id);
    white_ = vertexBuffer_ = indexBuffer_ = 0;
    textured_ = {};
    text_ = {};
}

bool GlRenderer::Init(std::string* error) {
    Release();
    textured_.id = Link(kVertexShader, kTexturedFragment, "textured", error);
    if (!textured_.id) return false;
    text_.id = Link(kVertexShader, kTextFragment, "text", error);
    if (!text_.id) {
        Release();
        return false;
    }
    for (Program* p : {&textured_, &text_}) {
        p->screen = glGetUniformLocation(p->id, "uScreen");
        p->texture = glGetUniformLocation(p->id, "uTexture");
        p->edge = glGetUniformLocation(p->id, "uEdge");
        glUseProgram(p->id);
        glUniform1i(p->texture, 0);
    }

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // Quads are drawn as two triangles each from one shared index pattern.
    std::vector<uint16_t> indices(kMaxQuadsPerDraw * 6);
    for (std::size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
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

    if (const GLenum status = glGetError(); status != GL_NO_ERROR) {
        if (error) *error = "GlRenderer: setting up failed with GL error " + std::to_string(status);
        Release();
        return false;
    }
    return true;
}

void GlRenderer::SetTarget(int drawableW, int drawableH, Viewport gameArea) {
    drawableW_ = drawableW;
    drawableH_ = drawableH;
    area_ = gameArea;
}

void GlRenderer::Sync(Texture& texture, const uint8_t* pixels, int width, int height, bool alphaOnly,
                      const char* what) {
    if (texture.id && texture.pixels == pixels && texture.width == width && texture.height == height) return;
    if (width > maxTextureSize_ || height > maxTextureSize_)
        Debug::LogWarning(Debug::Format("GlRenderer: {0} of {1}x{2} exceeds this GPU's texture size limit of {3}",
                                        {what, std::to_string(width), std::to_string(height),
                                         std::to_string(maxTextureSize_)}));
    if (!texture.id) glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (alphaOnly) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, pixels);
    } else {
        // Premultiplied, so linear filtering never bleeds the colour of transparent texels into an outline.
        std::vector<uint8_t> premultiplied(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
        for (std::size_t i = 0; i < premultiplied.size(); i += 4) {
            const unsigned a = premultiplied[i + 3];
            for (std::size_t c = 0; c < 3; ++c)
                premultiplied[i + c] = static_cast<uint8_t>((premultiplied[i + c] * a + 127) / 255);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultiplied.data());
    }
    texture.pixels = pixels;
    texture.width = width;
    texture.height = height;
}

void GlRenderer::Render(const DrawList& list, const Atlas& atlas, const Font& font) {
    lastDrawCalls_ = 0;
    lastQuads_ = 0;
    if (!textured_.id) return;

    const auto& atlasPages = atlas.pages();
    atlasTextures_.resize(atlasPages.size());
    for (std::size_t i = 0; i < atlasPages.size(); ++i)
        Sync(atlasTextures_[i], atlasPages[i].rgba.data(), atlasPages[i].width, atlasPages[i].height, false,
             "atlas page");
    const auto& fontPages = font.pages();
    fontTextures_.resize(fontPages.size());
    for (std::size_t i = 0; i < fontPages.size(); ++i)
        Sync(fontTextures_[i], fontPages[i].alpha.data(), fontPages[i].width, fontPages[i].height, true, "font page");

    const Viewport area = area_.w > 0 && area_.h > 0 ? area_ : Viewport{0, 0, drawableW_, drawableH_};
    const float screenW = list.screenW > 0 ? static_cast<float>(list.screenW) : static_cast<float>(area.w);
    const float screenH = list.screenH > 0 ? static_cast<float>(list.screenH) : static_cast<float>(area.h);
    // Draw-list units per window pixel, for the width of text edges.
    const float unitsPerPixel = area.w > 0 ? screenW / static_cast<float>(area.w) : 1.0f;

    // Build the frame's vertices and the runs of quads that share a program and a texture.
    struct Batch {
        const Program* program;
        GLuint texture;
        std::size_t first, count;  // quads
    };
    std::vector<Batch> batches;
    vertices_.clear();
    vertices_.reserve(list.quads.size() * 4);
    for (const DrawQuad& q : list.quads) {
        const Program* program = &textured_;
        GLuint texture = white_;
        float smoothing = 0;
        const auto page = static_cast<std::size_t>(q.index);
        if (q.texture == TextureKind::Atlas) {
            if (q.index < 0 || page >= atlasTextures_.size()) continue;  // no such page: nothing to draw
            texture = atlasTextures_[page].id;
        } else if (q.texture == TextureKind::Font) {
            if (q.index < 0 || page >= fontTextures_.size()) continue;
            program = &text_;
            texture = fontTextures_[page].id;
            const float quadW = std::hypot(q.v[1].x - q.v[0].x, q.v[1].y - q.v[0].y);
            const float quadH = std::hypot(q.v[3].x - q.v[0].x, q.v[3].y - q.v[0].y);
            const float texelsW = std::fabs(q.v[1].u - q.v[0].u) * static_cast<float>(fontPages[page].width);
            const float texelsH = std::fabs(q.v[3].v - q.v[0].v) * static_cast<float>(fontPages[page].height);
            const float texelsPerPixel = (texelsW + texelsH) / std::max(quadW + quadH, 1e-3f) * unitsPerPixel;
            smoothing = std::clamp(kSmoothingPixels * font.sdfSpread() * texelsPerPixel, 1.0f / 255.0f, font.sdfEdge());
        }
        const float alpha = std::clamp(q.color.a, 0.0f, 1.0f);
        const uint8_t r = ToByte(q.color.r * alpha), g = ToByte(q.color.g * alpha), b = ToByte(q.color.b * alpha),
                      a = ToByte(alpha);
        for (const DrawVertex& v : q.v) vertices_.push_back({v.x, v.y, v.u, v.v, r, g, b, a, smoothing});
        const std::size_t index = vertices_.size() / 4 - 1;
        if (!batches.empty() && batches.back().program == program && batches.back().texture == texture)
            ++batches.back().count;
        else
            batches.push_back({program, texture, index, 1});
    }

    // The whole window black, then the game area in the list's clear colour.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableW_, drawableH_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.w, area.h);
    glClearColor(list.clear.r, list.clear.g, list.clear.b, list.clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(area.x, area.y, area.w, area.h);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    if (!vertices_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        for (GLuint attribute : {kPosition, kUv, kColor, kSmoothing}) glEnableVertexAttribArray(attribute);

        for (Program* p : {&textured_, &text_}) {
            glUseProgram(p->id);
            glUniform2f(p->screen, screenW, screenH);
            if (p->edge >= 0) glUniform1f(p->edge, font.sdfEdge());
        }
        const Program* current = &text_;
        for (const Batch& batch : batches) {
            if (batch.program != current) {
                current = batch.program;
                glUseProgram(current->id);
            }
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            // 16-bit indices reach 16384 quads, so a longer run restarts the attributes further on.
            for (std::size_t done = 0; done < batch.count; done += kMaxQuadsPerDraw) {
                const std::size_t count = std::min(kMaxQuadsPerDraw, batch.count - done);
                const std::size_t offset = (batch.first + done) * 4 * sizeof(Vertex);
                const auto at = [&](std::size_t field) {
                    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset + field));
                };
                constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
                glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
                glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
                glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, r)));
                glVertexAttribPointer(kSmoothing, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, smoothing)));
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
                ++lastDrawCalls_;
            }
        }
        lastQuads_ = static_cast<int>(vertices_.size() / 4);
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace platform
