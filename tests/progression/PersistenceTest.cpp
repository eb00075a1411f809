// Tests of the progress store: the merge rule, the file it writes, and damaged or unreachable files.
#include "progression/Persistence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Storage.h"
#include "progression/NrbfWriter.h"
#include "tests/TempFolder.h"
#include "tests/progression/NrbfTestData.h"

namespace {
namespace fs = std::filesystem;
using nrbf_test::Bytes;
using ::testing::HasSubstr;
using Entries = std::optional<std::vector<LevelScore>>;

// A fresh data folder per test, restored afterwards.
class PersistenceTest : public ::testing::Test {
protected:
    // Points the store at this test's own folder before the test body runs, so the static
    // Persistence calls work on files the test can inspect.
    void SetUp() override { platform::Storage::SetDataDir(dir_); }

    fs::path File() const { return dir_ / "progression.dat"; }
    // The name a damaged file gets when it is moved aside. Numbers start at 1, and the file stays
    // in the data folder.
    fs::path Kept(int n) const { return dir_ / ("progression.dat.damaged-" + std::to_string(n)); }

    // A stored file written by the codec directly, under another library name, so that a later
    // rewrite by the store shows in the bytes.
    void Store(const Entries& entries) const { nrbf_test::WriteBytes(File(), Encode(entries, "Other")); }

    // Builds the bytes a test expects to find, or stores beforehand. An unset `entries` gives a
    // stream without an array, while a set but empty one gives a stream with an array of length
    // zero.
    static Bytes Encode(const Entries& entries, std::string_view library) {
        nrbf::ProgressGraph g;
        if (entries) {
            // Creating the vector before the loop is what keeps an empty list apart from no list,
            // as the loop adds nothing in either case.
            g.entries.emplace();
            for (const auto& e : *entries) g.entries->push_back({e.level, e.score});
        }
        return nrbf::WriteProgress(g, library);
    }

    // Lists names directly in the data folder, without descending into subfolders. They are sorted
    // because directory iteration has no set order.
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Searches every line gathered since the log was last cleared. A test that expects the same
    // warning twice must clear the log in between, or the first one satisfies both checks.
    bool Warned(std::string_view fragment) const {
        for (const auto& line : log_.lines())
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    testsupport::TempFolder folder_{"thwackery-progress"};
    // Initialised from `folder_`, so it must stay declared after it: members are set up in
    // declaration order.
    const fs::path dir_ = folder_.path();
    platform::MemoryLog log_;
};

TEST_F(PersistenceTest, PathIsProgressionDatInTheDataFolder) {
    EXPECT_EQ(Persistence::Path(), platform::Storage::DataDir() / "progression.dat");
    EXPECT_EQ(Persistence::Path(), File());
}

// A missing file is the normal first start and not a failure, so it gives no warning. The array is
// unset rather than empty, and loading leaves the folder as it was.
TEST_F(PersistenceTest, FirstRunLoadsARecordWithoutArrayAndCreatesNothing) {
    const PlayerProgressionData data = Persistence::Load();
    EXPECT_FALSE(data.levelScore.has_value());
    EXPECT_TRUE(FilesInDir().empty());
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PersistenceTest, FirstSaveCreatesTheFileWithOneEntry) {
    Persistence::Save(LevelScore{5, 300});
    // Comparing whole files checks the library name as well as the entry, which a load alone would
    // not show.
    EXPECT_EQ(nrbf_test::ReadBytes(File()), Encode(std::vector<LevelScore>{{5, 300}}, "Thwackery"));
    EXPECT_EQ(Persistence::Load().levelScore, (std::vector<LevelScore>{{5, 300}}));
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"progression.dat"}) << "no temporary file is left";
}

// One row of the merge table. `stored` is used only when `fileExists` is set, and `expected` lists
// the entries in file order, since the merge rule also decides positions.
struct MergeCase {
    const char* name;
    bool fileExists;
    Entries stored;
    LevelScore result;
    std::vector<LevelScore> expected;
};

// A strictly better score removes the first entry of its level and appends the new one. Storing
// {1, 51} over {1, 50}, {2, 20}, {3, 30} therefore gives {2, 20}, {3, 30}, {1, 51}. An equal or
// lower score leaves order and values alone.
TEST_F(PersistenceTest, MergeRule) {
    // The extreme scores rule out a comparison by subtraction, as INT_MAX minus INT_MIN overflows.
    // In the duplicate rows, 10 beats the first match of 5 and is appended although a later entry
    // of the same level holds 50.
    const MergeCase cases[] = {
        {"no file", false, std::nullopt, {1, 10}, {{1, 10}}},
        {"no array", true, std::nullopt, {1, 10}, {{1, 10}}},
        {"empty array", true, std::vector<LevelScore>{}, {1, 10}, {{1, 10}}},
        {"new level goes to the end", true, std::vector<LevelScore>{{2, 20}, {1, 10}}, {3, 5}, {{2, 20}, {1, 10}, {3, 5}}},
        {"lower score changes nothing", true, std::vector<LevelScore>{{1, 50}, {2, 20}}, {1, 40}, {{1, 50}, {2, 20}}},
        {"equal score changes nothing", true, std::vector<LevelScore>{{1, 50}, {2, 20}}, {1, 50}, {{1, 50}, {2, 20}}},
        {"better score moves to the end", true, std::vector<LevelScore>{{1, 50}, {2, 20}, {3, 30}}, {1, 51},
         {{2, 20}, {3, 30}, {1, 51}}},
        {"better score of the last entry", true, std::vector<LevelScore>{{1, 50}, {2, 20}}, {2, 25}, {{1, 50}, {2, 25}}},
        {"lost level improved", true, std::vector<LevelScore>{{4, -3}}, {4, 0}, {{4, 0}}},
        {"negative score lower still", true, std::vector<LevelScore>{{4, -3}}, {4, -9}, {{4, -3}}},
        {"score 0 over nothing", true, std::vector<LevelScore>{{2, 7}}, {1, 0}, {{2, 7}, {1, 0}}},
        {"extremes", true, std::vector<LevelScore>{{1, INT_MIN}, {2, INT_MAX}}, {1, INT_MAX},
         {{2, INT_MAX}, {1, INT_MAX}}},
        {"nothing beats INT_MAX", true, std::vector<LevelScore>{{2, INT_MAX}}, {2, INT_MAX}, {{2, INT_MAX}}},
        // A foreign file may hold a level twice: only the first match counts.
        {"first match only, replaced", true, std::vector<LevelScore>{{1, 5}, {2, 1}, {1, 50}}, {1, 10},
         {{2, 1}, {1, 50}, {1, 10}}},
        {"first match only, kept", true, std::vector<LevelScore>{{1, 50}, {2, 1}, {1, 5}}, {1, 10},
         {{1, 50}, {2, 1}, {1, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's file, which the "no file" row depends on. Removing a file that
        // does not exist is not an error, so the first row passes here too.
        fs::remove(File());
        if (c.fileExists) Store(c.stored);
        Persistence::Save(c.result);
        EXPECT_EQ(Persistence::Load().levelScore, c.expected);
        // Rewritten in every case, also when nothing changed: the library name is ours again.
        EXPECT_EQ(nrbf_test::ReadBytes(File()), Encode(c.expected, "Thwackery"));
    }
    // Checked once for the whole table: no row, not even the one without a file, may log a line.
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PersistenceTest, ProgressOnlyGrowsOverASequenceOfLevels) {
    // Level 1 goes from 4 to 12 and moves behind level 2. Level 3 enters with 0, then 29 and the
    // second 12 change nothing, and 8 replaces the 0 at the end. That leaves {2, 30}, {1, 12}, {3,
    // 8}.
    const LevelScore results[] = {{1, 4}, {2, 30}, {1, 12}, {3, 0}, {2, 29}, {1, 12}, {3, 8}};
    for (const auto& r : results) Persistence::Save(r);
    EXPECT_EQ(Persistence::Load().levelScore, (std::vector<LevelScore>{{2, 30}, {1, 12}, {3, 8}}));
}

// Saving a whole record replaces the file, unlike saving a single LevelScore. The stored level 9
// would survive a merge, so its absence from the bytes shows that none took place.
TEST_F(PersistenceTest, SaveOfAWholeRecordWritesBinaryFormattersBytesWithoutMerging) {
    Store(std::vector<LevelScore>{{9, 900}});
    for (const auto& v : nrbf_test::Vectors()) {
        SCOPED_TRACE(v.file);
        PlayerProgressionData data;
        // An unset array must stay unset in the record, otherwise the vector without an array
        // would be written as an empty one.
        if (v.entries) {
            data.levelScore.emplace();
            for (const auto& e : *v.entries) data.levelScore->push_back({e.level, e.score});
        }
        Persistence::Save(data);
        EXPECT_EQ(nrbf_test::ReadBytes(File()), v.bytes);
    }
}

TEST_F(PersistenceTest, LoadsEveryBinaryFormatterVector) {
    for (const auto& v : nrbf_test::Vectors()) {
        SCOPED_TRACE(v.file);
        Bytes withTail = v.bytes;
        withTail.insert(withTail.end(), {0x0B, 0xDE, 0xAD});  // a longer, older stream's remains
        nrbf_test::WriteBytes(File(), withTail);
        const auto loaded = Persistence::Load().levelScore;
        // Both sides must agree on whether there is an array before either is dereferenced. The
        // `continue` below then skips vectors that have none.
        ASSERT_EQ(loaded.has_value(), v.entries.has_value());
        if (!loaded) continue;
        ASSERT_EQ(loaded->size(), v.entries->size());
        for (std::size_t i = 0; i < loaded->size(); ++i) {
            EXPECT_EQ((*loaded)[i].level, (*v.entries)[i].level);
            EXPECT_EQ((*loaded)[i].score, (*v.entries)[i].score);
        }
    }
    // Extra bytes after the message end do not count as damage, so no file has been moved aside.
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"progression.dat"});
}

// The name goes into files written after the setting changes. A name the writer could not store is
// refused at once: the call returns false, logs a warning and keeps the previous name.
TEST_F(PersistenceTest, LibraryNameIsASetting) {
    EXPECT_EQ(Persistence::LibraryName(), "Thwackery");
    ASSERT_TRUE(Persistence::SetLibraryName("Assembly-CSharp"));
    Persistence::Save(LevelScore{1, 2});
    EXPECT_EQ(nrbf_test::ReadBytes(File()), Encode(std::vector<LevelScore>{{1, 2}}, "Assembly-CSharp"));

    EXPECT_FALSE(Persistence::SetLibraryName("Bad, Name"));
    EXPECT_EQ(Persistence::LibraryName(), "Assembly-CSharp");
    EXPECT_TRUE(Warned("Progress library name \"Bad, Name\" refused"));
}

// Every input here is no progress record: the load gives no entries and moves the file aside,
// byte for byte, and a save afterwards starts afresh beside it.
TEST_F(PersistenceTest, DamagedFilesAreKeptAsideAndGiveNoEntries) {
    // Holds every proper prefix of a good stream, from the empty file up to one byte short,
    // followed by the streams with damage inside.
    std::vector<std::pair<std::string, Bytes>> inputs;
    const Bytes three = nrbf_test::Three();
    for (std::size_t n = 0; n < three.size(); ++n)
        inputs.emplace_back("three.dat cut to " + std::to_string(n), Bytes(three.begin(), three.begin() + n));
    for (const auto& d : nrbf_test::DamagedStreams()) inputs.emplace_back(d.name, d.bytes);

    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        // Cleared for each input because exactly one line is expected per load.
        log_.clear();
        nrbf_test::WriteBytes(File(), bytes);
        const Persistence::LoadOutcome out = Persistence::LoadWithOutcome();
        EXPECT_EQ(out.status, Persistence::LoadOutcome::Status::NotAProgressRecord);
        EXPECT_FALSE(out.data.levelScore.has_value());
        EXPECT_EQ(out.keptAside, Kept(1));
        // The original must be gone from its old name, so that the file is moved and not copied.
        // Otherwise the next load would meet the same damage again.
        ASSERT_FALSE(fs::exists(File()));
        EXPECT_EQ(nrbf_test::ReadBytes(Kept(1)), bytes);
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_THAT(log_.lines()[0], HasSubstr("is not a progress record"));
        EXPECT_THAT(log_.lines()[0], HasSubstr("kept it aside as " + Kept(1).string()));
        // Frees number 1 for the next input. Without this the second file would be kept under
        // number 2 and the check of `keptAside` would fail.
        fs::remove(Kept(1));
    }
}

TEST_F(PersistenceTest, AnOversizedFileIsKeptAsideUnread) {
    {
        // The file opens with a good stream, and trailing bytes are normally ignored, so only its
        // size can cause the refusal. The inner scope closes the file, and so flushes it, before
        // the store looks at it.
        std::ofstream big(File(), std::ios::binary);
        big.write(reinterpret_cast<const char*>(nrbf_test::Three().data()), 284);
        // Seeking to the last offset and writing one byte brings the file to exactly 2 MiB, or
        // 2097152 bytes, without writing all that lies between.
        big.seekp((2 << 20) - 1);
        big.put('\0');
    }
    EXPECT_FALSE(Persistence::Load().levelScore.has_value());
    EXPECT_EQ(fs::file_size(Kept(1)), std::uintmax_t{2 << 20});
    EXPECT_TRUE(Warned("more than a progress record can hold"));
}

// With numbers 1 and 2 taken, the damaged file gets 3 and the next one 4. Overwriting an earlier
// number would lose bytes a player may still want to recover.
TEST_F(PersistenceTest, KeepingAsideNeverReplacesAnEarlierKeptFile) {
    nrbf_test::WriteBytes(Kept(1), {1});
    nrbf_test::WriteBytes(Kept(2), {2});
    nrbf_test::WriteBytes(File(), {3});
    // A save loads the stored entries first in order to merge, so it moves a damaged file aside
    // just as a plain load does. The new entry then starts a fresh file.
    Persistence::Save(LevelScore{6, 60});
    EXPECT_EQ(nrbf_test::ReadBytes(Kept(1)), Bytes{1});
    EXPECT_EQ(nrbf_test::ReadBytes(Kept(2)), Bytes{2});
    EXPECT_EQ(nrbf_test::ReadBytes(Kept(3)), Bytes{3});
    EXPECT_EQ(Persistence::Load().levelScore, (std::vector<LevelScore>{{6, 60}}));

    nrbf_test::WriteBytes(File(), {4});
    EXPECT_FALSE(Persistence::Load().levelScore.has_value());
    EXPECT_EQ(nrbf_test::ReadBytes(Kept(4)), Bytes{4});
}

// A file that cannot be read is neither moved (the failure may pass) nor replaced by a merge.
TEST_F(PersistenceTest, AnUnreadableFileIsLeftAloneAndNotOverwritten) {
    // A directory under the file's name exists but cannot be read as a file, which brings about a
    // read failure without relying on permissions. The file inside shows whether its contents were
    // touched.
    fs::create_directory(File());
    nrbf_test::WriteBytes(File() / "inside", {9});

    const Persistence::LoadOutcome out = Persistence::LoadWithOutcome();
    EXPECT_EQ(out.status, Persistence::LoadOutcome::Status::ReadFailed);
    EXPECT_FALSE(out.data.levelScore.has_value());
    EXPECT_TRUE(Warned("Progress file not read: "));

    log_.clear();
    // A merge needs the stored entries. When they cannot be read, the save gives up, because
    // writing only the new result would wipe out the progress already there.
    Persistence::Save(LevelScore{1, 1});
    EXPECT_TRUE(Warned("Progress for level 1 not saved"));
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_EQ(nrbf_test::ReadBytes(File() / "inside"), Bytes{9});
    // Neither a kept copy nor a temporary file may appear beside it.
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"progression.dat"});
}

TEST_F(PersistenceTest, AFailedWriteIsAWarning) {
    // The data folder lies under a plain file, so nothing can be created in it.
    nrbf_test::WriteBytes(dir_ / "plain", {0});
    // A folder cannot be created beneath a plain file, so the write fails whatever rights the test
    // runs with.
    platform::Storage::SetDataDir(dir_ / "plain" / "data");

    EXPECT_FALSE(Persistence::Load().levelScore.has_value());
    Persistence::Save(LevelScore{2, 20});
    EXPECT_TRUE(Warned("Progress not saved: cannot create "));
    // Both kinds of save give the same warning. Clearing the log here makes the last check depend
    // on the second one alone.
    log_.clear();
    Persistence::Save(PlayerProgressionData{});
    EXPECT_TRUE(Warned("Progress not saved: cannot create "));
}

// A progress file the player linked elsewhere stays linked: saves replace the link's target, beside it.
// A planted link at the old temporary name receives nothing.
TEST_F(PersistenceTest, ALinkedProgressFileIsWrittenThroughToItsTarget) {
    const fs::path elsewhere = dir_ / "synced";
    fs::create_directory(elsewhere);
    nrbf_test::WriteBytes(elsewhere / "progress.dat", Encode(Entries{{{1, 10}}}, "Other"));
    fs::create_symlink(elsewhere / "progress.dat", File());
    nrbf_test::WriteBytes(dir_ / "victim", {7});
    // Sits at a fixed, predictable temporary name. If the store wrote there, the bytes would pass
    // through the link into `victim`, which is compared at the end.
    fs::create_symlink(dir_ / "victim", dir_ / "progression.dat.tmp");

    Persistence::Save(LevelScore{2, 20});
    // Renaming a new file over the link would turn it into a plain file and leave the synced copy
    // out of date.
    EXPECT_TRUE(fs::is_symlink(File()));
    // The entry {1, 10} is in the result, so the merge also read through the link and did not
    // start from nothing.
    EXPECT_EQ(nrbf_test::ReadBytes(elsewhere / "progress.dat"), Encode(Entries{{{1, 10}, {2, 20}}}, "Thwackery"));
    EXPECT_EQ(Persistence::Load().levelScore, (std::vector<LevelScore>{{1, 10}, {2, 20}}));
    EXPECT_EQ(nrbf_test::ReadBytes(dir_ / "victim"), Bytes{7});
    // Counts the entries of the target's folder. One means the target alone, with no temporary
    // file left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator{}), 1);

    // A link to nowhere is not followed into creating a file there.
    fs::remove(File());
    // The link's target lies in a folder that does not exist. The save must warn and must not
    // create that folder.
    fs::create_symlink(dir_ / "nowhere" / "progress.dat", File());
    Persistence::Save(LevelScore{3, 30});
    EXPECT_TRUE(Warned("Progress not saved: not writing through the symbolic link " + File().string()));
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
}

}  // namespace
