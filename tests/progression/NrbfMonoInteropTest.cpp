// Round trip of our progress streams through BinaryFormatter itself (mono); runs as ctest nrbf_mono_interop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "progression/NrbfReader.h"
#include "progression/NrbfWriter.h"
#include "tests/TempFolder.h"
#include "tests/progression/NrbfTestData.h"

namespace {
namespace fs = std::filesystem;
using nrbf::ProgressGraph;
using nrbf::ScoreEntry;

// The one test sends progress graphs through a mono program and back: our writer makes the input
// file, the program prints what it read and writes the graph again with one entry added, and the
// test compares both the text and the bytes. The three files in the temporary folder keep their
// names from graph to graph, so each run replaces the last one's. Quoted wraps the parts of the
// shell command so that paths with spaces stay whole.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

TEST(NrbfMonoInterop, RoundTripsThroughBinaryFormatter) {
    const char* mono = std::getenv("THWACKERY_MONO");
    const char* program = std::getenv("THWACKERY_MONO_ROUNDTRIP");
    if (!mono || !program)
        GTEST_SKIP() << "needs mono: install mono-runtime and mono-mcs, reconfigure, and run ctest -R nrbf_mono_interop";

    const testsupport::TempFolder dir("thwackery-mono");

    std::vector<ScoreEntry> many;
    // As 37 and 120 share no factor, levels 1 to 120 each come up once, out of order: 1, 38, 75,
    // 112, 29. Odd steps give negative scores, such as -1000 for i = 1.
    for (int32_t i = 0; i < 120; ++i) many.push_back({(i * 37) % 120 + 1, i % 2 ? -i * 1000 : i * 1000});
    many.push_back({200, 2147483647});
    // The lowest int32 is written as a subtraction because 2147483648 does not fit an int literal.
    many.push_back({201, -2147483647 - 1});
    // A graph without an array and one with an empty array are separate cases, which the stream
    // must keep apart.
    const ProgressGraph graphs[] = {ProgressGraph{}, ProgressGraph{std::vector<ScoreEntry>{}},
                                    ProgressGraph{std::vector<ScoreEntry>{{3, 250}, {1, 90}}}, ProgressGraph{many}};
    const ScoreEntry added{77, 7700};

    for (const auto& graph : graphs) {
        SCOPED_TRACE(graph.entries ? std::to_string(graph.entries->size()) + " entries" : "no array");
        const fs::path in = dir / "in.dat", out = dir / "out.dat", printed = dir / "printed.txt";
        nrbf_test::WriteBytes(in, nrbf::WriteProgress(graph, "Thwackery"));
        // The 77 and 7700 here must match `added`.
        const std::string command = Quoted(mono) + " " + Quoted(program) + " " + Quoted(in.string()) + " " +
                                    Quoted(out.string()) + " 77 7700 > " + Quoted(printed.string());
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        // What BinaryFormatter read from our bytes.
        std::ostringstream expected;
        // A missing array prints "null", an empty one nothing at all.
        if (!graph.entries) expected << "null\n";
        else
            for (const auto& e : *graph.entries) expected << e.level << ' ' << e.score << '\n';
        std::ifstream text(printed);
        std::stringstream got;
        got << text.rdbuf();
        EXPECT_EQ(got.str(), expected.str());

        // What BinaryFormatter wrote: we read it, and write the very same bytes for it.
        ProgressGraph grown;
        // A missing array grows as if it were empty, so the first two graphs both end with the
        // single added entry.
        grown.entries = graph.entries.value_or(std::vector<ScoreEntry>{});
        grown.entries->push_back(added);
        const auto bytes = nrbf_test::ReadBytes(out);
        const auto back = nrbf::ReadProgress(bytes);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back->graph, grown);
        EXPECT_EQ(nrbf::WriteProgress(grown, "Thwackery"), bytes);
    }
}

}  // namespace
