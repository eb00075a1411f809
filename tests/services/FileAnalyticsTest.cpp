// Tests of the file analytics service: one JSON line per event with its kind, name or argument, typed
// parameters in order and a timestamp, held back until a flush.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/Analytics.h"

namespace {

using platform::AnalyticsResult;
using platform::FileAnalytics;
using platform::StandardEvent;

class FileAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() / ("thwackery-analytics-" + std::to_string(::getpid()) + ".jsonl");
        std::filesystem::remove(file);
    }
    void TearDown() override { std::filesystem::remove(file); }
    std::vector<nlohmann::ordered_json> Lines() const {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    std::filesystem::path file;
};

TEST_F(FileAnalyticsTest, WritesOneTypedLinePerEventAtFlush) {
    FileAnalytics service(file.string());
    service.clock = [] { return 1700000000.5; };
    EXPECT_EQ(service.Standard(StandardEvent::LevelStart, "4", {}), AnalyticsResult::Ok);
    EXPECT_EQ(service.Standard(StandardEvent::ScreenVisit, "OnGamePause", {{"level", int32_t{4}}}), AnalyticsResult::Ok);
    EXPECT_EQ(service.Custom("ToggleMusic", {{"value", true}, {"playtime", 2.5f}, {"deviceId", std::string("abc")}}),
              AnalyticsResult::Ok);
    EXPECT_FALSE(std::filesystem::exists(file)) << "sends are buffered, never written during a frame";
    service.Flush();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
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
        service.Standard(StandardEvent::LevelComplete, "3", {});
    }
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "level_fail");
    EXPECT_EQ(lines[1]["kind"], "level_complete");
    EXPECT_EQ(lines[1]["level"], "3");
}

}  // namespace

namespace {

// The line as the JSON library writes the same document (the service writes it without building one).
std::string LibraryLine(const std::string& name, const platform::AnalyticsParams& params, double time) {
    nlohmann::ordered_json line;
    line["kind"] = "custom";
    line["name"] = name;
    nlohmann::ordered_json ps = nlohmann::ordered_json::array();
    for (const auto& [key, value] : params) {
        nlohmann::ordered_json p;
        p["key"] = key;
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
    static double now;
    service.clock = [] { return now; };
    std::vector<std::string> want;
    for (const Case& c : cases) {
        now = c.time;
        service.Custom(c.name, c.params);
        want.push_back(LibraryLine(c.name, c.params, c.time));
    }
    service.Flush();
    std::ifstream in(file);
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);) got.push_back(line);
    EXPECT_EQ(got, want);
}

}  // namespace
