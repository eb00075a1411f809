// Tests of the analytics catalogue: every event's kind, name, parameter keys and types in order, its log
// line, the authoring flag, the star rule, the advert outcome texts and the app details' time format.
#include <functional>
#include <locale>
#include <string>
#include <vector>

#include "platform/services/App.h"
#include "services/AnalyticsCatalogue.h"
#include "services/GameAnalytics.h"
#include "tests/audio/AudioFixture.h"

namespace thwackery::servicestest {
namespace {

using platform::AdResult;
using platform::AnalyticsParams;
using platform::AnalyticsResult;
using platform::App;
using C = AnalyticsCatalogue;

// "key:type" for each parameter, in order.
std::vector<std::string> Shape(const AnalyticsParams& params) {
    std::vector<std::string> out;
    for (const auto& [key, value] : params) {
        // The names stand in the order of the variant's alternatives, because index() picks among
        // them: a bool has index 2, so {"value", true} becomes "value:bool". If the alternatives
        // are reordered or added to, this table has to follow.
        static const char* types[] = {"int", "float", "bool", "text"};
        out.push_back(key + ":" + types[value.index()]);
    }
    return out;
}

// The entries come in the order in which LevelDetails writes them, and the shapes are compared
// element by element, so a swapped pair fails as surely as a lost key.
const std::vector<std::string> kLevel{"level:int", "score:int", "stars:int", "punchesLeft:int", "timeLeft:int",
                                      "playtime:float", "deviceId:text", "version:text"};
const std::vector<std::string> kScreen{"playtime:float", "deviceId:text", "version:text"};
// Here the time is text, formatted beforehand, while the playtime of the other sets is a float.
const std::vector<std::string> kApp{"time:text", "deviceId:text", "version:text"};
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    // The first list is a copy, so the shared constants stay unchanged. Its entries come first:
    // Plus({"level:int"}, kScreen) gives level, playtime, deviceId, version.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One expected event. The send is stored as a function so that a test can empty the recorder and
// the log just before it runs, and the number is what the authoring test divides the events by.
struct EventCase {
    int number;
    std::function<void()> send;
    std::string kind, name;
    std::vector<std::string> shape;
    std::string logLine;  // empty: the event logs nothing
};

// Builds the table afresh for each caller. Events 7 and 8 share the name LevelRestart but differ
// in shape: a restart within the level sends the full details, one from the results just the level
// number and the screen set.
std::vector<EventCase> Catalogue() {
    // The lambdas that use these details capture them by copy, which they need because this local
    // is gone by the time the events are sent.
    const AnalyticsParams level = C::LevelDetails(7, 120, 2, 9, 14);
    return {
        {1, [] { C::LevelStart(7); }, "level_start", "7", {}, "LevelStart: Ok"},
        {2, [=] { C::LevelComplete(7, level); }, "level_complete", "7", kLevel, "LevelComplete: Ok"},
        {3, [=] { C::LevelFail(7, level); }, "level_fail", "7", kLevel, "LevelFail: Ok"},
        {4, [=] { C::LevelQuit(7, level); }, "level_quit", "7", kLevel, "LevelQuit: Ok"},
        {5, [=] { C::OnGamePause(level); }, "screen_visit", "OnGamePause", kLevel, "OnGamePause: Ok"},
        {6, [] { C::LevelSelectionSettings(); }, "screen_visit", "LevelSelectionSettings", kScreen, "LevelSelectionSettings: Ok"},
        {7, [=] { C::LevelRestartInLevel(level); }, "custom", "LevelRestart", kLevel, "LevelRestart: Ok"},
        {8, [] { C::LevelRestartFromResults(7); }, "custom", "LevelRestart", Plus({"level:int"}, kScreen), "LevelRestart: Ok"},
        {9, [] { C::LevelSelect(7); }, "custom", "LevelSelect", Plus({"level:int"}, kScreen), "LevelSelect: Ok"},
        {10, [=] { C::ComboGoldenGlove(level); }, "custom", "Combo-GoldenGlove", kLevel, "Combo-GoldenGlove: Ok"},
        {11, [=] { C::ComboDynamite(level); }, "custom", "Combo-Dynamite", kLevel, "Combo-Dynamite: Ok"},
        {12, [] { C::OpenAdReward(7, true, AdResult::Finished); }, "custom", "OpenAdReward",
         Plus({"level:int", "advertisementType:text", "rewardType:text", "rewardResult:text"}, kScreen), "OpenAdReward: Ok"},
        {13, [] { C::OpenInterstitialAd(7, AdResult::Skipped); }, "custom", "OpenInterstitialAd",
         Plus({"level:int", "advertisementType:text", "interstitialResult:text"}, kScreen), "OpenInterstitialAd: Ok"},
        {14, [] { C::ToggleSfx(false); }, "custom", "ToggleSfx", {"value:bool", "deviceId:text", "version:text"}, ""},
        {15, [] { C::ToggleMusic(true); }, "custom", "ToggleMusic", {"value:bool", "deviceId:text", "version:text"}, ""},
        {16, [] { C::Quit(); }, "custom", "Quit", kApp, ""},
        {17, [] { C::Pause(); }, "custom", "Pause", kApp, ""},
        {18, [] { C::OnConfirmationQuit(true); }, "custom", "OnConfirmationQuit", Plus(kApp, {"confirmQuit:text"}), ""},
    };
}

// The "NAME: RESULT" lines in the log (the outcome texts of 12 and 13 are separate lines).
std::vector<std::string> ResultLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // The length is tested first, since size() - 4 would wrap around on a shorter line.
    // "LevelStart: Ok" is kept; "LevelStart: NotInitialized" and the advert outcome texts are not.
    for (const auto& l : lines)
        if (l.size() > 4 && l.compare(l.size() - 4, 4, ": Ok") == 0) out.push_back(l);
    return out;
}

using AnalyticsCatalogueTest = audiotest::AudioFixture;

TEST_F(AnalyticsCatalogueTest, EveryEventSendsItsParameterSetAndWritesItsLogLine) {
    for (const auto& e : Catalogue()) {
        analytics->sent.clear();
        log.clear();
        e.send();
        // Exactly one event per send; the test stops here otherwise, because the next line reads
        // the first element.
        ASSERT_EQ(analytics->sent.size(), 1u) << "event " << e.number;
        const auto& s = analytics->sent[0];
        EXPECT_EQ(s.kind, e.kind) << "event " << e.number;
        EXPECT_EQ(s.name, e.name) << "event " << e.number;
        EXPECT_EQ(Shape(s.params), e.shape) << "event " << e.number;
        // An empty expected line means that no result line may appear, not that an empty one is
        // written.
        EXPECT_EQ(ResultLines(log.lines()), e.logLine.empty() ? std::vector<std::string>{} : std::vector<std::string>{e.logLine})
            << "event " << e.number;
    }
}

TEST_F(AnalyticsCatalogueTest, AuthoringSkipsEventsOneToFifteenWithTheirLinesButSendsTheRest) {
    App::SetAuthoring(true);
    for (const auto& e : Catalogue()) {
        analytics->sent.clear();
        log.clear();
        e.send();
        // The border lies between 15 and 16: ToggleMusic sends nothing while authoring, Quit still
        // sends one event.
        EXPECT_EQ(analytics->sent.size(), e.number <= 15 ? 0u : 1u) << "event " << e.number;
        // Holds for all 18 events for two reasons: the first fifteen are skipped together with
        // their lines, and the last three write no result line in any case.
        EXPECT_TRUE(ResultLines(log.lines()).empty()) << "event " << e.number;
    }
}

TEST_F(AnalyticsCatalogueTest, LogLineNamesTheResultTheServiceReturned) {
    // The recorder answers later sends with this result, so the log line has to come from the
    // returned value and not from a fixed "Ok".
    analytics->result = AnalyticsResult::NotInitialized;
    C::LevelStart(3);
    C::ComboDynamite(C::LevelDetails(3, 0, 0, 0, 0));
    // The whole log is compared, so building the level details must not write a line either.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"LevelStart: NotInitialized", "Combo-Dynamite: NotInitialized"}));
}

TEST_F(AnalyticsCatalogueTest, DetailValuesAndOwnEntriesComeFirst) {
    const AnalyticsParams level = C::LevelDetails(7, 120, 2, 9, 14);
    // std::get throws when the variant holds another type, so these lines check type and value
    // together. Index 5, the playtime, is left out.
    EXPECT_EQ(std::get<int32_t>(level[0].second), 7);
    EXPECT_EQ(std::get<int32_t>(level[1].second), 120);
    EXPECT_EQ(std::get<int32_t>(level[2].second), 2);
    EXPECT_EQ(std::get<int32_t>(level[3].second), 9);
    EXPECT_EQ(std::get<int32_t>(level[4].second), 14);
    EXPECT_EQ(std::get<std::string>(level[6].second), App::deviceUniqueIdentifier());
    EXPECT_EQ(std::get<std::string>(level[7].second), std::string(THWACKERY_VERSION));

    C::OpenAdReward(4, false, AdResult::Failed);
    // This refers into the list of sent events, so it is read before the next send adds to that
    // list.
    const auto& p = analytics->sent.back().params;
    EXPECT_EQ(std::get<int32_t>(p[0].second), 4);
    EXPECT_EQ(std::get<std::string>(p[1].second), "rewardedAd");
    // The flag picks the reward type, and false gives "time".
    EXPECT_EQ(std::get<std::string>(p[2].second), "time");
    EXPECT_EQ(std::get<std::string>(p[3].second), "Video ad failed, no reward.");
    // The answer is the last parameter, behind the app details, unlike the level events, whose own
    // entries come first.
    C::OnConfirmationQuit(false);
    EXPECT_EQ(std::get<std::string>(analytics->sent.back().params.back().second), "no");
}

TEST_F(AnalyticsCatalogueTest, AdvertOutcomeTextsAndTheLineWrittenBeforeTheSend) {
    // A rewarded advert has two texts for each outcome, one for the parameter and one for the log,
    // and they differ in all three rows. An interstitial uses one text for both.
    struct Row {
        AdResult r;
        const char *reward, *rewardLog, *interstitial;
    };
    const std::vector<Row> rows{
        {AdResult::Failed, "Video ad failed, no reward.", "video ad failed, no reward.", "Interstitial ad failed to show."},
        {AdResult::Skipped, "Player skipped watching the video ad.", "Player skipped watching the video ad, no reward.",
         "Player skipped watching the interstitial ad."},
        {AdResult::Finished, "Player finished watching the video ad.",
         "Player finished watching the video ad and is being rewarded with extra time or punches.",
         "Player finished watching the interstitial ad."},
    };
    for (const auto& row : rows) {
        log.clear();
        analytics->sent.clear();
        C::OpenAdReward(2, true, row.r);
        // The order counts: the outcome text is logged before the event is sent, and the result
        // line follows when the service has answered.
        EXPECT_EQ(log.lines(), (std::vector<std::string>{row.rewardLog, "OpenAdReward: Ok"}));
        EXPECT_EQ(std::get<std::string>(analytics->sent.back().params[3].second), row.reward);
        log.clear();
        C::OpenInterstitialAd(2, row.r);
        EXPECT_EQ(log.lines(), (std::vector<std::string>{row.interstitial, "OpenInterstitialAd: Ok"}));
        // The outcome is at index 2 here and at index 3 above, because an interstitial event has
        // no reward type.
        EXPECT_EQ(std::get<std::string>(analytics->sent.back().params[2].second), row.interstitial);
    }
}

TEST_F(AnalyticsCatalogueTest, StarsFollowTheTargetScores) {
    struct Row {
        int32_t score, t2, t3, stars;
    };
    // The rows fit this rule: three stars from t3, two from t2, one from half of t3 rounded down.
    // With t3 = 101 the half is 50, so 50 earns a star and 49 none. With t3 = 1 the half is 0, so
    // a score of 0 still earns one. The highest step is tried first, which gives 0 of 0/0 three
    // stars.
    const std::vector<Row> rows{
        {300, 200, 300, 3}, {299, 200, 300, 2}, {200, 200, 300, 2}, {199, 200, 300, 1},
        {150, 200, 300, 1}, {149, 200, 300, 0}, {0, 0, 0, 3}, {0, 1, 1, 1}, {0, 5, 1, 1},
        {50, 80, 101, 1}, {49, 80, 101, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(GameAnalytics::Stars(r.score, r.t2, r.t3), r.stars) << r.score << " of " << r.t2 << "/" << r.t3;
}

// A locale whose decimal point is a comma and which groups thousands with dots.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character's value is the group size, three digits; it is not the digit '3'. A stream
    // with this facet would group whole numbers, so the expected "1234,568" shows that grouping
    // must stay out of the result.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(AnalyticsCatalogueTest, AppTimeUsesSevenSignificantDigitsAndTheLocalesDecimalPoint) {
    // The locale takes ownership of the facet and deletes it with its last copy, so there is no
    // delete here.
    const std::locale comma(std::locale::classic(), new CommaPoint);
    struct Row {
        float seconds;
        const char *classic, *withComma;
    };
    // Seven significant digits count from the first nonzero one: 1234.5677 keeps three decimals
    // and 123456.79 one. Trailing zeros and a bare point are dropped, so 3.0 is "3".
    const std::vector<Row> rows{
        {12.5f, "12.5", "12,5"},          {0.0f, "0", "0"},
        {3.0f, "3", "3"},                 {1234.5677f, "1234.568", "1234,568"},
        {123456.79f, "123456.8", "123456,8"}, {0.1f, "0.1", "0,1"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(C::FormatTime(r.seconds, std::locale::classic()), r.classic);
        EXPECT_EQ(C::FormatTime(r.seconds, comma), r.withComma);
    }
}

TEST_F(AnalyticsCatalogueTest, DeviceIdIsMadeOnceAndKept) {
    // Kept as a copy, so that the comparison after the reset is made against the old text.
    const std::string id = App::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(App::deviceUniqueIdentifier(), id);
    App::ResetForTests();  // a new run reads it back from the data folder
    EXPECT_EQ(App::deviceUniqueIdentifier(), id);
}

}  // namespace
}  // namespace thwackery::servicestest
