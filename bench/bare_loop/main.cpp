// thwackery_bare_loop: the floor under the game's frame time: a plain SDL2 + GL ES 2 loop that replays frames
// the game captured (THWACKERY_CAPTURE_FILE, platform/sdl/FrameCapture) with no game and no engine around it.
//
//     thwackery_bare_loop CAPTURE WARMUP FRAMES
//
// It opens a window of the game's drawable size with the desktop back end's GL settings (ES 2 through EGL,
// double-buffered, swap interval 0), uploads the atlas pages the captured batches use as the game does
// (decoded by the atlas, RGBA premultiplied at build time, linear, clamped) and the font pages (alpha), then
// each frame polls SDL's events, clears the window and the game area, streams the frame's vertex bytes into one
// buffer and draws the frame's batches with the least shader that draws the three kinds of quad: an atlas
// texel times the colour, a font page's coverage times the colour (read straight, without the game's
// distance-field edge), or the colour alone. The captured frames play in a loop. The frame time runs from one
// present (SwapWindow returning) to the next, as the game's THWACKERY_MEASURE_FRAMES times it: WARMUP frames
// first, then FRAMES frames timed; it prints "bare loop: frame times: frames N, mean X us, median Y us, cpu Z
// us" (Z: the process's CPU time a frame, every thread, as the game reports it). Like
// the game, it marks the timed frames for a preloaded bench/alloc_count, which so counts the driver's floor.
#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <time.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Context.h"
#include "platform/render/Atlas.h"
#include "platform/sdl/GlEsAttributes.h"

namespace {

struct Vertex {  // the game renderer's vertex layout, as the capture holds it
    float x, y, u, v;
    uint8_t r, g, b, a;
    float smoothing, widen;
};

struct Batch {
    int32_t atlasPage, fontPage;
    uint32_t first, count;  // quads
};

struct Frame {
    float clear[4];
    std::vector<uint8_t> vertices;
    std::vector<Batch> batches;
};

struct Capture {
    int32_t drawableW, drawableH, areaX, areaY, areaW, areaH;
    float screenW, screenH, edge;
    std::vector<std::string> atlasPages;
    struct FontPage {
        int32_t width, height;
        std::vector<uint8_t> alpha;
    };
    std::vector<FontPage> fontPages;
    std::vector<Frame> frames;
};

class Reader {
public:
    explicit Reader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    template <typename T>
    T Get() {
        T value{};
        Take(&value, sizeof value);
        return value;
    }
    void Take(void* out, std::size_t size) {
        if (size > bytes_.size() - at_) throw std::runtime_error("the capture ends early");
        std::memcpy(out, bytes_.data() + at_, size);
        at_ += size;
    }
    std::vector<uint8_t> Bytes(std::size_t size) {
        std::vector<uint8_t> out(size);
        Take(out.data(), size);
        return out;
    }

private:
    std::vector<uint8_t> bytes_;
    std::size_t at_ = 0;
};

Capture ReadCapture(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot open ") + path);
    Reader r(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    char magic[8];
    r.Take(magic, 8);
    if (std::memcmp(magic, "THWCAP1\n", 8) != 0) throw std::runtime_error(std::string(path) + " is not a frame capture");
    Capture c;
    c.drawableW = r.Get<int32_t>();
    c.drawableH = r.Get<int32_t>();
    c.areaX = r.Get<int32_t>();
    c.areaY = r.Get<int32_t>();
    c.areaW = r.Get<int32_t>();
    c.areaH = r.Get<int32_t>();
    c.screenW = r.Get<float>();
    c.screenH = r.Get<float>();
    c.edge = r.Get<float>();
    if (r.Get<uint32_t>() != sizeof(Vertex)) throw std::runtime_error("the capture's vertex layout is not this loop's");
    for (uint32_t n = r.Get<uint32_t>(); n > 0; --n) {
        const std::vector<uint8_t> name = r.Bytes(r.Get<uint32_t>());
        c.atlasPages.emplace_back(name.begin(), name.end());
        r.Get<int32_t>();  // width and height: the atlas checks them when it decodes
        r.Get<int32_t>();
    }
    for (uint32_t n = r.Get<uint32_t>(); n > 0; --n) {
        Capture::FontPage page;
        page.width = r.Get<int32_t>();
        page.height = r.Get<int32_t>();
        page.alpha = r.Bytes(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height));
        c.fontPages.push_back(std::move(page));
    }
    for (uint32_t n = r.Get<uint32_t>(); n > 0; --n) {
        Frame f;
        for (float& v : f.clear) v = r.Get<float>();
        f.vertices = r.Bytes(r.Get<uint32_t>());
        f.batches.resize(r.Get<uint32_t>());
        for (Batch& b : f.batches) b = {r.Get<int32_t>(), r.Get<int32_t>(), r.Get<uint32_t>(), r.Get<uint32_t>()};
        c.frames.push_back(std::move(f));
    }
    if (c.frames.empty()) throw std::runtime_error(std::string(path) + " holds no frames");
    return c;
}

const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
attribute float aKind;
uniform vec2 uScreen;
varying vec2 vUv;
varying vec4 vColor;
varying float vKind;
void main() {
    vUv = aUv;
    vColor = aColor;
    vKind = aKind;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// aKind is the game's smoothing value: above 0 text, below 0 flat colour, 0 a sprite.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uAtlas;
uniform sampler2D uFont;
varying vec2 vUv;
varying vec4 vColor;
varying float vKind;
void main() {
    vec4 texel = vKind > 0.0 ? vec4(texture2D(uFont, vUv).a) : vKind < 0.0 ? vec4(1.0) : texture2D(uAtlas, vUv);
    gl_FragColor = texel * vColor;
}
)";

GLuint Shader(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) throw std::runtime_error("a shader does not compile");
    return s;
}

GLuint Texture(int width, int height, GLenum format, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    return t;
}

// The atlas the captured pages belong to: the nearest folder above the first page that holds atlas.json.
std::vector<GLuint> AtlasTextures(const Capture& c) {
    std::vector<bool> used(c.atlasPages.size(), false);
    for (const Frame& f : c.frames)
        for (const Batch& b : f.batches)
            if (b.atlasPage >= 0 && static_cast<std::size_t>(b.atlasPage) < used.size()) used[static_cast<std::size_t>(b.atlasPage)] = true;
    std::vector<GLuint> textures(c.atlasPages.size(), 0);
    if (c.atlasPages.empty()) return textures;
    std::filesystem::path dir = std::filesystem::path(c.atlasPages[0]).parent_path();
    while (!std::filesystem::exists(dir / "atlas.json") && dir.has_relative_path()) dir = dir.parent_path();
    platform::Atlas atlas;
    if (const platform::Status loaded = atlas.Load(dir); !loaded) throw std::runtime_error(loaded.error());
    if (atlas.pages().size() != c.atlasPages.size()) throw std::runtime_error("the atlas has changed since the capture");
    for (std::size_t p = 0; p < textures.size(); ++p) {
        if (!used[p]) continue;
        const platform::Result<platform::AtlasPixels> decoded = atlas.DecodePage(p);
        if (!decoded) throw std::runtime_error(decoded.error());
        const platform::AtlasPixels& pixels = *decoded;
        textures[p] = Texture(pixels.width, pixels.height, GL_RGBA, pixels.rgba.data());
    }
    return textures;
}

int Run(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: thwackery_bare_loop CAPTURE WARMUP FRAMES\n");
        return 2;
    }
    const Capture c = ReadCapture(argv[1]);
    const long warmUp = std::atol(argv[2]), measured = std::atol(argv[3]);
    if (warmUp < 0 || measured <= 0) throw std::runtime_error("WARMUP must be 0 or more and FRAMES more than 0");

    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw std::runtime_error(SDL_GetError());
    platform::SetGlEsAttributes();
    SDL_Window* window = SDL_CreateWindow("Thwackery bare loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.drawableW,
                                          c.drawableH, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) throw std::runtime_error(SDL_GetError());
    SDL_GL_SetSwapInterval(0);

    GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kFragmentShader));
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aUv");
    glBindAttribLocation(program, 2, "aColor");
    glBindAttribLocation(program, 3, "aKind");
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uAtlas"), 0);
    glUniform1i(glGetUniformLocation(program, "uFont"), 1);
    glUniform2f(glGetUniformLocation(program, "uScreen"), c.screenW, c.screenH);

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    const GLuint white = Texture(1, 1, GL_RGBA, whitePixel);
    const std::vector<GLuint> atlas = AtlasTextures(c);
    std::vector<GLuint> fonts;
    for (const Capture::FontPage& page : c.fontPages) fonts.push_back(Texture(page.width, page.height, GL_ALPHA, page.alpha.data()));

    std::size_t maxQuads = 0;
    for (const Frame& f : c.frames) maxQuads = std::max(maxQuads, f.vertices.size() / sizeof(Vertex) / 4);
    std::vector<uint16_t> indices;
    for (std::size_t q = 0; q < std::min<std::size_t>(maxQuads, 65536 / 4); ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + k));
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const auto cpuNs = [] {  // the whole process, every thread
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    int64_t cpuAtStart = 0, cpuAtEnd = 0;
    const auto markAllocations = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "thwackery_alloc_count_mark"));
    std::vector<int64_t> presentedAt;
    presentedAt.reserve(static_cast<std::size_t>(measured) + 1);
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    for (long n = 0; n <= warmUp + measured; ++n) {
        // The timed frames replay the captured ones in order, from the first; the warm-up plays the last ones.
        const auto captured = static_cast<long>(c.frames.size());
        const Frame& f = c.frames[static_cast<std::size_t>(((n - warmUp - 1) % captured + captured) % captured)];
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, c.drawableW, c.drawableH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(c.areaX, c.areaY, c.areaW, c.areaH);
        glClearColor(f.clear[0], f.clear[1], f.clear[2], f.clear[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        glViewport(c.areaX, c.areaY, c.areaW, c.areaH);
        if (!f.vertices.empty()) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.vertices.size()), f.vertices.data(), GL_STREAM_DRAW);
            GLuint boundAtlas = 0, boundFont = 0;
            for (const Batch& b : f.batches) {
                const GLuint a = b.atlasPage >= 0 ? atlas[static_cast<std::size_t>(b.atlasPage)] : white;
                const GLuint t = b.fontPage >= 0 ? fonts[static_cast<std::size_t>(b.fontPage)] : white;
                if (a != boundAtlas) {
                    glActiveTexture(GL_TEXTURE0);
                    glBindTexture(GL_TEXTURE_2D, boundAtlas = a);
                }
                if (t != boundFont) {
                    glActiveTexture(GL_TEXTURE1);
                    glBindTexture(GL_TEXTURE_2D, boundFont = t);
                }
                for (uint32_t done = 0; done < b.count; done += 65536 / 4) {
                    const uint32_t count = std::min<uint32_t>(65536 / 4, b.count - done);
                    const std::size_t offset = (b.first + done) * 4 * sizeof(Vertex);
                    const auto at = [&](std::size_t field) { return reinterpret_cast<const void*>(offset + field); };
                    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
                    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
                    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
                    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, r)));
                    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, smoothing)));
                    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
                }
            }
            glActiveTexture(GL_TEXTURE0);
        }
        glDisable(GL_SCISSOR_TEST);
        SDL_GL_SwapWindow(window);
        if (n >= warmUp) presentedAt.push_back(now());
        if (n == warmUp) cpuAtStart = cpuNs();
        if (n == warmUp + measured) cpuAtEnd = cpuNs();
        if (markAllocations && (n == warmUp || n == warmUp + measured)) markAllocations();
    }

    std::vector<int64_t> frames;
    for (std::size_t i = 1; i < presentedAt.size(); ++i) frames.push_back(presentedAt[i] - presentedAt[i - 1]);
    double sum = 0;
    for (int64_t t : frames) sum += static_cast<double>(t);
    std::nth_element(frames.begin(), frames.begin() + static_cast<long>(frames.size() / 2), frames.end());
    std::fprintf(stderr, "bare loop: frame times: frames %zu, mean %.1f us, median %.1f us, cpu %.1f us (%zu captured frames)\n",
                 frames.size(), sum / static_cast<double>(frames.size()) / 1e3,
                 static_cast<double>(frames[frames.size() / 2]) / 1e3,
                 static_cast<double>(cpuAtEnd - cpuAtStart) / static_cast<double>(frames.size()) / 1e3, c.frames.size());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Context context;  // everything process-wide lives in it until the program ends
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "thwackery_bare_loop: %s\n", e.what());
        return 1;
    }
}
