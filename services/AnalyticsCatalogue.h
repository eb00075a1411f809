// AnalyticsCatalogue: every analytics event of the game, one function each, with its parameter set and
// its "NAME: RESULT" log line. Events 1-15 are skipped (log line included) in the authoring environment.
#pragma once
#include <cstdint>
#include <locale>
#include <optional>
#include <string>

#include "platform/services/Adverts.h"
#include "platform/services/Analytics.h"

namespace thwackery {

// The result of a send, or none when the event was skipped in the authoring environment.
using AnalyticsSent = std::optional<platform::AnalyticsResult>;

class AnalyticsCatalogue {
public:
    // The three detail sets, built at the moment of the call.
    // "level", "score", "stars", "punchesLeft", "timeLeft", "playtime", "deviceId", "version".
    static platform::AnalyticsParams LevelDetails(int32_t level, int32_t score, int32_t stars, int32_t punchesLeft,
                                                  int32_t timeLeft);
    // "playtime", "deviceId", "version".
    static platform::AnalyticsParams ScreenDetails();
    // "time", "deviceId", "version".
    static platform::AnalyticsParams AppDetails();
    // The event's own entries first, then the screen details.
    static platform::AnalyticsParams WithScreenDetails(platform::AnalyticsParams own);
    // Seconds as a float in the general format with at most 7 significant digits and the locale's
    // decimal point, without digit grouping.
    static std::string FormatTime(float seconds, const std::locale& locale);
    static std::string FormatTime(float seconds, const std::string& point);
    // The locale's decimal separator as UTF-8 text (one character, possibly of several bytes); "." when
    // the locale has none that can be written.
    static std::string DecimalPoint(const std::locale& locale);
    // The decimal separator of the system locale of that name ("" for the one the environment names: LC_ALL,
    // LC_NUMERIC, LANG) as the locale writes it, without the C++ locale library (which would add a tenth to the
    // browser's wasm); "." when the system has no such locale.
    static std::string NamedDecimalPoint(const char* name);
    // The device's: NamedDecimalPoint(""), read once.
    static const std::string& DeviceDecimalPoint();

    // The advert outcome texts.
    static const char* RewardResultText(platform::AdResult result);      // "rewardResult" of OpenAdReward
    static const char* RewardLogText(platform::AdResult result);         // logged before OpenAdReward is sent
    static const char* InterstitialResultText(platform::AdResult result);  // "interstitialResult", also logged

    // The catalogue, in its numbering.
    static AnalyticsSent LevelStart(int32_t level);                                                    // 1
    static AnalyticsSent LevelComplete(int32_t level, const platform::AnalyticsParams& levelDetails);   // 2
    static AnalyticsSent LevelFail(int32_t level, const platform::AnalyticsParams& levelDetails);       // 3
    static AnalyticsSent LevelQuit(int32_t level, const platform::AnalyticsParams& levelDetails);       // 4
    static AnalyticsSent OnGamePause(const platform::AnalyticsParams& levelDetails);                   // 5
    static AnalyticsSent LevelSelectionSettings();                                                     // 6
    static AnalyticsSent LevelRestartInLevel(const platform::AnalyticsParams& levelDetails);           // 7
    static AnalyticsSent LevelRestartFromResults(int32_t level);                                       // 8
    static AnalyticsSent LevelSelect(int32_t level);                                                   // 9
    static AnalyticsSent ComboGoldenGlove(const platform::AnalyticsParams& levelDetails);              // 10
    static AnalyticsSent ComboDynamite(const platform::AnalyticsParams& levelDetails);                 // 11
    // Writes RewardLogText first. rewardPunches: the reward offered is punches (else time).
    static AnalyticsSent OpenAdReward(int32_t level, bool rewardPunches, platform::AdResult result);   // 12
    // Writes InterstitialResultText first.
    static AnalyticsSent OpenInterstitialAd(int32_t level, platform::AdResult result);                 // 13
    static AnalyticsSent ToggleSfx(bool value);                                                        // 14
    static AnalyticsSent ToggleMusic(bool value);                                                      // 15
    static platform::AnalyticsResult Quit();                                                           // 16
    static platform::AnalyticsResult Pause();                                                          // 17
    static platform::AnalyticsResult OnConfirmationQuit(bool confirmQuit);                             // 18
};

}  // namespace thwackery
