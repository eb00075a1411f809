/*
 * Builds the parameters of the game's analytics events and passes them to GameAnalytics for
 * sending. Some events take a detail set made earlier by the caller, others build theirs here at
 * the moment of the send. Events 1-15 check Installed() first and return an empty optional in the
 * authoring environment; the last three have no such check and return a plain result. Nothing is
 * kept between calls except the device's decimal separator, read on first use for the time text in
 * AppDetails.
 */
#include "services/AnalyticsCatalogue.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdio>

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

// The clock is read here, not at the send: a caller that builds the set early and sends it later
// reports the earlier playtime.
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

// Unlike "playtime" in the other two sets, "time" is text, written with the device's separator:
// 12.5 seconds reads "12,5" where that is a comma.
AnalyticsParams AnalyticsCatalogue::AppDetails() {
    return {
        {"time", FormatTime(platform::Time::realtimeSinceStartup(), DeviceDecimalPoint())},
        {"deviceId", App::deviceUniqueIdentifier()},
        {"version", App::version()},
    };
}

// Names are not compared: an own entry called "version" would stand beside the one added here, not
// be replaced by it.
AnalyticsParams AnalyticsCatalogue::WithScreenDetails(AnalyticsParams own) {
    // The temporary list lives until the loop ends, so its entries can be moved out rather than
    // copied.
    for (auto& entry : ScreenDetails()) own.push_back(std::move(entry));
    return own;
}

std::string AnalyticsCatalogue::FormatTime(float seconds, const std::locale& locale) {
    return FormatTime(seconds, DecimalPoint(locale));
}

// Prints the number first, then swaps its point for the given separator, which may be several
// bytes long. With a comma, 12.5 gives "12,5", 12 stays "12" because it has no point, and 12345678
// gives "1,234568e+07" because eight whole digits exceed the seven kept.
std::string AnalyticsCatalogue::FormatTime(float seconds, const std::string& point) {
    // %.7g is the general format with 7 digits (the browser build's library has no floating-point to_chars).
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(seconds));
    // snprintf returns the length it needed, or a negative number on error, so a value outside 1
    // to 31 means there is no complete text and "0" stands in.
    std::string text = length > 0 && length < static_cast<int>(sizeof buffer)
                           ? std::string(buffer, static_cast<std::size_t>(length))
                           : std::string("0");
    // Only the decimal separator follows the locale: the general format has no digit grouping.
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, point);
    return text;
}

// Tries the one-byte facet first and turns to the wide one only for a byte of 0x80 or above.
std::string AnalyticsCatalogue::DecimalPoint(const std::locale& locale) {
    const char narrow = std::use_facet<std::numpunct<char>>(locale).decimal_point();
    if (static_cast<unsigned char>(narrow) < 0x80) return narrow == '\0' ? "." : std::string(1, narrow);
    // A separator beyond ASCII (U+066B in ps_AF) has no one-byte form: the narrow facet holds only its
    // first byte. The wide facet holds the whole character, written here as UTF-8.
    const auto wide = static_cast<uint32_t>(std::use_facet<std::numpunct<wchar_t>>(locale).decimal_point());
    // The branches pick the UTF-8 length by range. U+066B takes the two-byte one: 0x66B >> 6 is
    // 0x19, giving 0xD9, and the low six bits are 0x2B, giving 0xAB. Surrogates (0xD800-0xDFFF)
    // and values past 0x10FFFF match no branch and leave the text empty.
    std::string utf8;
    if (wide < 0x80) {
        utf8 += static_cast<char>(wide);
    } else if (wide < 0x800) {
        utf8 += static_cast<char>(0xC0 | (wide >> 6));
        utf8 += static_cast<char>(0x80 | (wide & 0x3F));
    } else if (wide < 0x10000 && (wide < 0xD800 || wide > 0xDFFF)) {
        utf8 += static_cast<char>(0xE0 | (wide >> 12));
        utf8 += static_cast<char>(0x80 | ((wide >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (wide & 0x3F));
    } else if (wide >= 0x10000 && wide < 0x110000) {
        utf8 += static_cast<char>(0xF0 | (wide >> 18));
        utf8 += static_cast<char>(0x80 | ((wide >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((wide >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (wide & 0x3F));
    }
    // Empty means no valid character was found above, and a single NUL means the locale names no
    // separator; both fall back to the point.
    return utf8.empty() || utf8 == std::string(1, '\0') ? "." : utf8;
}

std::string AnalyticsCatalogue::NamedDecimalPoint(const char* name) {
    // Loads just the numeric category into a separate locale object; the locale the process runs
    // under is untouched.
    const locale_t named = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (named == static_cast<locale_t>(0)) return ".";
    const char* point = nl_langinfo_l(RADIXCHAR, named);
    // Copied before freelocale, because the text from nl_langinfo_l belongs to the locale object
    // and may go with it.
    std::string text = point && *point ? point : ".";
    freelocale(named);
    return text;
}

const std::string& AnalyticsCatalogue::DeviceDecimalPoint() {
    // Initialised once, on the first call, even if several threads arrive together; a later change
    // of the environment's locale has no effect until a restart.
    static const std::string device = NamedDecimalPoint("");
    return device;
}

const char* AnalyticsCatalogue::RewardResultText(AdResult result) {
    switch (result) {
        case AdResult::Failed: return "Video ad failed, no reward.";
        case AdResult::Skipped: return "Player skipped watching the video ad.";
        case AdResult::Finished: return "Player finished watching the video ad.";
    }
    // Reached only for a value outside the three enumerators. The text is empty rather than null,
    // so OpenAdReward can still build a std::string from it.
    return "";
}

// Worded separately from RewardResultText: this text goes to the log and that one into the event,
// so editing one leaves the other as it was.
const char* AnalyticsCatalogue::RewardLogText(AdResult result) {
    switch (result) {
        case AdResult::Failed: return "video ad failed, no reward.";
        case AdResult::Skipped: return "Player skipped watching the video ad, no reward.";
        case AdResult::Finished: return "Player finished watching the video ad and is being rewarded with extra time or punches.";
    }
    return "";
}

// OpenInterstitialAd uses this text both for the log and as an event parameter, so rewording it
// changes the two together.
const char* AnalyticsCatalogue::InterstitialResultText(AdResult result) {
    switch (result) {
        case AdResult::Failed: return "Interstitial ad failed to show.";
        case AdResult::Skipped: return "Player skipped watching the interstitial ad.";
        case AdResult::Finished: return "Player finished watching the interstitial ad.";
    }
    return "";
}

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
    // Goes out as a screen visit, not a custom event, though it carries the caller's level
    // details.
    return GameAnalytics::ScreenVisit("OnGamePause", levelDetails);
}
AnalyticsSent AnalyticsCatalogue::LevelSelectionSettings() {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::ScreenVisit("LevelSelectionSettings", ScreenDetails());
}
// Shares the event name "LevelRestart" with LevelRestartFromResults, so only the parameters tell
// the two apart: this one passes on the caller's level details, the other sends the level and the
// screen details.
AnalyticsSent AnalyticsCatalogue::LevelRestartInLevel(const AnalyticsParams& levelDetails) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::Custom("LevelRestart", levelDetails, true);
}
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
    // Logged ahead of the Installed() check, so the outcome appears in the authoring environment
    // too, where the event is not sent.
    platform::Debug::Log(RewardLogText(result));
    if (!Installed()) return std::nullopt;
    AnalyticsParams own{
        {"level", level},
        {"advertisementType", std::string("rewardedAd")},
        {"rewardType", std::string(rewardPunches ? "punches" : "time")},
        {"rewardResult", std::string(RewardResultText(result))},
    };
    // The list is moved away here and must not be read afterwards.
    return GameAnalytics::Custom("OpenAdReward", WithScreenDetails(std::move(own)), true);
}

AnalyticsSent AnalyticsCatalogue::OpenInterstitialAd(int32_t level, AdResult result) {
    platform::Debug::Log(InterstitialResultText(result));
    if (!Installed()) return std::nullopt;
    AnalyticsParams own{
        {"level", level},
        {"advertisementType", std::string("interstitialAd")},
        {"interstitialResult", std::string(InterstitialResultText(result))},
    };
    return GameAnalytics::Custom("OpenInterstitialAd", WithScreenDetails(std::move(own)), true);
}

// Leaves out the playtime that ScreenDetails would add, and passes false for the log flag.
AnalyticsSent AnalyticsCatalogue::ToggleSfx(bool value) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::Custom("ToggleSfx", {{"value", value}, {"deviceId", App::deviceUniqueIdentifier()}, {"version", App::version()}}, false);
}

AnalyticsSent AnalyticsCatalogue::ToggleMusic(bool value) {
    if (!Installed()) return std::nullopt;
    return GameAnalytics::Custom("ToggleMusic", {{"value", value}, {"deviceId", App::deviceUniqueIdentifier()}, {"version", App::version()}}, false);
}

AnalyticsResult AnalyticsCatalogue::Quit() { return GameAnalytics::Custom("Quit", AppDetails(), false); }

AnalyticsResult AnalyticsCatalogue::Pause() { return GameAnalytics::Custom("Pause", AppDetails(), false); }

// The event's own entry comes last here, after the app details, the reverse of WithScreenDetails.
// The answer travels as "yes" or "no" text, not as a bool like the "value" of the toggles.
AnalyticsResult AnalyticsCatalogue::OnConfirmationQuit(bool confirmQuit) {
    AnalyticsParams params = AppDetails();
    params.emplace_back("confirmQuit", std::string(confirmQuit ? "yes" : "no"));
    return GameAnalytics::Custom("OnConfirmationQuit", params, false);
}

}  // namespace thwackery
