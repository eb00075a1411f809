// Preferences: the key-value store of integers (has/get/set/save), kept in a small file in the data folder.
// A file over 64 KiB or with foreign lines is kept aside as preferences.txt.damaged-<n> (at most 8 copies),
// keeping its keys. A save never writes more than 64 KiB: the keys used this run are kept first.
#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace platform {

class Preferences {
public:
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    // Writes the store to disk atomically; also done at app pause and quit. False and a warning on failure,
    // and when the file found at start could not be read (it is then left as it is). The warning is the
    // report and the values stay set for the run, so a caller need not look at the result (tests do).
    static bool Save();
    // Re-reads the store from the data folder (the data folder may have changed, as in tests).
    static void Reload();
    static std::filesystem::path File();
};

}  // namespace platform
