// StorageFuzz: libFuzzer target for the data folder's storage layer as the browser build runs it: whole-file
// reads, atomic writes, appends and damaged files kept aside (platform::Storage), with an after-write hook
// standing where the browser's copy to IndexedDB runs (platform/web/WebStorage.cpp sets it; that file is
// emscripten's JavaScript glue and has no native build). An input is a list of operations on three files
// of a scratch data folder, emptied for each input: a byte picks the operation and the file, the next the
// length of the bytes a write or an append takes from what follows. Besides the sanitizers' findings, it
// aborts when a file does not hold what the operations so far leave in it, when a write, an append or a
// keep-aside on these plain files of its own folder fails, when a read fails without a reason, or when the hook does not run exactly once for each write that landed, on that file, with its
// new bytes already in it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/ScratchDir.h"
#include "platform/core/Context.h"
#include "platform/core/Storage.h"

namespace {
namespace fs = std::filesystem;
using platform::Storage;
using Bytes = std::vector<uint8_t>;

constexpr std::array<const char*, 3> kFiles{"progress.dat", "preferences.txt", "analytics.jsonl"};
constexpr std::size_t kMaxFile = 1 << 16;

std::optional<Bytes> Read(const fs::path& file) {
    auto bytes = Storage::ReadFile(file, kMaxFile);
    if (!bytes) {
        if (bytes.error().empty()) std::abort();
        return std::nullopt;
    }
    return std::move(*bytes);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::ScratchDir dir("thwackery-storage-fuzz");
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    platform::Context context;
    Storage::SetDataDir(dir.path());

    std::map<std::string, Bytes> expected;  // what each file holds; missing: no file
    std::optional<fs::path> hookWanted;     // the file the next landed write is on
    int hookRuns = 0;
    Storage::SetAfterWrite([&](const fs::path& written) {
        ++hookRuns;
        if (!hookWanted || written != *hookWanted) std::abort();
        auto bytes = Read(written);
        if (!bytes || *bytes != expected[written.filename().string()]) std::abort();
    });

    for (size_t at = 0; at < size;) {
        const uint8_t op = data[at++];
        const std::string name = kFiles[(op >> 2) % kFiles.size()];
        const fs::path file = dir.path() / name;
        Bytes bytes;
        if ((op & 3) < 2 && at < size) {
            const size_t wanted = data[at++];
            const size_t length = std::min(wanted, size - at);
            bytes.assign(data + at, data + at + length);
            at += length;
        }
        const int runsBefore = hookRuns;
        hookWanted = file;
        switch (op & 3) {
            case 0:
                expected[name] = bytes;
                if (!Storage::WriteFileAtomic(file, bytes)) std::abort();  // a plain file in our own folder
                break;
            case 1: {
                Bytes& now = expected[name];
                now.insert(now.end(), bytes.begin(), bytes.end());
                if (now.size() > kMaxFile) return 0;  // past what the reads take; nothing more to check
                if (!Storage::AppendFile(file, bytes)) std::abort();
                break;
            }
            case 2: {
                auto got = Read(file);
                if (got.has_value() != (expected.count(name) != 0) || (got && *got != expected[name])) std::abort();
                break;
            }
            case 3: {
                if (!expected.count(name)) break;
                const platform::Result<fs::path> kept = Storage::KeepAside(file);
                if (!kept) std::abort();
                auto old = Read(*kept);
                if (!old || *old != expected[name] || fs::exists(file)) std::abort();
                expected.erase(name);
                break;
            }
        }
        hookWanted.reset();
        if (hookRuns != runsBefore + ((op & 3) < 2 ? 1 : 0)) std::abort();
    }
    for (const auto& [name, bytes] : expected) {
        auto got = Read(dir.path() / name);
        if (!got || *got != bytes) std::abort();
    }
    return 0;
}
