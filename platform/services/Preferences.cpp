/*
 * Keeps integer settings in one process-wide map that is filled from the preferences file on first
 * use. Lookups, edits and Save all go through Loaded, so edits stay in memory until Save writes
 * the whole map out, and Reload drops the unsaved ones.
 */
#include "platform/services/Preferences.h"

#include <charconv>
#include <optional>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/core/Storage.h"

namespace platform {
namespace {
constexpr std::size_t kMaxFile = 64 * 1024;
std::optional<std::map<std::string, int>>& store() {
    static std::optional<std::map<std::string, int>> s;
    return s;
}

// File format: one "key=value" line per entry, keys without '=' or newlines.
std::map<std::string, int>& Loaded() {
    auto& s = store();
    if (s) return *s;
    // Set before the file is looked for: a missing or unreadable file leaves an empty map that
    // counts as loaded, so it is not tried again until Reload.
    s.emplace();
    std::filesystem::path f = Preferences::File();
    if (!std::filesystem::exists(f)) return *s;
    std::string error;
    auto bytes = Storage::ReadFile(f, kMaxFile, &error);
    if (!bytes) {
        Debug::LogWarning("preferences: " + error);
        return *s;
    }
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string line;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        int value = 0;
        // Parsing stops at the first non-digit and skips no spaces: "a=12x" gives 12, while "a=",
        // "a= 12" and out-of-range numbers are dropped.
        auto [p, ec] = std::from_chars(line.data() + eq + 1, line.data() + line.size(), value);
        if (ec == std::errc()) (*s)[line.substr(0, eq)] = value;
    }
    return *s;
}
}  // namespace

std::filesystem::path Preferences::File() { return Storage::DataDir() / "preferences.txt"; }
bool Preferences::HasKey(const std::string& key) { return Loaded().count(key) > 0; }
int Preferences::GetInt(const std::string& key, int defaultValue) {
    auto& s = Loaded();
    auto it = s.find(key);
    return it == s.end() ? defaultValue : it->second;
}
void Preferences::SetInt(const std::string& key, int value) {
    // Such keys would not survive the file: "a=b" set to 1 would be saved as "a=b=1" and read back
    // as key "a" with the unparsable value "b=1".
    if (key.empty() || key.find_first_of("=\n") != std::string::npos) return;
    Loaded()[key] = value;
}
void Preferences::DeleteKey(const std::string& key) { Loaded().erase(key); }
void Preferences::Reload() { store().reset(); }

bool Preferences::Save() {
    std::string text;
    for (auto& [k, v] : Loaded()) text += k + "=" + std::to_string(v) + "\n";
    std::string error;
    if (!Storage::WriteFileAtomic(File(), {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &error)) {
        Debug::LogWarning("preferences not saved: " + error);
        return false;
    }
    return true;
}

}  // namespace platform
