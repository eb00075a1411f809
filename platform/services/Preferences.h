// Preferences: the key-value store of integers (has/get/set/save), kept in a small file in the data folder.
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
    // Writes the store to disk atomically; also done at app pause and quit. False and a warning on failure.
    static bool Save();
    // Re-reads the store from the data folder (the data folder may have changed, as in tests).
    static void Reload();
    static std::filesystem::path File();
};

}  // namespace platform
