// Tests of the file analytics service: one JSON line per event with its kind, name or argument, typed
// parameters in order and a timestamp, held back until a flush.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/Analytics.h"
#include "platform/core/Debug.h"
#include "platform/core/Storage.h"
#include "tests/TempFolder.h"

namespace {

using platform::AnalyticsResult;
using platform::FileAnalytics;
using platform::StandardEvent;

class FileAnalyticsTest : public ::testing::Test {
protected:
    std::vector<nlohmann::ordered_json> Lines() const {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    testsupport::TempFolder folder{"thwackery-analytics"};
    const std::filesystem::path file = folder / "analytics.jsonl";
};

TEST_F(FileAnalyticsTest, WritesOneTypedLinePerEventAtFlush) {
    FileAnalytics service(file.string());
    // A time ending in .5 is exact in a double, so it can be compared as text.
    service.clock = [] { return 1700000000.5; };
    EXPECT_EQ(service.Standard(StandardEvent::LevelStart, "4", {}), AnalyticsResult::Ok);
    EXPECT_EQ(service.Standard(StandardEvent::ScreenVisit, "OnGamePause", {{"level", int32_t{4}}}), AnalyticsResult::Ok);
    // The text is spelled out as a std::string because a bare literal is a pointer, which may
    // convert to bool and pick the wrong alternative.
    EXPECT_EQ(service.Custom("ToggleMusic", {{"value", true}, {"playtime", 2.5f}, {"deviceId", std::string("abc")}}),
              AnalyticsResult::Ok);
    EXPECT_FALSE(std::filesystem::exists(file)) << "sends are buffered, never written during a frame";
    service.Flush();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The argument's key depends on the kind: "level" for level events, "screen" for a visit,
    // "name" for a custom event.
    EXPECT_EQ(lines[0].dump(), R"({"kind":"level_start","level":"4","params":[],"time":1700000000.5})");
    EXPECT_EQ(lines[1].dump(),
              R"({"kind":"screen_visit","screen":"OnGamePause","params":[{"key":"level","int":4}],"time":1700000000.5})");
    EXPECT_EQ(lines[2].dump(),
              R"({"kind":"custom","name":"ToggleMusic","params":[{"key":"value","bool":true},{"key":"playtime","float":2.5},)"
              R"({"key":"deviceId","text":"abc"}],"time":1700000000.5})");
}

TEST_F(FileAnalyticsTest, LaterFlushesAppendAndTheServiceFlushesWhenItGoes) {
    {
        FileAnalytics service(file.string());
        service.Standard(StandardEvent::LevelFail, "2", {});
        service.Flush();
        // This event gets no explicit flush; the destructor at the end of the block has to write
        // it before the file is read.
        service.Standard(StandardEvent::LevelComplete, "3", {});
    }
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "level_fail");
    EXPECT_EQ(lines[1]["kind"], "level_complete");
    EXPECT_EQ(lines[1]["level"], "3");
}

// Texts that are not UTF-8 (a damaged device id, a parameter value) never stop a send: their bad bytes
// become U+FFFD and the line is valid JSON.
TEST_F(FileAnalyticsTest, TextsThatAreNotUtf8AreWrittenAsValidUtf8) {
    FileAnalytics service(file.string());
    // The byte 0xff occurs nowhere in valid UTF-8, so each of the 32 bytes is replaced by itself
    // and the text grows to 96 bytes.
    const std::string bad(32, '\xff');
    // The literal is split because the hex escape would otherwise take in the 5. The byte 0xd9
    // opens a two-byte sequence that "5" cannot complete, so the lead byte alone is replaced and
    // the 5 is kept.
    EXPECT_EQ(service.Custom("Quit", {{"time", std::string("12\xd9" "5")}, {"deviceId", bad}}), AnalyticsResult::Ok);
    EXPECT_EQ(service.Standard(StandardEvent::ScreenVisit, "caf\xe9", {}), AnalyticsResult::Ok);
    service.Flush();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["params"][0]["text"], "12\xef\xbf\xbd" "5");
    std::string replaced;
    for (int i = 0; i < 32; ++i) replaced += "\xef\xbf\xbd";
    EXPECT_EQ(lines[0]["params"][1]["text"], replaced);
    EXPECT_EQ(lines[1]["screen"], "caf\xef\xbf\xbd");
}

// At its size limit the file is renamed to <file>.1 (an older one replaced) and a new one begun.
TEST_F(FileAnalyticsTest, TheFileIsRotatedAtItsSizeLimit) {
    FileAnalytics service(file.string(), 1000);
    // Sending has to work without a clock too; the times in these lines are not compared.
    service.clock = nullptr;
    std::size_t lineBytes = 0;
    // A line takes more than 60 bytes, so forty of them exceed 2400 and force at least two
    // rotations at a limit of 1000.
    for (int i = 0; i < 40; ++i) {
        service.Custom("Pause", {{"n", int32_t{i}}});
        service.Flush();
        if (i == 0) lineBytes = std::filesystem::file_size(file);
        // Checked after each flush, so a line that would pass the limit has to go into the new
        // file and not be added before the rotation.
        EXPECT_LE(std::filesystem::file_size(file), 1000u) << "after event " << i;
    }
    ASSERT_TRUE(std::filesystem::exists(file.string() + ".1"));
    EXPECT_LE(std::filesystem::file_size(file.string() + ".1"), 1000u);
    // The newest events are in the file, the ones before them in the older file, none lost at the seam.
    auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["params"][0]["int"], 39);
    std::ifstream older(file.string() + ".1");
    std::string last;
    for (std::string line; std::getline(older, line);) last = line;
    // The last number in the older file is one less than the first in the current one. Events
    // before those two files are gone, since a rotation replaces the older file.
    EXPECT_EQ(nlohmann::json::parse(last)["params"][0]["int"], lines.front()["params"][0]["int"].get<int>() - 1);
    EXPECT_GT(lineBytes, 0u);
}

// The file stays JSON lines when an append stops part way (a disk filling up) and when a killed run left
// half a line at its end: the next events start on a line of their own.
TEST_F(FileAnalyticsTest, APartialLineNeverTakesInTheNextEvent) {
    {
        FileAnalytics service(file.string());
        service.Standard(StandardEvent::LevelStart, "1", {});
        service.Flush();
        platform::Storage::SetDiskSpaceForTests(20);
        service.Standard(StandardEvent::LevelFail, "1", {});
        service.Flush();
        platform::Storage::SetDiskSpaceForTests(std::nullopt);
        service.Standard(StandardEvent::LevelStart, "2", {});
        service.Flush();
    }
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["level"], "1");
    EXPECT_EQ(lines[1]["level"], "2");

    std::ofstream(file, std::ios::app) << R"({"kind":"level_complete","lev)";
    {
        FileAnalytics service(file.string());
        service.Standard(StandardEvent::LevelStart, "3", {});
    }
    lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["level"], "3");
}

// A file that cannot be appended to loses its events with one warning, not one per flush and not silently;
// a planted link is refused and its target left alone.
TEST_F(FileAnalyticsTest, AppendFailuresAreOneWarningAndLinksAreRefused) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& file);
        const char* says;
    };
    const Case cases[] = {
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, "is a folder"},
        {"a link",
         [](const std::filesystem::path& f) {
             std::ofstream(f.string() + ".victim") << "precious";
             std::filesystem::create_symlink(f.string() + ".victim", f);
         },
         "symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Clear();
        c.make(file);
        platform::MemoryLog log;
        FileAnalytics service(file.string());
        for (int i = 0; i < 3; ++i) {
            service.Custom("Pause", {});
            service.Flush();
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.says), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
    }
    std::ifstream victim(file.string() + ".victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "precious");
}

}  // namespace

namespace {

// The line as the JSON library writes the same document (the service writes it without building one).
std::string LibraryLine(const std::string& name, const platform::AnalyticsParams& params, double time) {
    nlohmann::ordered_json line;
    // The ordered type writes keys in the order they are first assigned, so the order of these
    // statements is the order in the line.
    line["kind"] = "custom";
    line["name"] = name;
    // Made an array explicitly, because an untouched value would be written as null and not as []
    // when there are no parameters.
    nlohmann::ordered_json ps = nlohmann::ordered_json::array();
    for (const auto& [key, value] : params) {
        nlohmann::ordered_json p;
        p["key"] = key;
        // The type held chooses the key. A float is widened to double by the library, so 0.1f is
        // written as 0.10000000149011612, and the service has to print the same digits.
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int32_t>) p["int"] = v;
                else if constexpr (std::is_same_v<V, float>) p["float"] = v;
                else if constexpr (std::is_same_v<V, bool>) p["bool"] = v;
                else p["text"] = v;
            },
            value);
        ps.push_back(std::move(p));
    }
    line["params"] = std::move(ps);
    line["time"] = time;
    return line.dump();
}

TEST_F(FileAnalyticsTest, LinesReadExactlyAsTheJsonLibraryWritesThem) {
    struct Case {
        std::string name;
        platform::AnalyticsParams params;
        double time;
    };
    // Covers escapes, control characters, text beyond ASCII, both integer limits, negative zero
    // and very small and large numbers. The library writes NaN and infinity as null. The lowest
    // integer is built by a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {"plain", {}, 0.0},
        {"quote\"back\\slash", {{"tab\there", std::string("line\nfeed\rret\bbs\fff")}}, 1798104215.1203446},
        {"controls", {{"low", std::string("\x01\x1f\x7f end")}}, -2.5},
        {"utf8 é", {{"clé", std::string("naïve ☃")}}, 1e21},
        {"ints", {{"min", int32_t{-2147483647 - 1}}, {"max", int32_t{2147483647}}, {"zero", int32_t{0}}}, 5.0},
        {"floats",
         {{"a", 0.0f}, {"b", -0.0f}, {"c", 0.1f}, {"d", 1e-7f}, {"e", 3.4e38f}, {"f", 2.65f}, {"g", 100.0f},
          {"nan", std::numeric_limits<float>::quiet_NaN()}, {"inf", std::numeric_limits<float>::infinity()}},
         1e-5},
        {"bools", {{"t", true}, {"f", false}, {"empty", std::string()}}, 123456789012345678.0},
    };
    FileAnalytics service(file.string());
    // Static, so that the lambda can read it without a capture. It changes before each send while
    // the flush comes last, so the time has to be taken when the event is sent.
    static double now;
    service.clock = [] { return now; };
    std::vector<std::string> want;
    for (const Case& c : cases) {
        now = c.time;
        service.Custom(c.name, c.params);
        want.push_back(LibraryLine(c.name, c.params, c.time));
    }
    service.Flush();
    // The raw lines are compared, since parsing them would hide differences in escapes or number
    // spelling.
    std::ifstream in(file);
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);) got.push_back(line);
    EXPECT_EQ(got, want);
}

}  // namespace
