// Tests of the preferences store: has/get/set/save through a file in a temporary data folder, the
// atomic replacement of that file, and reading a damaged one.
#include "platform/services/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Storage.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::Preferences;
using platform::Storage;

class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        Storage::SetDataDir(dir);
        Preferences::Reload();
    }
    ~PreferencesTest() override {
        Storage::ResetDataDir();
        Preferences::Reload();
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    testsupport::TempFolder folder{"thwackery-prefs"};
    const fs::path dir = folder.path();
    platform::MemoryLog log;
};

TEST_F(PreferencesTest, ValuesRoundTripThroughTheFileInTheDataFolder) {
    EXPECT_EQ(Preferences::File(), dir / "preferences.txt");
    EXPECT_FALSE(Preferences::HasKey("level"));
    EXPECT_EQ(Preferences::GetInt("level", 42), 42);

    Preferences::SetInt("level", 7);
    Preferences::SetInt("debt", -3);
    Preferences::SetInt("most", INT_MAX);
    Preferences::SetInt("least", INT_MIN);
    // Setting a key again must replace its value, not add a second entry.
    Preferences::SetInt("level", 8);
    EXPECT_TRUE(Preferences::HasKey("level"));
    EXPECT_EQ(Preferences::GetInt("level"), 8);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_TRUE(fs::exists(Preferences::File()));

    // Dropping the values in memory makes the checks below depend on the file; the two int limits
    // test that parsing covers the full range.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("level"), 8);
    EXPECT_EQ(Preferences::GetInt("debt"), -3);
    EXPECT_EQ(Preferences::GetInt("most"), INT_MAX);
    EXPECT_EQ(Preferences::GetInt("least"), INT_MIN);

    Preferences::DeleteKey("debt");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("debt"));
    EXPECT_TRUE(Preferences::HasKey("most"));
}

TEST_F(PreferencesTest, OnlySavingKeepsAValue) {
    Preferences::SetInt("coins", 10);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("coins", 99);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("coins"), 10);
}

TEST_F(PreferencesTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    Preferences::SetInt("old", 1);
    ASSERT_TRUE(Preferences::Save());
    const std::string before = Read(Preferences::File());
    // A second name for the saved file: a rewrite in place would change what it shows, a replacement does not.
    const fs::path link = dir / "kept-by-link";
    fs::create_hard_link(Preferences::File(), link);

    Preferences::DeleteKey("old");
    Preferences::SetInt("new", 2);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(Read(link), before);
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("old"));
    EXPECT_EQ(Preferences::GetInt("new"), 2);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_TRUE(entry.path() == Preferences::File() || entry.path() == link) << "left behind: " << entry.path();
}

TEST_F(PreferencesTest, FailedSaveKeepsTheOldFileAndSaysWhy) {
    Preferences::SetInt("stars", 3);
    ASSERT_TRUE(Preferences::Save());
    const std::string before = Read(Preferences::File());
    Storage::SetDiskFullForTests(true);  // the temporary file cannot be written

    Preferences::SetInt("stars", 0);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Read(Preferences::File()), before);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("preferences"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("No space left on device"), std::string::npos) << log.lines()[0];
}

TEST_F(PreferencesTest, DamagedFileKeepsItsReadableEntries) {
    const char damaged[] =
        "level=3\n"
        "no separator\n"
        "=5\n"
        "coins=abc\n"
        "huge=99999999999999\n"
        "\n"
        "stars=-2\n"
        "\xff\xfe\x00\x01=\n";
    Write(Preferences::File(), std::string(damaged, sizeof damaged - 1));
    EXPECT_EQ(Preferences::GetInt("level"), 3);
    EXPECT_EQ(Preferences::GetInt("stars"), -2);
    for (const char* key : {"no separator", "", "coins", "huge"}) EXPECT_FALSE(Preferences::HasKey(key)) << key;
    EXPECT_EQ(Read(dir / "preferences.txt.damaged-1"), std::string(damaged, sizeof damaged - 1));

    // Line ends of another system are no damage.
    Write(Preferences::File(), "music=0\r\nsfx=1\r\n");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("music", 1), 0);
    EXPECT_EQ(Preferences::GetInt("sfx", 0), 1);
    EXPECT_FALSE(fs::exists(dir / "preferences.txt.damaged-2"));
}

// A file the store cannot take whole is never replaced by the defaults at exit: it is kept aside as it was,
// and the keys it holds (the player's music-off choice among them) are kept and saved.
TEST_F(PreferencesTest, OversizedOrForeignFileIsKeptAsideAndItsKeysKept) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"over 64 KiB", "music=0\nsfx=1\n" + std::string(70 * 1024, 'x')},
        {"over 64 KiB of good lines", "music=0\n" + [] {
             std::string lines;
             for (int i = 0; lines.size() < 70 * 1024; ++i) lines += "k" + std::to_string(i) + "=1\n";
             return lines;
         }()},
        {"foreign lines", "music=0\n[settings]\nvolume = 3\n"},
        {"a value with trailing text", "music=0\nsfx=1x\n"},
        {"binary", std::string("music=0\n\x00\xff\xfe garbage\x01\n", 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Clear();
        Preferences::Reload();
        log.clear();
        Write(Preferences::File(), c.text);
        EXPECT_EQ(Preferences::GetInt("music", 1), 0);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("kept it aside as " + (dir / "preferences.txt.damaged-1").string()), std::string::npos)
            << log.lines()[0];
        EXPECT_EQ(Read(dir / "preferences.txt.damaged-1"), c.text);
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("music", 1), 0) << "the choice survives the save at exit";
        EXPECT_EQ(log.lines().size(), 1u) << "the rewritten file reads cleanly";
    }
}

// A file of 64 KiB of foreign keys, kept aside, with the game's own keys added on top, is saved within what
// the reader takes, so it reads cleanly at the next start instead of being kept aside at every start. The
// keys the run used are the ones kept, wherever they sort.
TEST_F(PreferencesTest, ASaveStaysWithinWhatTheReaderTakes) {
    std::string lines;
    for (int i = 0; lines.size() < 70 * 1024; ++i) lines += "k" + std::to_string(100000 + i) + "=1\n";
    for (const char* key : {"a-first", "zz-last"}) {
        SCOPED_TRACE(key);
        Write(Preferences::File(), lines);
        Preferences::Reload();
        log.clear();
        Preferences::SetInt(key, 7);
        EXPECT_EQ(Preferences::GetInt("k100000", 0), 1);
        ASSERT_TRUE(Preferences::Save());
        EXPECT_LE(fs::file_size(Preferences::File()), 64u * 1024u);
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt(key, 0), 7);
        EXPECT_EQ(Preferences::GetInt("k100000", 0), 1);
        ASSERT_EQ(log.lines().size(), 2u) << "read aside once, then the keys left out: " << ::testing::PrintToString(log.lines());
        EXPECT_NE(log.lines()[1].find("left out of " + Preferences::File().string()), std::string::npos) << log.lines()[1];
    }
}

// A file damaged at every start is kept aside at most 8 times: the newest 8 copies, oldest first.
TEST_F(PreferencesTest, CopiesKeptAsideAreBounded) {
    for (int start = 1; start <= 11; ++start) {
        Write(Preferences::File(), "not a preference " + std::to_string(start) + "\n");
        Preferences::Reload();
        Preferences::GetInt("music");
    }
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(Read(dir / ("preferences.txt.damaged-" + std::to_string(n))), "not a preference " + std::to_string(n + 3) + "\n");
    EXPECT_FALSE(fs::exists(dir / "preferences.txt.damaged-9"));
}

// A file that cannot be read at all (a folder, a FIFO) is left where it is and never replaced; no read blocks.
TEST_F(PreferencesTest, UnreadableFileIsLeftAloneAndNotWritten) {
    for (const char* kind : {"folder", "fifo"}) {
        SCOPED_TRACE(kind);
        folder.Clear();
        Preferences::Reload();
        log.clear();
        if (std::string(kind) == "folder")
            fs::create_directory(Preferences::File());
        else
            ASSERT_EQ(::mkfifo(Preferences::File().c_str(), 0600), 0);
        const auto type = fs::symlink_status(Preferences::File()).type();
        EXPECT_EQ(Preferences::GetInt("music", 1), 1);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("not a regular file"), std::string::npos) << log.lines()[0];
        Preferences::SetInt("music", 0);
        EXPECT_FALSE(Preferences::Save());
        EXPECT_EQ(fs::symlink_status(Preferences::File()).type(), type);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
    }
}

// Written as plain key=value lines, "a=b" could come back as key "a", and the line break would
// yield a separate key "lines". Refusing such keys must not make Save fail or cost the valid
// entry.
TEST_F(PreferencesTest, KeysThatWouldBreakTheFileAreRefused) {
    Preferences::SetInt("a=b", 1);
    Preferences::SetInt("two\nlines", 2);
    Preferences::SetInt("", 3);
    Preferences::SetInt("fine", 4);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("a=b"));
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("two\nlines"));
    EXPECT_FALSE(Preferences::HasKey("lines"));
    EXPECT_EQ(Preferences::GetInt("fine"), 4);
}

TEST_F(PreferencesTest, ReloadReadsTheNewDataFolder) {
    Preferences::SetInt("here", 1);
    ASSERT_TRUE(Preferences::Save());
    // Placed inside dir so that the destructor removes it too.
    fs::path other = dir / "other";
    fs::create_directory(other);
    Storage::SetDataDir(other);
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("here"));
    // Going back shows that the first folder's file was left intact by the switch.
    Storage::SetDataDir(dir);
    Preferences::Reload();
    EXPECT_TRUE(Preferences::HasKey("here"));
}

}  // namespace
