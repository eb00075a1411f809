#include "platform/core/Storage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace fs = std::filesystem;
namespace {
std::optional<fs::path>& overrideDir() {
    static std::optional<fs::path> dir;
    return dir;
}
fs::path defaultDir() {
    if (const char* env = std::getenv("THWACKERY_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "thwackery";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/thwackery";
    return fs::current_path() / "thwackery-data";
}
std::string errnoText(const std::string& what, const fs::path& p) {
    return what + " " + p.string() + ": " + std::strerror(errno);
}
}  // namespace

fs::path Storage::DataDir() {
    fs::path dir = overrideDir() ? *overrideDir() : defaultDir();
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

void Storage::SetDataDir(const fs::path& dir) { overrideDir() = dir; }
void Storage::ResetDataDir() { overrideDir().reset(); }

std::optional<std::vector<uint8_t>> Storage::ReadFile(const fs::path& file, std::size_t maxBytes, std::string* error) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        if (error) *error = errnoText("cannot open", file);
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    uint8_t buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (data.size() + n > maxBytes) {
            std::fclose(f);
            if (error) *error = "file " + file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        data.insert(data.end(), buf, buf + n);
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        if (error) *error = errnoText("cannot read", file);
        return std::nullopt;
    }
    return data;
}

bool Storage::WriteFileAtomic(const fs::path& file, std::span<const uint8_t> bytes, std::string* error) {
    fs::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = errnoText("cannot create", tmp);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (error) *error = errnoText("cannot write", tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    if (::fsync(fd) != 0) {
        if (error) *error = errnoText("cannot flush", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    ::close(fd);
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        if (error) *error = errnoText("cannot rename over", file);
        ::unlink(tmp.c_str());
        return false;
    }
    // Flush the folder entry so the rename itself survives a power loss.
    int dfd = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace platform
