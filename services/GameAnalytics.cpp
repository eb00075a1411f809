/*
 * Turns game events into calls on the analytics service and hands back the service's result. The
 * level events send the level number as text, and the screen and custom events send their own
 * names. Results pass through Logged, which writes the log line and returns the result unchanged,
 * so logging never alters what the caller sees; Custom skips it unless asked.
 */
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

// Tests the highest threshold first, so the first match wins. With t2 = 50 and t3 = 75, a score of
// 60 gives 2, 37 gives 1 because 75 / 2 rounds down to 37, and 36 gives 0.
int32_t GameAnalytics::Stars(int32_t score, int32_t t2, int32_t t3) {
    if (score >= t3) return 3;
    if (score >= t2) return 2;
    if (score >= t3 / 2) return 1;
    return 0;
}

}  // namespace thwackery
