// Tests of the analytics catalogue: every event's kind, name, parameter keys and types in order, its log
// line, the authoring flag, the star rule, the advert outcome texts and the app details' time format.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/Context.h"
#include "platform/core/Storage.h"
#include "platform/services/App.h"
#include "services/AnalyticsCatalogue.h"
#include "tests/TempFolder.h"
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
        // The table is indexed by the value's variant index, so its order must match the
        // alternatives of the parameter type: int32_t, float, bool, string. A new alternative
        // needs its own entry here, or the read runs past the end.
        static const char* types[] = {"int", "float", "bool", "text"};
        out.push_back(key + ":" + types[value.index()]);
    }
    return out;
}

// The shapes are compared as whole vectors, so order counts as much as content. The first five
// entries are the arguments of LevelDetails in their order, and the last three are the same as
// kScreen.
const std::vector<std::string> kLevel{"level:int", "score:int", "stars:int", "punchesLeft:int", "timeLeft:int",
                                      "playtime:float", "deviceId:text", "version:text"};
const std::vector<std::string> kScreen{"playtime:float", "deviceId:text", "version:text"};
const std::vector<std::string> kApp{"time:text", "deviceId:text", "version:text"};
// Takes the first list by value, so appending to it leaves the shared constants unchanged. The
// order of the arguments is the expected order of the parameters: Plus({"level:int"}, kScreen)
// puts the event's own entry first, Plus(kApp, {"confirmQuit:text"}) puts it last.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row of the table that three tests walk. The send is kept as a function so that a test can
// first set the authoring flag, swap the service or empty the log. The number is more than a
// label: the authoring test takes its cut between 15 and 16 from it.
struct EventCase {
    int number;
    std::function<void()> send;
    std::string kind, name;
    std::vector<std::string> shape;
    std::string logLine;  // empty: the event logs nothing
};

// Built anew inside each test rather than as a constant, because LevelDetails puts the current
// device id into its parameters and so needs the fixture set up. The lambdas that use level
// capture it by value, since they run after this function has returned.
std::vector<EventCase> Catalogue() {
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
    // Keeps only lines that end in ": Ok", so a line naming another result is dropped as well. The
    // length test comes first because size() - 4 would wrap round on a shorter line. "LevelStart:
    // Ok" has 14 characters and is compared from position 10.
    for (const auto& l : lines)
        if (l.size() > 4 && l.compare(l.size() - 4, 4, ": Ok") == 0) out.push_back(l);
    return out;
}

using AnalyticsCatalogueTest = audiotest::AudioFixture;

TEST_F(AnalyticsCatalogueTest, EveryEventSendsItsParameterSetAndWritesItsLogLine) {
    for (const auto& e : Catalogue()) {
        // Both records grow with every send, so they are emptied for each event; otherwise sent[0]
        // and the result lines would still belong to the first one.
        analytics->sent.clear();
        log.clear();
        e.send();
        // An ASSERT, because the next line reads sent[0], which does not exist if nothing was
        // sent.
        ASSERT_EQ(analytics->sent.size(), 1u) << "event " << e.number;
        const auto& s = analytics->sent[0];
        EXPECT_EQ(s.kind, e.kind) << "event " << e.number;
        EXPECT_EQ(s.name, e.name) << "event " << e.number;
        EXPECT_EQ(Shape(s.params), e.shape) << "event " << e.number;
        // Events 14 to 18 have an empty logLine and must give no result line at all, which is why
        // the expected list is then empty rather than a list holding one empty text.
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
        // Events 14 and 15 log nothing even in normal running, yet they are skipped like the ones
        // before them. Only 16, 17 and 18 still reach the service.
        EXPECT_EQ(analytics->sent.size(), e.number <= 15 ? 0u : 1u) << "event " << e.number;
        // This holds for the events that are sent too, as 16 to 18 write no result line in any
        // case.
        EXPECT_TRUE(ResultLines(log.lines()).empty()) << "event " << e.number;
    }
}

TEST_F(AnalyticsCatalogueTest, LogLineNamesTheResultTheServiceReturned) {
    // The recording service hands back this result for the sends below. One event of kind
    // level_start and one custom event are tried, so both ways of sending must pass the service's
    // answer on to the log.
    analytics->result = AnalyticsResult::NotInitialized;
    C::LevelStart(3);
    C::ComboDynamite(C::LevelDetails(3, 0, 0, 0, 0));
    // Compares the whole log, not the filtered lines: ResultLines would drop these, since they do
    // not end in ": Ok".
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"LevelStart: NotInitialized", "Combo-Dynamite: NotInitialized"}));
}

TEST_F(AnalyticsCatalogueTest, DetailValuesAndOwnEntriesComeFirst) {
    const AnalyticsParams level = C::LevelDetails(7, 120, 2, 9, 14);
    // std::get throws if the entry holds another type, so each of these lines checks type and
    // value together. The five arguments are all different, which makes a swapped pair show up.
    // Index 5, the playtime, is left out here.
    EXPECT_EQ(std::get<int32_t>(level[0].second), 7);
    EXPECT_EQ(std::get<int32_t>(level[1].second), 120);
    EXPECT_EQ(std::get<int32_t>(level[2].second), 2);
    EXPECT_EQ(std::get<int32_t>(level[3].second), 9);
    EXPECT_EQ(std::get<int32_t>(level[4].second), 14);
    EXPECT_EQ(std::get<std::string>(level[6].second), App::deviceUniqueIdentifier());
    EXPECT_EQ(std::get<std::string>(level[7].second), std::string(THWACKERY_VERSION));

    C::OpenAdReward(4, false, AdResult::Failed);
    // The reference points into the recorded events, so it is read to the end before the next send
    // adds to them. The check after OnConfirmationQuit fetches the last event afresh.
    const auto& p = analytics->sent.back().params;
    EXPECT_EQ(std::get<int32_t>(p[0].second), 4);
    EXPECT_EQ(std::get<std::string>(p[1].second), "rewardedAd");
    // The false passed to OpenAdReward selects the reward type "time".
    EXPECT_EQ(std::get<std::string>(p[2].second), "time");
    EXPECT_EQ(std::get<std::string>(p[3].second), "Video ad failed, no reward.");
    C::OnConfirmationQuit(false);
    EXPECT_EQ(std::get<std::string>(analytics->sent.back().params.back().second), "no");
}

TEST_F(AnalyticsCatalogueTest, AdvertOutcomeTextsAndTheLineWrittenBeforeTheSend) {
    // A rewarded advert has two texts for each outcome, one sent as the rewardResult parameter and
    // one logged, and they differ in wording or in the case of a letter. An interstitial uses the
    // same text for both.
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
        // The exact list fixes the order: the outcome text is logged first and the service's
        // result after it.
        EXPECT_EQ(log.lines(), (std::vector<std::string>{row.rewardLog, "OpenAdReward: Ok"}));
        EXPECT_EQ(std::get<std::string>(analytics->sent.back().params[3].second), row.reward);
        log.clear();
        C::OpenInterstitialAd(2, row.r);
        EXPECT_EQ(log.lines(), (std::vector<std::string>{row.interstitial, "OpenInterstitialAd: Ok"}));
        // The result sits at index 2 here but at index 3 for the rewarded advert, because an
        // interstitial has no rewardType entry. The sent list is not emptied between the two
        // calls, so back() picks the newer event.
        EXPECT_EQ(std::get<std::string>(analytics->sent.back().params[2].second), row.interstitial);
    }
}

// A locale whose decimal point is a comma and which groups thousands with dots.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit, asks for groups of three. If the formatter
    // applied it, 1234.5677 would come out as "1.234,568"; the expected "1234,568" shows that only
    // the decimal point is taken from the locale.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(AnalyticsCatalogueTest, AppTimeUsesSevenSignificantDigitsAndTheLocalesDecimalPoint) {
    // The locale takes ownership of the facet and deletes it with the last locale that uses it, so
    // the bare new needs no delete.
    const std::locale comma(std::locale::classic(), new CommaPoint);
    struct Row {
        float seconds;
        const char *classic, *withComma;
    };
    // Seven significant digits count from the first non-zero digit, not from the point: 1234.5677
    // keeps three decimals, 123456.79 only one. Trailing zeros go, and the point with them, so 3.0
    // gives "3". With nine digits 0.1f would show its rounding error as 0.100000001.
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
    const std::string id = App::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(App::deviceUniqueIdentifier(), id);
    // Read before the second context exists and handed to it afterwards, so that both runs look
    // for the id in the same folder.
    const auto dataDir = platform::Storage::DataDir();
    platform::Context nextRun;  // a new run reads it back from the data folder
    platform::Storage::SetDataDir(dataDir);
    EXPECT_EQ(App::deviceUniqueIdentifier(), id);
}

// A locale whose decimal point lies beyond ASCII, as ps_AF's U+066B: the narrow facet can hold only the
// first of its two UTF-8 bytes, the wide one holds the character.
struct ArabicPoint : std::numpunct<char> {
    char do_decimal_point() const override { return '\xd9'; }
};
struct ArabicPointWide : std::numpunct<wchar_t> {
    wchar_t do_decimal_point() const override { return L'\u066b'; }
};

TEST_F(AnalyticsCatalogueTest, AppTimeWithADecimalPointBeyondAsciiIsValidUtf8) {
    // Each locale constructor adds one facet, so two are nested: the inner adds the narrow point
    // and the outer the wide one. Output built from the narrow facet alone would hold a lone 0xD9,
    // which is not valid UTF-8.
    const std::locale arabic(std::locale(std::locale::classic(), new ArabicPoint), new ArabicPointWide);
    // The literal is split because a hex escape takes in every hex digit that follows: "\xab5"
    // would be read as one escape instead of a byte and the digit 5.
    EXPECT_EQ(C::FormatTime(12.5f, arabic), "12\xd9\xab" "5");
    EXPECT_EQ(C::FormatTime(3.0f, arabic), "3");
    EXPECT_EQ(C::DecimalPoint(arabic), "\xd9\xab");
    EXPECT_EQ(C::DecimalPoint(std::locale::classic()), ".");
    // The system's own locale, where it is installed.
    try {
        // The constructor throws runtime_error where this locale is not installed, and the check
        // is then passed over without failing the test.
        const std::locale pashto("ps_AF.UTF-8");
        EXPECT_EQ(C::FormatTime(12.5f, pashto), "12\xd9\xab" "5");
    } catch (const std::runtime_error&) {
    }
}

// The device's separator is read from the system's locale without the C++ locale library: the same text as the
// C++ locale of that name gives, where the system has it, and "." where it has not.
TEST_F(AnalyticsCatalogueTest, TheNamedLocalesDecimalPointIsTheOneItsCxxLocaleHas) {
    for (const char* name : {"C", "POSIX", "C.UTF-8", "", "de_DE.UTF-8", "fr_FR.UTF-8", "ps_AF.UTF-8", "no_SUCH.locale"}) {
        SCOPED_TRACE(name);
        // Stays "." when constructing the locale throws, because the assignment is then never
        // reached.
        std::string expected = ".";
        try {
            expected = C::DecimalPoint(std::locale(name));
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(C::NamedDecimalPoint(name), expected);
    }
    // The loop takes its expectation from the C++ locale; this line fixes the fallback for an
    // unknown name as a literal.
    EXPECT_EQ(C::NamedDecimalPoint("no_SUCH.locale"), ".");
    EXPECT_EQ(C::FormatTime(12.5f, std::string(",")), "12,5");
    EXPECT_EQ(C::FormatTime(12.5f, C::DeviceDecimalPoint()), C::FormatTime(12.5f, C::NamedDecimalPoint("")));
}

// Locales compiled for the test into its own folder (localedef, found through LOCPATH): a comma, and ps_AF's
// U+066B, two bytes that the reader takes whole.
TEST_F(AnalyticsCatalogueTest, ACompiledLocalesDecimalPointIsReadWhole) {
    testsupport::TempFolder locales("thwackery-locales");
    for (const std::string name : {"de_DE", "ps_AF"}) {
        // The folder bears the full locale name, since that is the name looked up below LOCPATH
        // when "de_DE.UTF-8" is asked for.
        const auto out = locales / (name + ".UTF-8");
        const std::string command = "localedef -i " + name + " -f UTF-8 '" + out.string() + "' >/dev/null 2>&1";
        // Skipping returns from the test at once. It happens before LOCPATH is set, so a machine
        // without localedef or its sources leaves the environment unchanged.
        if (std::system(command.c_str()) != 0 || !std::filesystem::exists(out)) GTEST_SKIP() << "localedef cannot make " << name;
    }
    ::setenv("LOCPATH", locales.path().c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
    // glibc's newlocale keeps the search path it splits LOCPATH into (its own leak, at every call with LOCPATH set).
    __lsan::ScopedDisabler glibcKeepsTheLocalePath;
#endif
    EXPECT_EQ(C::NamedDecimalPoint("de_DE.UTF-8"), ",");
    EXPECT_EQ(C::NamedDecimalPoint("ps_AF.UTF-8"), "\xd9\xab");
    EXPECT_EQ(C::NamedDecimalPoint("ps_AF.UTF-8"), C::DecimalPoint(std::locale("ps_AF.UTF-8")));
    ::unsetenv("LOCPATH");
}

// A service that fails inside every send.
struct Failing : platform::AnalyticsService {
    AnalyticsResult Standard(platform::StandardEvent, const std::string&, const AnalyticsParams&) override {
        throw std::runtime_error("type_error: invalid UTF-8 byte");
    }
    AnalyticsResult Custom(const std::string&, const AnalyticsParams&) override { throw std::runtime_error("disk on fire"); }
};

// Sends are fire-and-forget: a failure inside one is logged at the send and never reaches the caller.
TEST_F(AnalyticsCatalogueTest, AFailureInsideASendIsLoggedAndGoesNoFurther) {
    platform::Analytics::SetService(std::make_unique<Failing>());
    for (const auto& e : Catalogue()) {
        log.clear();
        EXPECT_NO_THROW(e.send()) << "event " << e.number;
        ASSERT_FALSE(log.lines().empty()) << "event " << e.number;
        // The name in the failure line is the one from the log line, not always the event's name:
        // event 1 is sent under "7" but logged as "LevelStart". Events without a log line use
        // their own name.
        const std::string name = e.logLine.empty() ? e.name : e.logLine.substr(0, e.logLine.find(':'));
        EXPECT_TRUE(log.contains("analytics: " + name + " not sent: disk on fire") ||
                    log.contains("analytics: " + name + " not sent: type_error: invalid UTF-8 byte"))
            << "event " << e.number;
        if (!e.logLine.empty()) {
            // Cutting the two letters of "Ok" leaves "LevelStart: ", to which the result for a
            // failed send is added. It must be the last line, after the "not sent" message.
            EXPECT_EQ(log.lines().back(), e.logLine.substr(0, e.logLine.size() - 2) + "InvalidData") << "event " << e.number;
        }
    }
}

// A device id that is not 32 hexadecimal digits goes into every event; it is replaced by a new one.
TEST_F(AnalyticsCatalogueTest, ADeviceIdThatIsNotThirtyTwoHexDigitsIsReplaced) {
    const auto file = platform::Storage::DataDir() / "device-id";
    const auto isId = [](const std::string& id) {
        return id.size() == 32 && id.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    };
    // The device id a new run of the app on the same data folder reads, with the warnings it wrote.
    const auto dataDir = platform::Storage::DataDir();
    // Each call stands for one start of the app, with its own context on the shared data folder.
    // The log is created just before the id is read and copied out before it goes, so the warnings
    // are those of that read alone.
    const auto newRun = [&](std::vector<std::string>* warnings = nullptr) {
        platform::Context run;
        platform::Storage::SetDataDir(dataDir);
        platform::MemoryLog runLog;
        std::string id = App::deviceUniqueIdentifier();
        if (warnings) *warnings = runLog.lines();
        return id;
    };
    // Each text breaks the rule in its own way: right length but no hex digits, too short, too
    // long, or 31 digits and a newline, which has the right length only if the newline is counted.
    for (const std::string& stored : {std::string(32, '\xff'), std::string(32, 'g'), std::string("0123456789abcdef"),
                                      std::string(33, 'a'), std::string(31, 'a') + "\n", std::string(200, 'a')}) {
        SCOPED_TRACE(stored);
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before newRun reads it. Binary mode keeps the newline case byte for byte.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << stored;
        std::vector<std::string> warnings;
        const std::string id = newRun(&warnings);
        EXPECT_TRUE(isId(id)) << id;
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_EQ(newRun(), id) << "the new id is kept";
    }
    // Digits of either case are accepted, and the id comes back exactly as stored, not converted
    // to one case.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "0123456789ABCDEF0123456789abcdef";
    EXPECT_EQ(newRun(), "0123456789ABCDEF0123456789abcdef");
}

}  // namespace
}  // namespace thwackery::servicestest
