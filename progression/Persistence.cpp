/*
 * Keeps the progress record in a single file that is read whole, changed in memory and written
 * whole. A load checks the size, reads the bytes, decodes them and reports what it found; a file
 * too large or not decodable is renamed out of the way. Saving one result loads first and gives up
 * if writing would destroy contents that were not kept, while saving a record overwrites without
 * looking. The library name is the only state held between calls.
 */
#include "progression/Persistence.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Storage.h"
#include "progression/NrbfReader.h"
#include "progression/NrbfWriter.h"

namespace fs = std::filesystem;
using platform::Debug;
using platform::Storage;

namespace {

// A progress file holds one small entry per level; anything larger is not one of ours, and
// is never read into memory.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
constexpr int kMaxKeptAside = 9999;

// Built on first use and changed only through SetLibraryName. A load does not take over the name
// found in the file, so the next save writes the one held here.
std::string& libraryName() {
    static std::string name(Persistence::kDefaultLibraryName);
    return name;
}

// Renames a damaged file to <file>.damaged-<n> with the first n not yet taken, so an earlier
// kept file is never replaced. The game runs on one thread, so the test and the rename do not race.
bool KeepAside(const fs::path& file, fs::path& keptAs, std::string& error) {
    for (int n = 1; n <= kMaxKeptAside; ++n) {
        fs::path candidate = file;
        candidate += ".damaged-" + std::to_string(n);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as taken. A failed query
        // yields a type other than not_found and skips the name as well, because a rename can
        // replace an existing target.
        if (fs::symlink_status(candidate, ec).type() != fs::file_type::not_found) continue;
        fs::rename(file, candidate, ec);
        if (ec) {
            error = "cannot rename it to " + candidate.string() + ": " + ec.message();
            return false;
        }
        keptAs = candidate;
        return true;
    }
    error = "every name up to " + file.string() + ".damaged-" + std::to_string(kMaxKeptAside) + " is taken";
    return false;
}

// Here and in ToGraph, an absent array stays absent and an empty one stays empty, so converting a
// record there and back does not alter it.
PlayerProgressionData FromGraph(const nrbf::ProgressGraph& graph) {
    PlayerProgressionData data;
    if (graph.entries) {
        data.levelScore.emplace();
        data.levelScore->reserve(graph.entries->size());
        for (const auto& e : *graph.entries) data.levelScore->push_back({e.level, e.score});
    }
    return data;
}

nrbf::ProgressGraph ToGraph(const PlayerProgressionData& data) {
    nrbf::ProgressGraph graph;
    if (data.levelScore) {
        graph.entries.emplace();
        graph.entries->reserve(data.levelScore->size());
        for (const auto& e : *data.levelScore) graph.entries->push_back({e.level, e.score});
    }
    return graph;
}

// Sets the outcome of a file that is there but is no progress record, and moves it out of the way.
void MarkDamaged(Persistence::LoadOutcome& out, std::string reason) {
    out.status = Persistence::LoadOutcome::Status::NotAProgressRecord;
    out.problem = std::move(reason);
    std::string keepError;
    // keptAside is filled only if the rename worked. Save takes an empty one to mean that the
    // damaged file is still in place, and then does not write.
    if (KeepAside(out.file, out.keptAside, keepError)) {
        Debug::LogWarning("Progress file " + out.file.string() + " is not a progress record (" + out.problem +
                          "); kept it aside as " + out.keptAside.string());
    } else {
        out.problem += "; could not keep it aside: " + keepError;
        Debug::LogWarning("Progress file " + out.file.string() + " is not a progress record (" + out.problem + ")");
    }
}

}  // namespace

fs::path Persistence::Path() { return Storage::DataDir() / kFileName; }

bool Persistence::SetLibraryName(std::string_view simpleName) {
    if (!nrbf::IsValidLibrarySimpleName(simpleName)) {
        Debug::LogWarning("Progress library name \"" + std::string(simpleName) +
                          "\" refused: it must be 1 to 255 printable ASCII characters without , = \" ' \\ "
                          "or blanks at either end; keeping \"" + libraryName() + "\"");
        return false;
    }
    libraryName() = std::string(simpleName);
    return true;
}

const std::string& Persistence::LibraryName() { return libraryName(); }

Persistence::LoadOutcome Persistence::LoadWithOutcome() {
    LoadOutcome out;
    out.file = Path();

    std::error_code ec;
    const fs::file_status st = fs::status(out.file, ec);
    if (st.type() == fs::file_type::not_found) return out;
    // The size is compared only for a regular file. Other kinds, and failed queries, go on to
    // ReadFile, which is given the same limit.
    if (st.type() == fs::file_type::regular) {
        const std::uintmax_t size = fs::file_size(out.file, ec);
        if (!ec && size > kMaxFileBytes) {
            MarkDamaged(out, "the file has " + std::to_string(size) + " bytes, more than a progress record can hold");
            return out;
        }
    }

    std::string readError;
    auto bytes = Storage::ReadFile(out.file, kMaxFileBytes, &readError);
    if (!bytes) {
        // A failed read says nothing about the contents, so the file is not treated as damaged and
        // not renamed.
        out.status = LoadOutcome::Status::ReadFailed;
        out.problem = readError;
        Debug::LogWarning("Progress file not read: " + readError);
        return out;
    }

    nrbf::ReadResult decoded = nrbf::ReadProgress(*bytes);
    if (!decoded.ok) {
        MarkDamaged(out, decoded.error);
        return out;
    }
    out.status = LoadOutcome::Status::Loaded;
    out.data = FromGraph(decoded.graph);
    return out;
}

PlayerProgressionData Persistence::Load() { return LoadWithOutcome().data; }

void Persistence::Save(const LevelScore& levelScore) {
    // This load may itself rename a damaged file. The path is then free, and the merge starts from
    // an empty list.
    LoadOutcome stored = LoadWithOutcome();
    const bool unsafe = stored.status == LoadOutcome::Status::ReadFailed ||
                        (stored.status == LoadOutcome::Status::NotAProgressRecord && stored.keptAside.empty());
    if (unsafe) {
        Debug::LogWarning("Progress for level " + std::to_string(levelScore.level) +
                          " not saved: the stored file is left as it is, since it could not be read or kept aside");
        return;
    }

    std::vector<LevelScore> entries = stored.data.levelScore.value_or(std::vector<LevelScore>{});
    auto same = std::find_if(entries.begin(), entries.end(),
                             [&](const LevelScore& e) { return e.level == levelScore.level; });
    if (same == entries.end()) {
        entries.push_back(levelScore);
    } else if (same->score < levelScore.score) {
        // With (1, 50), (2, 80), (3, 20) stored, a result of (2, 90) gives (1, 50), (3, 20), (2,
        // 90); a result of (2, 80) leaves the list as it was.
        entries.erase(same);
        entries.push_back(levelScore);
    }

    // The array is set even if the stored one was null. The call below picks the overload for a
    // whole record, so it does not come back here.
    PlayerProgressionData merged;
    merged.levelScore = std::move(entries);
    Save(merged);
}

void Persistence::Save(const PlayerProgressionData& data) {
    const fs::path file = Path();
    std::vector<uint8_t> bytes;
    // The stream is built in full before the file is touched, so a refused name or too many
    // entries leave the old file as it was.
    try {
        bytes = nrbf::WriteProgress(ToGraph(data), libraryName());
    } catch (const std::exception& e) {
        Debug::LogWarning("Progress not saved to " + file.string() + ": " + e.what());
        return;
    }
    std::string error;
    if (!Storage::WriteFileAtomic(file, bytes, &error)) Debug::LogWarning("Progress not saved: " + error);
}
