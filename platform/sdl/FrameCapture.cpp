// FrameCapture: the timed frames' vertex buffers and batches, kept in memory and written at the end of the run.
#include "platform/sdl/FrameCapture.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/render/Atlas.h"
#include "platform/render/Font.h"

namespace platform {
namespace {

void PutRaw(std::vector<uint8_t>& out, const void* data, std::size_t size) {
    // An empty vector may hand over a null pointer, which memcpy must not get even for zero bytes.
    if (size == 0) return;
    const std::size_t at = out.size();
    out.resize(at + size);
    std::memcpy(out.data() + at, data, size);
}

template <typename T>
void Put(std::vector<uint8_t>& out, T value) {
    // Writes the value's own bytes, so the type passed in sets the width in the file; callers cast
    // to fixed-width integers to hold the layout.
    PutRaw(out, &value, sizeof value);
}

void PutBytes(std::vector<uint8_t>& out, const void* data, std::size_t size) {
    Put(out, static_cast<uint32_t>(size));
    PutRaw(out, data, size);
}

}  // namespace

// Only a benchmark build (-DTHWACKERY_BENCH_HOOKS=ON) reads the variable: the shipped game writes no file
// that the environment names.
FrameCapture::FrameCapture() {
#ifdef THWACKERY_BENCH_HOOKS
    // A variable set to an empty string counts as unset: file_ stays empty and on() false.
    if (const char* file = std::getenv("THWACKERY_CAPTURE_FILE"); file && *file) file_ = file;
#endif
}

void FrameCapture::Record(const GlRenderer& renderer, const Atlas& atlas, const Font& font) {
    const GlRenderer::LastFrame f = renderer.lastFrame();
    // Filled once, at the first recorded frame; later calls only append to frames_, so the sizes
    // and pages in the file are those of that first frame.
    if (header_.empty()) {
        PutRaw(header_, "THWCAP1\n", 8);
        for (int v : {f.drawableW, f.drawableH, f.area.x, f.area.y, f.area.w, f.area.h}) Put(header_, static_cast<int32_t>(v));
        for (float v : {f.screenW, f.screenH, f.edge}) Put(header_, v);
        Put(header_, static_cast<uint32_t>(f.vertexSize));
        Put(header_, static_cast<uint32_t>(atlas.pages().size()));
        for (const AtlasPage& page : atlas.pages()) {
            // An absolute path still finds the page when the reader starts in another working
            // directory.
            const std::string path = std::filesystem::absolute(page.file).string();
            PutBytes(header_, path.data(), path.size());
            Put(header_, static_cast<int32_t>(page.width));
            Put(header_, static_cast<int32_t>(page.height));
        }
        Put(header_, static_cast<uint32_t>(font.pages().size()));
        for (const Font::Page& page : font.pages()) {
            Put(header_, static_cast<int32_t>(page.width));
            Put(header_, static_cast<int32_t>(page.height));
            PutRaw(header_, page.alpha.data(), page.alpha.size());
        }
    }
    // Besides its vertex bytes a frame takes 16 bytes of clear colour, two 4-byte counts and 16
    // bytes a batch: with 2 batches, 56 bytes plus the vertices.
    for (float c : f.clear) Put(frames_, c);
    PutBytes(frames_, f.vertices, f.vertexBytes);
    Put(frames_, static_cast<uint32_t>(f.batches->size()));
    for (const QuadBatches::Batch& b : *f.batches) {
        Put(frames_, static_cast<int32_t>(b.atlasPage));
        Put(frames_, static_cast<int32_t>(b.fontPage));
        Put(frames_, static_cast<uint32_t>(b.first));
        Put(frames_, static_cast<uint32_t>(b.count));
    }
    ++frameCount_;
}

void FrameCapture::Write() const {
    if (!on()) return;
    std::FILE* out = std::fopen(file_.c_str(), "wb");
    bool ok = out != nullptr;
    if (ok) {
        ok = std::fwrite(header_.data(), 1, header_.size(), out) == header_.size();
        // The count is final only when recording ends, yet it comes before the frames in the file;
        // hence the header and the frames are gathered in separate buffers.
        ok = ok && std::fwrite(&frameCount_, sizeof frameCount_, 1, out) == 1;
        ok = ok && std::fwrite(frames_.data(), 1, frames_.size(), out) == frames_.size();
        // fclose stands first so that it runs even after a failed write; it also flushes what is
        // still buffered, so its own failure counts too.
        ok = std::fclose(out) == 0 && ok;
    }
    if (!ok) std::fprintf(stderr, "thwackery: cannot write the frame capture %s: %s\n", file_.c_str(), std::strerror(errno));
    else std::fprintf(stderr, "thwackery: captured %u frames in %s\n", frameCount_, file_.c_str());
}

}  // namespace platform
