// GameAnalytics: sends the game's analytics events and writes their "NAME: RESULT" log lines.
#pragma once
#include <string>

#include "platform/services/Analytics.h"

namespace thwackery {

class GameAnalytics {
public:
    // Each returns the service's result; the ones the catalogue logs write "NAME: RESULT" after the send.
    static platform::AnalyticsResult LevelStart(int level);
    static platform::AnalyticsResult LevelComplete(int level, const platform::AnalyticsParams& details);
    static platform::AnalyticsResult LevelFail(int level, const platform::AnalyticsParams& details);
    static platform::AnalyticsResult LevelQuit(int level, const platform::AnalyticsParams& details);
    static platform::AnalyticsResult ScreenVisit(const std::string& screen, const platform::AnalyticsParams& details);
    static platform::AnalyticsResult Custom(const std::string& name, const platform::AnalyticsParams& params, bool log);
};

}  // namespace thwackery
