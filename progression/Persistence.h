// Persistence: the progress file, read and rewritten whole on every call.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "progression/LevelScore.h"
#include "progression/PlayerProgressionData.h"

class Persistence {
public:
    // What a load found, for callers that report it (thwackery --progress).
    struct LoadOutcome {
        enum class Status {
            NoFile,              // first run: nothing on disk
            Loaded,              // decoded
            NotAProgressRecord,  // present but not decodable; kept aside unless keptAside is empty
            ReadFailed,          // present but could not be read; left where it is
        };
        Status status = Status::NoFile;
        PlayerProgressionData data;          // without entries unless Loaded
        std::filesystem::path file;          // the file that was looked at
        std::filesystem::path keptAside;     // where a damaged file now is
        std::string problem;                 // why it could not be decoded, read or kept aside
    };

    // The stored record. No file: a record without an array, and nothing is created. A file that
    // cannot be decoded: a record without an array, after the file has been renamed to
    // progression.dat.damaged-<n> beside it and a warning logged. A read error: a warning and a
    // record without an array, the file left untouched.
    static PlayerProgressionData Load();
    static LoadOutcome LoadWithOutcome();

    // Merges one result into the stored record and writes the file: a new level is appended, a
    // better score replaces its entry and moves it to the end, an equal or lower one changes
    // nothing. The file is written in every case, unless the stored file could be neither read
    // nor kept aside, which the write would destroy (then a warning, and nothing is written).
    static void Save(const LevelScore& levelScore);
    // Writes the record as the whole file, without merging. Failures are logged as warnings.
    static void Save(const PlayerProgressionData& data);

    // The file: platform::Storage::DataDir() / "progression.dat".
    static std::filesystem::path Path();

    // The simple name of the code library written into the stream; default "Thwackery". A name
    // that a library display name cannot hold unescaped is refused (false, warning, name kept).
    [[nodiscard]] static bool SetLibraryName(std::string_view simpleName);
    static const std::string& LibraryName();

    static constexpr std::string_view kDefaultLibraryName = "Thwackery";
    static constexpr std::string_view kFileName = "progression.dat";
};
