/*
 * Reads files through C stdio, with a unique_ptr closing the handle on every return path.
 */
#include "platform/core/WholeFile.h"

#include <cstdio>
#include <memory>

namespace platform {
namespace {
// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;
}  // namespace

WholeFileRead ReadWholeFile(const std::filesystem::path& file, std::string& out) {
    out.clear();
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) return WholeFileRead::CannotOpen;
    char buffer[16384];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) out.append(buffer, got);
    // fread gives 0 at the end and on an error alike; ferror tells them apart.
    return std::ferror(f.get()) ? WholeFileRead::CannotRead : WholeFileRead::Ok;
}

bool ReadFileStart(const std::filesystem::path& file, void* out, std::size_t size) {
    File f(std::fopen(file.c_str(), "rb"));
    return f && std::fread(out, 1, size, f.get()) == size;
}

}  // namespace platform
