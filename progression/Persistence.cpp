/*
 * Keeps the progress record in one file, decoding it whole on each load and replacing it whole on
 * each write. No copy of the record stays in memory between calls; the only shared state is the
 * library name, held in the current platform::Context. Saving a single result first loads the
 * stored record, merges the result into it and passes the whole to the other Save. That load also
 * decides whether the file may be overwritten.
 */
#include "progression/Persistence.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Context.h"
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

// A type of its own, since the context hands out its state by type. It starts with the default
// name.
struct LibraryName {
    std::string name{Persistence::kDefaultLibraryName};
};
// Returns a reference into the context, so SetLibraryName can assign through it.
std::string& libraryName() { return platform::Context::Current().Get<LibraryName>().name; }

// Keeps a missing array apart from an empty one: no entries stays nullopt, zero entries becomes an
// empty vector. ToGraph does the same in the other direction, so a load and a save preserve the
// difference.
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
    platform::Result<fs::path> aside = Storage::KeepAside(out.file);
    if (aside) {
        out.keptAside = *aside;
        Debug::LogWarning("Progress file " + out.file.string() + " is not a progress record (" + out.problem +
                          "); kept it aside as " + out.keptAside.string());
    } else {
        // keptAside stays empty here, and Save takes that as the sign that the damaged file is
        // still in place and must not be overwritten.
        out.problem += "; could not keep it aside: " + aside.error();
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
    // The default outcome already means no file. Other results, including a failed status query,
    // go on to ReadFile, so that a real problem is reported and not mistaken for a first run.
    if (st.type() == fs::file_type::not_found) return out;
    if (st.type() == fs::file_type::regular) {
        const std::uintmax_t size = fs::file_size(out.file, ec);
        // Exactly 1048576 bytes still pass; one more marks the file as damaged without reading it.
        // If the size query fails, the decision is left to ReadFile.
        if (!ec && size > kMaxFileBytes) {
            MarkDamaged(out, "the file has " + std::to_string(size) + " bytes, more than a progress record can hold");
            return out;
        }
    }

    // The limit is passed on because the check above does not cover a file that is not regular, a
    // failed size query or a file that has grown since.
    auto bytes = Storage::ReadFile(out.file, kMaxFileBytes);
    // A failed read says nothing about the content, so the file is not moved aside as a damaged
    // one would be.
    if (!bytes) {
        out.status = LoadOutcome::Status::ReadFailed;
        out.problem = bytes.error();
        Debug::LogWarning("Progress file not read: " + bytes.error());
        return out;
    }

    const platform::Result<nrbf::Decoded> decoded = nrbf::ReadProgress(*bytes);
    if (!decoded) {
        MarkDamaged(out, decoded.error());
        return out;
    }
    out.status = LoadOutcome::Status::Loaded;
    out.data = FromGraph(decoded->graph);
    return out;
}

PlayerProgressionData Persistence::Load() { return LoadWithOutcome().data; }

void Persistence::Save(const LevelScore& levelScore) {
    LoadOutcome stored = LoadWithOutcome();
    // Writing replaces the whole file. After a failed read, or when a damaged file could not be
    // moved, that would destroy the only copy of what is stored. A damaged file that was kept
    // aside does not block the write.
    const bool unsafe = stored.status == LoadOutcome::Status::ReadFailed ||
                        (stored.status == LoadOutcome::Status::NotAProgressRecord && stored.keptAside.empty());
    if (unsafe) {
        Debug::LogWarning("Progress for level " + std::to_string(levelScore.level) +
                          " not saved: the stored file is left as it is, since it could not be read or kept aside");
        return;
    }

    // A missing array becomes an empty one, so the first saved result creates it.
    std::vector<LevelScore> entries = stored.data.levelScore.value_or(std::vector<LevelScore>{});
    auto same = std::find_if(entries.begin(), entries.end(),
                             [&](const LevelScore& e) { return e.level == levelScore.level; });
    if (same == entries.end()) {
        entries.push_back(levelScore);
    } else if (same->score < levelScore.score) {
        // With (1, 10), (2, 20) stored, saving (1, 15) gives (2, 20), (1, 15), while saving (1, 5)
        // leaves the list as it was. The iterator is invalid after the erase and is not used
        // again.
        entries.erase(same);
        entries.push_back(levelScore);
    }

    PlayerProgressionData merged;
    merged.levelScore = std::move(entries);
    Save(merged);
}

void Persistence::Save(const PlayerProgressionData& data) {
    const fs::path file = Path();
    std::vector<uint8_t> bytes;
    try {
        // The stream is built completely before the file is touched, so an exception from the
        // writer leaves the stored file as it was.
        bytes = nrbf::WriteProgress(ToGraph(data), libraryName());
    } catch (const std::exception& e) {
        Debug::LogWarning("Progress not saved to " + file.string() + ": " + e.what());
        return;
    }
    if (platform::Status saved = Storage::WriteFileAtomic(file, bytes); !saved) Debug::LogWarning("Progress not saved: " + saved.error());
}
