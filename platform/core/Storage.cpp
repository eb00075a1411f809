#include "platform/core/Storage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <string_view>
#include <sys/file.h>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Context.h"

namespace platform {
namespace fs = std::filesystem;
namespace {
struct DataDirOverride {
    std::optional<fs::path> dir;
};
std::optional<fs::path>& overrideDir() { return Context::Current().Get<DataDirOverride>().dir; }
struct AfterWrite {
    std::function<void(const fs::path&)> hook;
};
void WriteLanded(const fs::path& file) {
    if (auto& hook = Context::Current().Get<AfterWrite>().hook) hook(file);
}
fs::path defaultDir() {
    if (const char* env = std::getenv("THWACKERY_DATA_DIR"); env && *env) return env;
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "thwackery";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/thwackery";
    return fs::current_path() / "thwackery-data";
}
std::string errnoText(const std::string& what, const fs::path& p, int err) {
    return what + " " + p.string() + ": " + std::strerror(err);
}
std::string errnoText(const std::string& what, const fs::path& p) { return errnoText(what, p, errno); }

// What a file that is not a regular one is, for messages.
const char* Kind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}
std::string NotRegular(const fs::path& p, mode_t mode) { return p.string() + " is " + Kind(mode) + ", not a regular file"; }

// The bytes the test hook lets writes have before they fail as on a full disk; none while it is off. A slot
// of the context, so it ends with the test (or run) that set it.
struct DiskSpace {
    std::optional<std::size_t> bytes = [] {
        // Exactly "1": a test switch the shipped game reads must not turn on by chance ("0", "false").
        const char* v = std::getenv("THWACKERY_TEST_DISK_FULL");
        return v != nullptr && std::strcmp(v, "1") == 0 ? std::optional<std::size_t>(0) : std::nullopt;
    }();
};
std::optional<std::size_t>& diskSpace() { return Context::Current().Get<DiskSpace>().bytes; }

// One write(2), or as much of it as the test hook's space allows: a short write, then ENOSPC, as a disk
// filling up gives.
ssize_t WriteSome(int fd, const uint8_t* data, std::size_t size) {
    auto& space = diskSpace();
    if (!space) return ::write(fd, data, size);
    if (*space == 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t w = ::write(fd, data, std::min(size, *space));
    if (w > 0) *space -= static_cast<std::size_t>(w);
    return w;
}

// Whether the open file is a regular one (its status in st); when not, closes it and says what it is.
Status IsRegularOpen(int fd, const fs::path& p, struct stat& st) {
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return Status::Ok();
    Failure failure(S_ISREG(st.st_mode) ? errnoText("cannot look at", p) : NotRegular(p, st.st_mode));
    ::close(fd);
    return failure;
}

Status WriteAll(int fd, std::span<const uint8_t> bytes, const fs::path& p) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = WriteSome(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return Failure(errnoText("cannot write", p));
        }
        done += static_cast<std::size_t>(w);
    }
    return Status::Ok();
}

// The user whose files a save may replace: this process's, or the one a test sets (a slot of the context,
// so it ends with that test).
struct UserForTests {
    std::optional<uid_t> user;
};
std::optional<uid_t>& userForTests() { return Context::Current().Get<UserForTests>().user; }
uid_t User() { return userForTests() ? *userForTests() : ::geteuid(); }

// A file of another user that it keeps from the rest (no write for its group or others) is not ours to
// replace: the rename would succeed in a folder we can write, even where the file itself could not be written.
Status NotOthersReadOnly(const fs::path& file, const struct stat& st) {
    if (st.st_uid == User() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return Status::Ok();
    return Failure(file.string() + " belongs to another user (uid " + std::to_string(st.st_uid) +
                   ") and is read-only to us; not replacing it");
}

// The file a save replaces: the file itself, or the final target of a link that is ours and regular.
Result<fs::path> WriteTarget(const fs::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return file;  // missing; creating the temporary file says what else is wrong
    if (S_ISREG(st.st_mode)) {
        if (Status mine = NotOthersReadOnly(file, st); !mine) return Failure(mine.error());
        return file;
    }
    if (!S_ISLNK(st.st_mode)) {
        return Failure(NotRegular(file, st.st_mode) + "; not replacing it");
    }
    char resolved[PATH_MAX];
    if (::realpath(file.c_str(), resolved) == nullptr) {
        return Failure(errnoText("not writing through the symbolic link", file) + " (its target cannot be resolved)");
    }
    struct stat target {};
    if (::stat(resolved, &target) != 0 || !S_ISREG(target.st_mode)) {
        return Failure("not writing through the symbolic link " + file.string() + ": its target " + resolved + " is not a regular file");
    }
    // Only files inside the folder that holds the link (itself resolved, so the data folder may be a link):
    // a link planted in the data folder must not make a save replace a file anywhere else.
    char folder[PATH_MAX];
    const fs::path parent = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (::realpath(parent.c_str(), folder) == nullptr) {
        return Failure(errnoText("not writing through the symbolic link", file) + " (its folder cannot be resolved)");
    }
    const fs::path inside = fs::path(folder).lexically_normal(), resolvedPath = fs::path(resolved).lexically_normal();
    const auto [folderEnd, targetAt] = std::mismatch(inside.begin(), inside.end(), resolvedPath.begin(), resolvedPath.end());
    if (folderEnd != inside.end() || targetAt == resolvedPath.end()) {
        return Failure("not writing through the symbolic link " + file.string() + ": its target " + resolved + " is outside " + folder);
    }
    if (target.st_uid != User()) {
        return Failure("not writing through the symbolic link " + file.string() + ": its target " + resolved + " belongs to another user");
    }
    return fs::path(resolved);
}

// Creates a temporary file beside `target` with a name nobody holds: exclusively, never through a link.
Result<int> CreateTemporary(const fs::path& target, fs::path& tmp) {
    static std::mt19937 rng{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    for (int attempt = 0; attempt < 32; ++attempt) {
        // The process id tells another game on the same folder whose leftover this is (see RemoveLeftTemporaries).
        std::string suffix = ".tmp-" + std::to_string(::getpid()) + "-";
        const uint32_t r = static_cast<uint32_t>(rng());
        for (int k = 0; k < 8; ++k) suffix += hex[(r >> (4 * k)) & 15u];
        tmp = target;
        tmp += suffix;
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    return Failure(errnoText("cannot create", tmp));
}

// Whether a temporary file named "<name>.tmp-<pid>-<8 hex digits>" (or "<name>.tmp-<8 hex digits>", as earlier
// versions named them) is a leftover: one of this process, which saves on one thread, so that once a save has
// landed none of its own is in use, or one of a process that no longer runs. Another running game's
// temporary file may be its save in flight.
bool IsLeftover(std::string_view suffix) {
    const auto isHex = [](std::string_view s) {
        return s.size() == 8 && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    };
    if (isHex(suffix)) return true;
    const std::size_t dash = suffix.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 9 || !isHex(suffix.substr(dash + 1))) return false;
    const std::string_view digits = suffix.substr(0, dash);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(digits)));
    if (pid == ::getpid()) return true;
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the leftover temporary files of earlier saves of the target that a crash or a kill left behind,
// without following links.
void RemoveLeftTemporaries(const fs::path& target) {
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0 || !IsLeftover(std::string_view(name).substr(prefix.size()))) continue;
        std::error_code kindError;
        if (it->symlink_status(kindError).type() != fs::file_type::regular) continue;
        ::unlink(it->path().c_str());
    }
}
// Renames the file to the first <file>.damaged-<n> not taken up to `keep`; when all are, either fails or (with
// dropOldest) removes the oldest and moves the others down a number.
Result<fs::path> KeepAsideUpTo(const fs::path& file, int keep, bool dropOldest) {
    const auto name = [&](int n) {
        fs::path candidate = file;
        candidate += ".damaged-" + std::to_string(n);
        return candidate;
    };
    const auto taken = [](const fs::path& p) {
        std::error_code ec;
        return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
    };
    // The game runs on one thread, so the test and the rename do not race with ourselves.
    int n = 1;
    while (n <= keep && taken(name(n))) ++n;
    std::error_code ec;
    if (n > keep && !dropOldest) {
        return Failure("every name up to " + name(keep).string() + " is taken");
    }
    if (n > keep) {
        // Every name is taken: the oldest copy goes and the others move down a number, freeing the last.
        fs::remove(name(1), ec);
        for (int k = 2; !ec && k <= keep; ++k) fs::rename(name(k), name(k - 1), ec);
        if (ec) {
            return Failure("every name up to " + name(keep).string() + " is taken and making room failed: " + ec.message());
        }
        n = keep;
    }
    fs::rename(file, name(n), ec);
    if (ec) {
        return Failure("cannot rename it to " + name(n).string() + ": " + ec.message());
    }
    return name(n);
}
}  // namespace

fs::path Storage::DataDir() {
    // A failure to create the folder is not reported here; the path is returned all the same.
    fs::path dir = overrideDir() ? *overrideDir() : defaultDir();
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

void Storage::SetDataDir(const fs::path& dir) { overrideDir() = dir; }
void Storage::ResetDataDir() { overrideDir().reset(); }

Result<std::vector<uint8_t>> Storage::ReadFile(const fs::path& file, std::size_t maxBytes, bool* cut) {
    // Non-blocking, so a FIFO in the file's place cannot stall the open; fstat then refuses it.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Failure(errnoText("cannot open", file));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Failure failure(S_ISREG(st.st_mode) ? errnoText("cannot read", file) : NotRegular(file, st.st_mode));
        ::close(fd);
        return failure;
    }
    if (cut) *cut = false;
    std::vector<uint8_t> data;
    uint8_t buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            Failure failure(errnoText("cannot read", file));
            ::close(fd);
            return failure;
        }
        if (n == 0) break;
        const auto got = static_cast<std::size_t>(n);
        if (data.size() + got > maxBytes) {
            if (cut) {
                data.insert(data.end(), buf, buf + (maxBytes - data.size()));
                *cut = true;
                break;
            }
            ::close(fd);
            return Failure("file " + file.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
        }
        data.insert(data.end(), buf, buf + got);
    }
    ::close(fd);
    return data;
}

Status Storage::WriteFileAtomic(const fs::path& file, std::span<const uint8_t> bytes) {
    Result<fs::path> target = WriteTarget(file);
    if (!target) return target.status();
    fs::path tmp;
    const Result<int> created = CreateTemporary(*target, tmp);
    if (!created) return created.status();
    const int fd = *created;
    // The new file keeps the permissions of the one it replaces.
    if (struct stat old {}; ::stat(target->c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 0777);
    const auto failed = [&](std::string reason) {
        ::unlink(tmp.c_str());
        return Failure(std::move(reason));
    };
    if (Status written = WriteAll(fd, bytes, tmp); !written) {
        ::close(fd);
        return failed(written.error());
    }
    if (::fsync(fd) != 0) {
        std::string reason = errnoText("cannot flush", tmp);
        ::close(fd);
        return failed(reason);
    }
    if (::close(fd) != 0) return failed(errnoText("cannot close", tmp));
    if (std::rename(tmp.c_str(), target->c_str()) != 0) return failed(errnoText("cannot rename over", *target));
    // Flush the folder entry so the rename itself survives a power loss.
    int dfd = ::open(target->parent_path().empty() ? "." : target->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    RemoveLeftTemporaries(*target);
    WriteLanded(*target);
    return Status::Ok();
}

Status Storage::AppendFile(const fs::path& file, std::span<const uint8_t> bytes) {
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == ELOOP) return Failure("not appending to " + file.string() + ": it is a symbolic link");
        struct stat st {};
        const int err = errno;
        return Failure(::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? NotRegular(file, st.st_mode)
                                                                               : errnoText("cannot open", file, err));
    }
    struct stat st {};
    if (Status regular = IsRegularOpen(fd, file, st); !regular) return regular;
    // All or nothing: an append that stops part way (a full disk) is cut back to where it began, so a file of
    // lines never ends in half a line that the next append would be glued onto.
    Status written = WriteAll(fd, bytes, file);
    if (!written && ::ftruncate(fd, st.st_size) != 0)
        written = Failure(written.error() + "; and cannot cut it back: " + std::string(std::strerror(errno)));
    if (::close(fd) != 0 && written) written = Failure(errnoText("cannot close", file));
    if (written) WriteLanded(file);
    return written;
}

Status Storage::CutPartialLine(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Status::Ok();
        return Failure(errnoText("cannot open", file));
    }
    struct stat st {};
    if (Status regular = IsRegularOpen(fd, file, st); !regular) return regular;
    // Back from the end, a block at a time, to the last newline; the file is cut just after it.
    off_t end = st.st_size;
    char block[4096];
    while (end > 0) {
        const off_t from = end > static_cast<off_t>(sizeof block) ? end - static_cast<off_t>(sizeof block) : 0;
        const ssize_t n = ::pread(fd, block, static_cast<std::size_t>(end - from), from);
        if (n < 0 && errno == EINTR) continue;
        if (n != end - from) {
            Failure failure(errnoText("cannot read", file));
            ::close(fd);
            return failure;
        }
        const char* nl = static_cast<const char*>(::memrchr(block, '\n', static_cast<std::size_t>(n)));
        if (nl != nullptr) {
            end = from + (nl - block) + 1;
            break;
        }
        end = from;
    }
    Status cutBack;
    if (end != st.st_size && ::ftruncate(fd, end) != 0) cutBack = Failure(errnoText("cannot cut the partial last line off", file));
    ::close(fd);
    return cutBack;
}

Status Storage::IsWritableKind(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) return Status::Ok();
    return Failure(NotRegular(file, st.st_mode));
}

Status Storage::CanWrite(const fs::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0644);
    const bool created = fd >= 0;
    if (!created && errno == EEXIST) fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Failure(std::strerror(errno));
    ::close(fd);
    if (created) ::unlink(file.c_str());
    return Status::Ok();
}

Status Storage::LockDataDir() {
    static struct {
        int fd = -1;
        fs::path dir;
    } held;
    const fs::path dir = DataDir();
    if (held.fd >= 0 && held.dir == dir) return Status::Ok();
    const fs::path file = dir / "lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return Failure(errnoText("cannot open the lock file", file));
    if (struct stat st {}; ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Failure(NotRegular(file, st.st_mode) + "; cannot lock the data folder");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        return Failure(err == EWOULDBLOCK ? "the data folder " + file.parent_path().string() + " is in use by another running game"
                                          : errnoText("cannot lock", file, err));
    }
    if (held.fd >= 0) ::close(held.fd);  // a run in the same process on another folder lets the first one go
    held.fd = fd;                         // kept open, and so locked, until the process ends
    held.dir = dir;
    return Status::Ok();
}

void Storage::SetAfterWrite(std::function<void(const fs::path&)> hook) { Context::Current().Get<AfterWrite>().hook = std::move(hook); }

void Storage::SetDiskFullForTests(bool full) { diskSpace() = full ? std::optional<std::size_t>(0) : std::nullopt; }
void Storage::SetDiskSpaceForTests(std::optional<std::size_t> bytes) { diskSpace() = bytes; }
void Storage::SetUserForTests(std::optional<uid_t> user) { userForTests() = user; }

Result<fs::path> Storage::KeepAside(const fs::path& file) {
    return KeepAsideUpTo(file, 9999, false);
}
Result<fs::path> Storage::KeepAside(const fs::path& file, int keep) {
    return KeepAsideUpTo(file, keep, true);
}

}  // namespace platform
