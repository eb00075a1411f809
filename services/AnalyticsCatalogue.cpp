/*
 * Builds the parameters of each game event and hands them with the event's name to GameAnalytics.
 * The gameplay and settings events first ask Installed() and return nullopt in the authoring
 * environment; Quit, Pause and OnConfirmationQuit have no such check. Some events pass on a
 * finished set from the caller, others build theirs from ScreenDetails or AppDetails at the moment
 * of the call.
 */
#include "services/AnalyticsCatalogue.h"

#include <charconv>

#include "platform/services/App.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "services/GameAnalytics.h"

namespace thwackery {
using platform::AdResult;
using platform::AnalyticsParams;
using platform::AnalyticsResult;
using platform::App;

namespace {
// Events 1-15 are only sent by the installed app.
bool Installed() { return !App::isAuthoring(); }
}  // namespace

// The counters are the caller's, but playtime is read here, so a set built early and sent later
// carries the time it was built.
AnalyticsParams AnalyticsCatalogue::LevelDetails(int32_t level, int32_t score, int32_t stars, int32_t punchesLeft,
                                                 int32_t timeLeft) {
    return {
        {"level", level},
        {"score", score},
        {"stars", stars},
        {"punchesLeft", punchesLeft},
        {"timeLeft", timeLeft},
        {"playtime", platform::Time::realtimeSinceStartup()},
        {"deviceId", App::deviceUniqueIdentifier()},
        {"version", App::version()},
    };
}

AnalyticsParams AnalyticsCatalogue::ScreenDetails() {
    return {
        {"playtime", platform::Time::realtimeSinceStartup()},
        {"deviceId", App::deviceUniqueIdentifier()},
        {"version", App::version()},
    };
}

// Unlike in the other two sets, the running time goes in as locale-formatted text under "time",
// not as the plain value under "playtime".
AnalyticsParams AnalyticsCatalogue::AppDetails() {
    return {
        {"time", FormatTime(platform::Time::realtimeSinceStartup(), DeviceLocale())},
        {"deviceId", App::deviceUniqueIdentifier()},
        {"version", App::version()},
    };
}

// Taking own by value lets callers pass a braced list or move a set in. For a set with just level
// 3 the result is level, playtime, deviceId, version.
AnalyticsParams AnalyticsCatalogue::WithScreenDetails(AnalyticsParams own) {
    for (auto& entry : ScreenDetails()) own.push_back(std::move(entry));
    return own;
}

std::string AnalyticsCatalogue::FormatTime(float seconds, const std::locale& locale) {
    char buffer[32];
    // std::to_chars ignores the global locale and writes a point, so only the locale argument
    // decides the separator. With a comma locale 75.5 becomes "75,5", while 12345678 needs more
    // than 7 digits and becomes "1,234568e+07".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::general, 7);
    // Seven digits with sign, point and exponent fit easily in 32 characters, so "0" is only a
    // fallback.
    std::string text = ec == std::errc{} ? std::string(buffer, end) : std::string("0");
    // Only the decimal separator follows the locale: the general format has no digit grouping.
    const char point = std::use_facet<std::numpunct<char>>(locale).decimal_point();
    for (char& c : text)
        if (c == '.') c = point;
    return text;
}

const std::locale& AnalyticsCatalogue::DeviceLocale() {
    // The static is initialised on the first call, so the environment is consulted once.
    // std::locale("") throws for a name the system does not know, and the catch turns that into
    // the classic locale.
    static const std::locale device = [] {
        try {
            return std::locale("");
        } catch (const std::exception&) {
            return std::locale::classic();
        }
    }();
    return device;
}

const char* AnalyticsCatalogue::RewardResultText(AdResult result) {
    switch (result) {
        case AdResult::Failed: return "Video ad failed, no reward.";
        case AdResult::Skipped: return "Player skipped watching the video ad.";
        case AdResult::Finished: return "Player finished watching the video ad.";
    }
    // Only a value outside the three results gets here. Without a default in the switch, compilers
    // can warn about an enumerator added later.
    return "";
}

// These texts go to the log and differ from those of RewardResultText, which go into the event;
// changing one leaves the other as it was.
const char* AnalyticsCatalogue::RewardLogText(AdResult result) {
    switch (result) {
        case AdResult::Failed: return "video ad failed, no reward.";
        case AdResult::Skipped: return "Player skipped watching the video ad, no reward.";
        case AdResult::Finished: return "Player finished watching the video ad and is being rewarded with extra time or punches.";
    }
    return "";
}

const char* AnalyticsCatalogue::InterstitialResultText(AdResult result) {
    switch (result) {
        case AdResult::Failed: return "Interstitial ad failed to show.";
        case AdResult::Skipped: return "Player skipped watching the interstitial ad.";
        case AdResult::Finished: return "Player finished watching the interstitial ad.";
    }
    return "";
}

// An empty result means that GameAnalytics was not called at all, which is different from any
// result it returns.
AnalyticsSent AnalyticsCatalogue::LevelStart(int32_t level) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::LevelStart(level);
}
AnalyticsSent AnalyticsCatalogue::LevelComplete(int32_t level, const AnalyticsParams& levelDetails) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::LevelComplete(level, levelDetails);
}
AnalyticsSent AnalyticsCatalogue::LevelFail(int32_t level, const AnalyticsParams& levelDetails) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::LevelFail(level, levelDetails);
}
AnalyticsSent AnalyticsCatalogue::LevelQuit(int32_t level, const AnalyticsParams& levelDetails) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::LevelQuit(level, levelDetails);
}
AnalyticsSent AnalyticsCatalogue::OnGamePause(const AnalyticsParams& levelDetails) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::ScreenVisit("OnGamePause", levelDetails);
}
AnalyticsSent AnalyticsCatalogue::LevelSelectionSettings() {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::ScreenVisit("LevelSelectionSettings", ScreenDetails());
}
AnalyticsSent AnalyticsCatalogue::LevelRestartInLevel(const AnalyticsParams& levelDetails) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::Custom("LevelRestart", levelDetails, true);
}
// Shares the event name "LevelRestart" with LevelRestartInLevel, but carries only level and the
// screen details instead of the caller's set.
AnalyticsSent AnalyticsCatalogue::LevelRestartFromResults(int32_t level) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::Custom("LevelRestart", WithScreenDetails({{"level", level}}), true);
}
AnalyticsSent AnalyticsCatalogue::LevelSelect(int32_t level) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::Custom("LevelSelect", WithScreenDetails({{"level", level}}), true);
}
AnalyticsSent AnalyticsCatalogue::ComboGoldenGlove(const AnalyticsParams& levelDetails) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::Custom("Combo-GoldenGlove", levelDetails, true);
}
AnalyticsSent AnalyticsCatalogue::ComboDynamite(const AnalyticsParams& levelDetails) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::Custom("Combo-Dynamite", levelDetails, true);
}

AnalyticsSent AnalyticsCatalogue::OpenAdReward(int32_t level, bool rewardPunches, AdResult result) {
    // Logged before the check, so the authoring environment shows the outcome even though no event
    // follows.
    platform::Debug::Log(RewardLogText(result));
    if (!Installed()) return std::nullopt;
    // A finished advert on level 4 for punches gives 4, "rewardedAd", "punches" and "Player
    // finished watching the video ad.", followed by playtime, deviceId and version.
    AnalyticsParams own{
        {"level", level},
        {"advertisementType", std::string("rewardedAd")},
        {"rewardType", std::string(rewardPunches ? "punches" : "time")},
        {"rewardResult", std::string(RewardResultText(result))},
    };
    return GameAnalytics::Custom("OpenAdReward", WithScreenDetails(std::move(own)), true);
}

AnalyticsSent AnalyticsCatalogue::OpenInterstitialAd(int32_t level, AdResult result) {
    // Logged before the check, as in OpenAdReward, but here the log and the event parameter use
    // the same text.
    platform::Debug::Log(InterstitialResultText(result));
    if (!Installed()) return std::nullopt;
    AnalyticsParams own{
        {"level", level},
        {"advertisementType", std::string("interstitialAd")},
        {"interstitialResult", std::string(InterstitialResultText(result))},
    };
    return GameAnalytics::Custom("OpenInterstitialAd", WithScreenDetails(std::move(own)), true);
}

AnalyticsSent AnalyticsCatalogue::ToggleSfx(bool value) {
    if (!Installed()) return std::nullopt;
    // The entries are listed here instead of coming from ScreenDetails, so the toggle events carry
    // no playtime.
    return GameAnalytics::Custom("ToggleSfx", {{"value", value}, {"deviceId", App::deviceUniqueIdentifier()}, {"version", App::version()}}, false);
}

AnalyticsSent AnalyticsCatalogue::ToggleMusic(bool value) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::Custom("ToggleMusic", {{"value", value}, {"deviceId", App::deviceUniqueIdentifier()}, {"version", App::version()}}, false);
}

// Returns a plain AnalyticsResult, not AnalyticsSent, because there is no skipped case.
AnalyticsResult AnalyticsCatalogue::Quit() { return GameAnalytics::Custom("Quit", AppDetails(), false); }

AnalyticsResult AnalyticsCatalogue::Pause() { return GameAnalytics::Custom("Pause", AppDetails(), false); }

AnalyticsResult AnalyticsCatalogue::OnConfirmationQuit(bool confirmQuit) {
    AnalyticsParams params = AppDetails();
    // Added last, after time, deviceId and version, and as the text "yes" or "no", where the
    // toggle events pass a bool.
    params.emplace_back("confirmQuit", std::string(confirmQuit ? "yes" : "no"));
    return GameAnalytics::Custom("OnConfirmationQuit", params, false);
}

}  // namespace thwackery
