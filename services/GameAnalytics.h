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
    // Stars of the level details: 3 at T3, 2 at T2, 1 at T3 / 2, else 0.
    static int32_t Stars(int32_t score, int32_t t2, int32_t t3);
};

}  // namespace thwackery
