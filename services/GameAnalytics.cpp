#include "services/GameAnalytics.h"

#include "platform/core/Debug.h"

namespace thwackery {
using platform::Analytics;
using platform::AnalyticsResult;
using platform::StandardEvent;

namespace {
AnalyticsResult Logged(const std::string& name, AnalyticsResult r) {
    platform::Debug::LogFormat(name + ": {0}", platform::AnalyticsResultName(r));
    return r;
}
}  // namespace

AnalyticsResult GameAnalytics::LevelStart(int level) {
    return Logged("LevelStart", Analytics::Service().Standard(StandardEvent::LevelStart, std::to_string(level), {}));
}
AnalyticsResult GameAnalytics::LevelComplete(int level, const platform::AnalyticsParams& details) {
    return Logged("LevelComplete", Analytics::Service().Standard(StandardEvent::LevelComplete, std::to_string(level), details));
}
AnalyticsResult GameAnalytics::LevelFail(int level, const platform::AnalyticsParams& details) {
    return Logged("LevelFail", Analytics::Service().Standard(StandardEvent::LevelFail, std::to_string(level), details));
}
AnalyticsResult GameAnalytics::LevelQuit(int level, const platform::AnalyticsParams& details) {
    return Logged("LevelQuit", Analytics::Service().Standard(StandardEvent::LevelQuit, std::to_string(level), details));
}
AnalyticsResult GameAnalytics::ScreenVisit(const std::string& screen, const platform::AnalyticsParams& details) {
    return Logged(screen, Analytics::Service().Standard(StandardEvent::ScreenVisit, screen, details));
}
AnalyticsResult GameAnalytics::Custom(const std::string& name, const platform::AnalyticsParams& params, bool log) {
    AnalyticsResult r = Analytics::Service().Custom(name, params);
    return log ? Logged(name, r) : r;
}

}  // namespace thwackery
