#include "services/GameAnalytics.h"

#include <exception>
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
// Sends are fire-and-forget: whatever goes wrong inside one is logged here and never reaches the game.
template <class Send>
AnalyticsResult Guarded(const std::string& name, Send send) {
    try {
        return send();
    } catch (const std::exception& e) {
        platform::Debug::LogWarning("analytics: " + name + " not sent: " + e.what());
    } catch (...) {
        platform::Debug::LogWarning("analytics: " + name + " not sent: unknown error");
    }
    return AnalyticsResult::InvalidData;
}
AnalyticsResult SendStandard(const std::string& name, StandardEvent kind, const std::string& argument,
                             const platform::AnalyticsParams& params) {
    return Logged(name, Guarded(name, [&] { return Analytics::Service().Standard(kind, argument, params); }));
}
}  // namespace

AnalyticsResult GameAnalytics::LevelStart(int level) {
    return SendStandard("LevelStart", StandardEvent::LevelStart, std::to_string(level), {});
}
AnalyticsResult GameAnalytics::LevelComplete(int level, const platform::AnalyticsParams& details) {
    return SendStandard("LevelComplete", StandardEvent::LevelComplete, std::to_string(level), details);
}
AnalyticsResult GameAnalytics::LevelFail(int level, const platform::AnalyticsParams& details) {
    return SendStandard("LevelFail", StandardEvent::LevelFail, std::to_string(level), details);
}
AnalyticsResult GameAnalytics::LevelQuit(int level, const platform::AnalyticsParams& details) {
    return SendStandard("LevelQuit", StandardEvent::LevelQuit, std::to_string(level), details);
}
AnalyticsResult GameAnalytics::ScreenVisit(const std::string& screen, const platform::AnalyticsParams& details) {
    return SendStandard(screen, StandardEvent::ScreenVisit, screen, details);
}
AnalyticsResult GameAnalytics::Custom(const std::string& name, const platform::AnalyticsParams& params, bool log) {
    AnalyticsResult r = Guarded(name, [&] { return Analytics::Service().Custom(name, params); });
    return log ? Logged(name, r) : r;
}

}  // namespace thwackery
