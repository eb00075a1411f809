// Tests of the preferences store: has/get/set/save through a file in a temporary data folder, the
// atomic replacement of that file, and reading a damaged one.
#include "platform/services/Preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Storage.h"

namespace {

namespace fs = std::filesystem;
using platform::Preferences;
using platform::Storage;

// Each test works in its own new folder, because the store and the data folder setting are static
// and would otherwise carry values from one test to the next. The data folder is set first and
// Reload called after it, so that the store drops what it held and takes its values from the new
// place. The tests then change values in memory, save, and reload to see what really reached the
// file. Messages are collected in the log member, which some tests count.
class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        std::string pattern = (fs::temp_directory_path() / "thwackery-prefs-XXXXXX").string();
        // mkdtemp overwrites the trailing X characters in place with a unique suffix, so it needs
        // a writable buffer.
        dir = mkdtemp(pattern.data());
        Storage::SetDataDir(dir);
        Preferences::Reload();
    }
    // The store is pointed away from the folder and emptied before the folder goes, so no later
    // test sees these values. The error_code overload keeps a failed removal from throwing out of
    // the destructor.
    ~PreferencesTest() override {
        Storage::ResetDataDir();
        Preferences::Reload();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A file that cannot be opened reads as an empty string.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the store looks at it.
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    fs::path dir;
    // Members are built before the constructor body and destroyed after the destructor body, so
    // the log exists during both Reload calls.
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
    fs::path blocker = Preferences::File();
    blocker += ".tmp";
    // A directory already holding the temporary file's name cannot be opened for writing, whatever
    // rights the test runs with.
    fs::create_directory(blocker);  // the temporary file cannot be created

    Preferences::SetInt("stars", 0);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Read(Preferences::File()), before);
    // Exactly one message is expected, and the test must stop otherwise, since the next line
    // indexes it.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("preferences"), std::string::npos) << log.lines()[0];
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
    // The explicit length keeps the zero byte in the last line, where a plain C string would end;
    // the minus one drops the terminator.
    Write(Preferences::File(), std::string(damaged, sizeof damaged - 1));
    // No Reload follows the write, so these reads rely on the store opening the file at first use,
    // not during the constructor's Reload.
    EXPECT_EQ(Preferences::GetInt("level"), 3);
    EXPECT_EQ(Preferences::GetInt("stars"), -2);
    for (const char* key : {"no separator", "", "coins", "huge"}) EXPECT_FALSE(Preferences::HasKey(key)) << key;
}

TEST_F(PreferencesTest, OversizedFileIsIgnoredWithAWarning) {
    // The first line is valid by itself, yet it must not be read: the size rules out the whole
    // file, here 8 + 71680 bytes.
    Write(Preferences::File(), "level=3\n" + std::string(70 * 1024, 'x'));
    EXPECT_FALSE(Preferences::HasKey("level"));
    EXPECT_EQ(log.lines().size(), 1u);
    Preferences::SetInt("level", 1);
    EXPECT_TRUE(Preferences::Save()) << "a fresh store replaces the unreadable file";
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("level"), 1);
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
