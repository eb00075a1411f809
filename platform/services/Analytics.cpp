#include "platform/services/Analytics.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/Context.h"
#include "platform/core/Debug.h"
#include "platform/core/Storage.h"

namespace platform {
namespace {
struct Installed {
    std::unique_ptr<AnalyticsService> service;
};
std::unique_ptr<AnalyticsService>& service() { return Context::Current().Get<Installed>().service; }
double WallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
constexpr std::size_t kFlushAt = 16 * 1024;
}  // namespace

const char* AnalyticsResultName(AnalyticsResult r) {
    switch (r) {
        case AnalyticsResult::Ok: return "Ok";
        case AnalyticsResult::NotInitialized: return "NotInitialized";
        case AnalyticsResult::InvalidData: return "InvalidData";
        case AnalyticsResult::TooManyItems: return "TooManyItems";
        case AnalyticsResult::SizeLimitReached: return "SizeLimitReached";
        case AnalyticsResult::Unsupported: return "Unsupported";
    }
    return "Unknown";
}

const char* StandardEventName(StandardEvent e) {
    switch (e) {
        case StandardEvent::LevelStart: return "level_start";
        case StandardEvent::LevelComplete: return "level_complete";
        case StandardEvent::LevelFail: return "level_fail";
        case StandardEvent::LevelQuit: return "level_quit";
        case StandardEvent::ScreenVisit: return "screen_visit";
    }
    return "unknown";
}

AnalyticsService& Analytics::Service() {
    auto& s = service();
    if (!s) s = std::make_unique<FileAnalytics>((Storage::DataDir() / "analytics.jsonl").string());
    return *s;
}
void Analytics::SetService(std::unique_ptr<AnalyticsService> s) {
    if (service()) service()->Flush();
    service() = std::move(s);
}

FileAnalytics::FileAnalytics(std::string file) : clock(WallClock), file_(std::move(file)) {}
FileAnalytics::~FileAnalytics() { Flush(); }

AnalyticsResult FileAnalytics::Standard(StandardEvent kind, const std::string& argument, const AnalyticsParams& params) {
    return Append(StandardEventName(kind), kind == StandardEvent::ScreenVisit ? "screen" : "level", argument, params);
}

AnalyticsResult FileAnalytics::Custom(const std::string& name, const AnalyticsParams& params) {
    return Append("custom", "name", name, params);
}

AnalyticsResult FileAnalytics::Append(const std::string& kind, const std::string& nameKey, const std::string& name,
                                      const AnalyticsParams& params) {
    // Parameters keep their order and their types: {"key": {"int": 3}} and so on.
    nlohmann::ordered_json line;
    line["kind"] = kind;
    line[nameKey] = name;
    nlohmann::ordered_json ps = nlohmann::ordered_json::array();
    for (const auto& [key, value] : params) {
        nlohmann::ordered_json p;
        p["key"] = key;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int32_t>) p["int"] = v;
                else if constexpr (std::is_same_v<V, float>) p["float"] = v;
                else if constexpr (std::is_same_v<V, bool>) p["bool"] = v;
                else p["text"] = v;
            },
            value);
        ps.push_back(std::move(p));
    }
    line["params"] = std::move(ps);
    line["time"] = clock ? clock() : 0.0;
    buffer_ += line.dump();
    buffer_ += '\n';
    if (buffer_.size() >= kFlushAt) Flush();
    return AnalyticsResult::Ok;
}

void FileAnalytics::Flush() {
    if (buffer_.empty()) return;
    std::FILE* f = std::fopen(file_.c_str(), "ab");
    if (!f || std::fwrite(buffer_.data(), 1, buffer_.size(), f) != buffer_.size()) {
        Debug::LogWarning("analytics: cannot append to " + file_);
        if (f) std::fclose(f);
        buffer_.clear();
        return;
    }
    std::fclose(f);
    buffer_.clear();
}

}  // namespace platform
