// Tests of the --progress report: one JSON line per stored entry, or what is wrong with the file.
#include "progression/ProgressReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Storage.h"
#include "tests/TempFolder.h"
#include "tests/progression/NrbfTestData.h"

namespace {
namespace fs = std::filesystem;

// Gives each test its own data folder with the store pointed at it, so a test sets up the file
// first and then runs the report on it.
class ProgressReportTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Storage::SetDataDir(dir_); }
    fs::path File() const { return dir_ / "progression.dat"; }

    // Runs the report; the exit code goes to `code`.
    std::string Report(int& code) const {
        std::ostringstream out;
        // The report writes to the stream it is given, which lets the tests compare its text
        // exactly without capturing standard output.
        code = PrintProgress(out);
        return out.str();
    }

    testsupport::TempFolder folder_{"thwackery-report"};
    const fs::path dir_ = folder_.path();
    platform::MemoryLog log_;  // keeps the store's warnings out of other sinks
};

TEST_F(ProgressReportTest, OneJsonLinePerEntryInStoredOrder) {
    for (const auto& v : nrbf_test::Vectors()) {
        SCOPED_TRACE(v.file);
        nrbf_test::WriteBytes(File(), v.bytes);
        // Starts at -1, a value no test expects, so an exit code that was not set cannot pass for
        // success.
        int code = -1;
        std::istringstream lines(Report(code));
        EXPECT_EQ(code, 0);
        std::vector<nrbf::ScoreEntry> printed;
        for (std::string line; std::getline(lines, line);) {
            const auto j = nlohmann::json::parse(line);
            // Exactly two keys: an additional field would break the promised line format even if
            // level and score were right.
            EXPECT_EQ(j.size(), 2u) << line;
            printed.push_back({j.at("level").get<int32_t>(), j.at("score").get<int32_t>()});
        }
        // A record without an array prints nothing, just like one with an empty array. The report
        // does not tell them apart, hence the empty list as the fallback.
        EXPECT_EQ(printed, v.entries.value_or(std::vector<nrbf::ScoreEntry>{}));
    }
}

// Pins what parsing would hide: level comes before score, there are no spaces, and each line, the
// last included, ends in a newline. The levels appear as 2, 1, 4, 3, so the stored order is kept,
// not a sorted one.
TEST_F(ProgressReportTest, ExactLineFormat) {
    nrbf_test::WriteBytes(File(), nrbf_test::ReadBytes(nrbf_test::DataDir() / "extreme-scores.dat"));
    int code = -1;
    EXPECT_EQ(Report(code),
              "{\"level\":2,\"score\":-5}\n{\"level\":1,\"score\":2147483647}\n"
              "{\"level\":4,\"score\":-2147483648}\n{\"level\":3,\"score\":0}\n");
    EXPECT_EQ(code, 0);
}

// Having no file yet is not an error, so the exit code is 0. Asking for the report must not create
// one.
TEST_F(ProgressReportTest, SaysWhenThereIsNoFile) {
    int code = -1;
    EXPECT_EQ(Report(code), "no progress file at " + File().string() + "\n");
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fs::exists(File()));
}

// The report loads through the store, so running it on a damaged file also moves that file aside.
// The text names the new location, and the exit code is 1. These four bytes already fail at the
// very start, hence offset 0x0.
TEST_F(ProgressReportTest, SaysWhereADamagedFileWasKept) {
    nrbf_test::WriteBytes(File(), {'n', 'o', 'p', 'e'});
    int code = -1;
    const std::string text = Report(code);
    EXPECT_EQ(code, 1);
    EXPECT_THAT(text, ::testing::StartsWith(File().string() + " is not a progress record (offset 0x0: "));
    EXPECT_THAT(text, ::testing::EndsWith("; kept aside as " + File().string() + ".damaged-1\n"));
    EXPECT_TRUE(fs::exists(File().string() + ".damaged-1"));
}

// A directory in the file's place causes a read failure, which is worded differently from damage
// but also ends with exit code 1.
TEST_F(ProgressReportTest, SaysWhenTheFileCannotBeRead) {
    fs::create_directory(File());
    int code = -1;
    EXPECT_THAT(Report(code), ::testing::StartsWith("cannot read the progress file: "));
    EXPECT_EQ(code, 1);
}

}  // namespace
