#include "platform/services/Preferences.h"

#include <charconv>
#include <optional>
#include <set>
#include <string_view>

#include "platform/core/Context.h"
#include "platform/core/Debug.h"
#include "platform/core/Storage.h"

namespace platform {
namespace {
constexpr std::size_t kMaxFile = 64 * 1024;
// Damaged files kept aside at the most; a newer one takes the place of the oldest.
constexpr int kMaxKeptAside = 8;

struct Store {
    std::map<std::string, int> values;
    // The keys asked for or set this run: the ones a save keeps first when not every key fits.
    std::set<std::string> used;
    // The file is there but could not be read (a folder, a FIFO, an I/O error): writing would replace
    // what was not read, so Save leaves it alone.
    bool keepFile = false;
};
struct LoadedStore {
    std::optional<Store> store;  // loaded on first use
};
std::optional<Store>& store() { return Context::Current().Get<LoadedStore>().store; }

// One "key=value" line: a key without '=' and a whole decimal int. Anything else is foreign.
bool ParseLine(std::string_view line, std::map<std::string, int>& into) {
    auto eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    int value = 0;
    const char* end = line.data() + line.size();
    auto [p, ec] = std::from_chars(line.data() + eq + 1, end, value);
    if (ec != std::errc() || p != end) return false;
    into[std::string(line.substr(0, eq))] = value;
    return true;
}

// Reads the file. One that is too large or holds foreign lines is kept aside as preferences.txt.damaged-<n>
// (the player's file is never silently replaced), and the keys it holds are kept.
Store& Loaded() {
    auto& s = store();
    if (s) return *s;
    s.emplace();
    const std::filesystem::path f = Preferences::File();
    std::error_code ec;
    if (std::filesystem::symlink_status(f, ec).type() == std::filesystem::file_type::not_found) return *s;
    bool cut = false;
    auto bytes = Storage::ReadFile(f, kMaxFile, &cut);
    if (!bytes) {
        s->keepFile = true;
        Debug::LogWarning("preferences: " + bytes.error() + "; the file is left as it is and not written this run");
        return *s;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (cut) text = text.substr(0, text.rfind('\n') + 1);  // the last line is cut short: drop it (npos + 1 is 0)
    std::size_t foreign = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // written on another system
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!line.empty() && !ParseLine(line, s->values)) ++foreign;
    }
    if (!cut && foreign == 0) return *s;

    const std::string reason = cut ? "it is larger than " + std::to_string(kMaxFile) + " bytes"
                                   : std::to_string(foreign) + " line(s) are not key=value";
    const std::string kept = std::to_string(s->values.size()) + " key(s) read from it are kept";
    const Result<std::filesystem::path> aside = Storage::KeepAside(f, kMaxKeptAside);
    if (aside) {
        Debug::LogWarning("preferences: " + f.string() + " is not a preferences file (" + reason + "); kept it aside as " +
                          aside->string() + "; " + kept);
    } else {
        s->keepFile = true;
        Debug::LogWarning("preferences: " + f.string() + " is not a preferences file (" + reason +
                          ") and could not be kept aside (" + aside.error() + "); " + kept +
                          ", and the file is not written this run");
    }
    return *s;
}
std::string Line(const std::string& key, int value) { return key + "=" + std::to_string(value) + "\n"; }

// The file's text, within what the reader takes. When every key does not fit (a file of foreign keys read
// up to the limit, and the game's own added), the keys used this run go first, then the others in order
// while they fit; the rest are left out with a warning.
std::string FileText(const Store& s) {
    std::string text;
    for (const auto& [k, v] : s.values) text += Line(k, v);
    if (text.size() <= kMaxFile) return text;
    std::set<std::string> kept;
    std::size_t size = 0;
    const auto keep = [&](const std::string& key, int value) {
        const std::size_t bytes = Line(key, value).size();
        if (size + bytes > kMaxFile) return;
        size += bytes;
        kept.insert(key);
    };
    for (const std::string& key : s.used)
        if (auto it = s.values.find(key); it != s.values.end()) keep(it->first, it->second);
    for (const auto& [k, v] : s.values)
        if (!s.used.count(k)) keep(k, v);
    text.clear();
    for (const auto& [k, v] : s.values)
        if (kept.count(k)) text += Line(k, v);
    Debug::LogWarning("preferences: " + std::to_string(s.values.size() - kept.size()) + " key(s) are left out of " +
                      Preferences::File().string() + " to keep it within " + std::to_string(kMaxFile) +
                      " bytes (the ones this run used are kept)");
    return text;
}
}  // namespace

std::filesystem::path Preferences::File() { return Storage::DataDir() / "preferences.txt"; }
bool Preferences::HasKey(const std::string& key) {
    Store& s = Loaded();
    s.used.insert(key);
    return s.values.count(key) > 0;
}
int Preferences::GetInt(const std::string& key, int defaultValue) {
    Store& s = Loaded();
    s.used.insert(key);
    auto it = s.values.find(key);
    return it == s.values.end() ? defaultValue : it->second;
}
void Preferences::SetInt(const std::string& key, int value) {
    if (key.empty() || key.find_first_of("=\n") != std::string::npos) return;
    Store& s = Loaded();
    s.used.insert(key);
    s.values[key] = value;
}
void Preferences::DeleteKey(const std::string& key) { Loaded().values.erase(key); }
void Preferences::Reload() { store().reset(); }

bool Preferences::Save() {
    const Store& s = Loaded();
    if (s.keepFile) {
        Debug::LogWarning("preferences not saved: " + File().string() + " could not be read, so it is left as it is");
        return false;
    }
    std::string text = FileText(s);
    if (Status saved = Storage::WriteFileAtomic(File(), {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        !saved) {
        Debug::LogWarning("preferences not saved: " + saved.error());
        return false;
    }
    return true;
}

}  // namespace platform
