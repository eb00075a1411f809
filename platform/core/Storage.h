// Storage: the app's persistent data folder and whole-file reads and atomic writes in it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

class Storage {
public:
    // The data folder: the one set by SetDataDir (the --data-dir flag), else $THWACKERY_DATA_DIR,
    // else $XDG_DATA_HOME/thwackery, else ~/.local/share/thwackery. Created on first use.
    static std::filesystem::path DataDir();
    static void SetDataDir(const std::filesystem::path& dir);
    static void ResetDataDir();

    // Reads a whole file of at most maxBytes. Empty optional and a reason when it cannot.
    static std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& file, std::size_t maxBytes,
                                                        std::string* error);
    // Writes the bytes to a temporary file beside the target, flushes it to disk and renames it
    // over the target, so a crash or a full disk never leaves a half-written file. False and a reason on failure.
    static bool WriteFileAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string* error);
};

}  // namespace platform
