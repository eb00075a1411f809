// Tests of the file analytics service: one JSON line per event with its kind, name or argument, typed
// parameters in order and a timestamp, held back until a flush.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
