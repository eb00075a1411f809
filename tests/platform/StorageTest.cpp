// Tests of the data folder's file operations: reads that refuse what is no regular file without blocking,
// atomic writes that never follow a planted link, write through a link to the player's own file, appends,
// and the after-write hook.
#include "platform/core/Storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Context.h"
#include "tests/ResultText.h"
#include "tests/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using platform::Status;
using platform::Storage;
using testsupport::Why;

class StorageTest : public ::testing::Test {
protected:
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    static Status Save(const fs::path& file, const std::string& text) {
        return Storage::WriteFileAtomic(file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    testsupport::TempFolder folder_{"thwackery-storage"};
    const fs::path dir_ = folder_.path();
};

// Whatever sits at the old fixed temporary name (a link to another file, a folder) neither receives the
// bytes nor stops the save: the temporary file has a fresh name and is created exclusively.
TEST_F(StorageTest, APlantedTemporaryNameIsNeitherFollowedNorInTheWay) {
    struct Case {
        const char* name;
        void (*plant)(const fs::path& tmp, const fs::path& victim);
    };
    const Case cases[] = {
        {"a link to another file", [](const fs::path& tmp, const fs::path& victim) { fs::create_symlink(victim, tmp); }},
        {"a link to nowhere", [](const fs::path& tmp, const fs::path& victim) { fs::create_symlink(victim.string() + ".new", tmp); }},
        {"a folder", [](const fs::path& tmp, const fs::path&) { fs::create_directory(tmp); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.Clear();
        const fs::path file = dir_ / "progression.dat", victim = dir_ / "victim";
        Write(victim, "precious");
        c.plant(dir_ / "progression.dat.tmp", victim);
        Status result;
        ASSERT_TRUE((result = Save(file, "saved"))) << Why(result);
        EXPECT_EQ(Read(file), "saved");
        EXPECT_EQ(Read(victim), "precious");
        EXPECT_FALSE(fs::exists(victim.string() + ".new"));
        EXPECT_EQ(Names().size(), 3u) << "no temporary file is left behind";
    }
}

// Temporary files that killed saves left behind go at the next save that lands; other files, links and
// folders that only look like them stay.
TEST_F(StorageTest, ASaveRemovesTheTemporaryFilesEarlierSavesLeftBehind) {
    Write(dir_ / "progression.dat.tmp-0123abcd", "half");
    Write(dir_ / "progression.dat.tmp-89abcdef", "half");
    Write(dir_ / "preferences.txt.tmp-0123abcd", "other file's");
    Write(dir_ / "progression.dat.tmp-notahex!", "not ours");
    Write(dir_ / "victim", "precious");
    fs::create_symlink(dir_ / "victim", dir_ / "progression.dat.tmp-00000000");
    fs::create_directory(dir_ / "progression.dat.tmp-11111111");
    Status result;
    ASSERT_TRUE((result = Save(dir_ / "progression.dat", "saved"))) << Why(result);
    EXPECT_FALSE(fs::exists(dir_ / "progression.dat.tmp-0123abcd"));
    EXPECT_FALSE(fs::exists(dir_ / "progression.dat.tmp-89abcdef"));
    EXPECT_TRUE(fs::exists(dir_ / "preferences.txt.tmp-0123abcd")) << "another file's are left to its own save";
    EXPECT_TRUE(fs::exists(dir_ / "progression.dat.tmp-notahex!"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "progression.dat.tmp-00000000"));
    EXPECT_TRUE(fs::is_directory(dir_ / "progression.dat.tmp-11111111"));
    EXPECT_EQ(Read(dir_ / "victim"), "precious");
    EXPECT_EQ(Read(dir_ / "progression.dat"), "saved");
}

// Another game saving into the same folder has its temporary file there while its save is in flight: a save
// removes only its own process's leftovers and those of processes that have ended.
TEST_F(StorageTest, ASaveLeavesTheTemporaryFilesOfOtherRunningGamesAlone) {
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const auto tmp = [](pid_t pid, const char* hex) { return "progression.dat.tmp-" + std::to_string(pid) + "-" + hex; };
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {tmp(::getpid(), "0123abcd"), true},   // this process's own, from a save that failed to clean up
        {tmp(ended, "89abcdef"), true},        // a game that was killed mid-save
        {tmp(::getppid(), "00112233"), false},  // a game still running: its save may be in flight
        {tmp(::getppid(), "0011223"), false},   // not a name a save makes
    };
    for (const auto& c : cases) Write(dir_ / c.name, "half");
    Status result;
    ASSERT_TRUE((result = Save(dir_ / "progression.dat", "saved"))) << Why(result);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir_ / c.name), !c.removed) << c.name;
}

// A link the player made (to a file of their own) is written through: the target gets the bytes and
// the link stays a link. Links that cannot be written through safely are refused with the reason.
TEST_F(StorageTest, ALinkedFileIsWrittenThroughOrRefused) {
    const fs::path file = dir_ / "progression.dat", elsewhere = dir_ / "synced";
    fs::create_directory(elsewhere);
    Write(elsewhere / "progress", "old");
    fs::create_symlink(elsewhere / "progress", file);
    Status result;
    ASSERT_TRUE((result = Save(file, "new"))) << Why(result);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Read(elsewhere / "progress"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator{}), 1);

    struct Case {
        const char* name;
        void (*make)(const fs::path& file, const fs::path& dir);
        const char* says;
    };
    const Case refused[] = {
        {"a link to nowhere", [](const fs::path& f, const fs::path& d) { fs::create_symlink(d / "missing", f); },
         "cannot be resolved"},
        {"a link to a folder", [](const fs::path& f, const fs::path& d) { fs::create_symlink(d, f); }, "is not a regular file"},
        {"a link to a FIFO",
         [](const fs::path& f, const fs::path& d) {
             ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
             fs::create_symlink(d / "fifo", f);
         },
         "is not a regular file"},
        {"a FIFO", [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "is a FIFO"},
        {"a folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }, "is a folder"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        folder_.Clear();
        const fs::path target = dir_ / "preferences.txt";
        c.make(target, dir_);
        const auto before = fs::symlink_status(target).type();
        EXPECT_FALSE((result = Save(target, "new")));
        EXPECT_NE(Why(result).find(c.says), std::string::npos) << Why(result);
        EXPECT_NE(Why(result).find(target.string()), std::string::npos) << Why(result);
        EXPECT_EQ(fs::symlink_status(target).type(), before) << "left as it was";
    }
}

// A link in the data folder is written through only to a file inside that folder; a link to a file anywhere
// else (even the player's own) is refused and that file keeps its bytes. The data folder itself may be a link.
TEST_F(StorageTest, ALinkIsWrittenThroughOnlyToAFileInsideItsFolder) {
    struct Case {
        const char* name;
        const char* linkTo;  // relative to the test folder
        bool written;
    };
    const Case cases[] = {
        {"a file in the data folder", "data/kept", true},
        {"a file in a folder inside it", "data/sub/kept", true},
        {"a file beside the data folder", "victim", false},
        {"a file through a folder link that leaves it", "data/out/victim", false},
        {"a file reached with .. from the data folder", "data/../victim", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.Clear();
        fs::create_directories(dir_ / "real" / "sub");
        fs::create_directory_symlink(dir_ / "real", dir_ / "data");
        fs::create_directory_symlink(dir_, dir_ / "real" / "out");
        for (const char* target : {"data/kept", "data/sub/kept", "victim"}) Write(dir_ / target, "precious");
        const fs::path file = dir_ / "data" / "device-id";
        fs::create_symlink(dir_ / c.linkTo, file);
        Status result;
        EXPECT_EQ((result = Save(file, "saved")).ok(), c.written) << Why(result);
        EXPECT_TRUE(fs::is_symlink(file));
        if (c.written) {
            EXPECT_EQ(Read(dir_ / c.linkTo), "saved");
        } else {
            EXPECT_NE(Why(result).find("not writing through the symbolic link " + file.string()), std::string::npos) << Why(result);
            for (const char* target : {"data/kept", "data/sub/kept", "victim"}) EXPECT_EQ(Read(dir_ / target), "precious");
        }
    }
    // A plain file in a data folder that is itself a link is saved as usual.
    Status result;
    ASSERT_TRUE((result = Save(dir_ / "data" / "progression.dat", "saved"))) << Why(result);
    EXPECT_EQ(Read(dir_ / "real" / "progression.dat"), "saved");
}

// Files that are no regular file are refused at once, a FIFO included (an ordinary open would wait for a writer).
TEST_F(StorageTest, ReadingRefusesWhatIsNoRegularFileWithoutBlocking) {
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder");
    for (const char* name : {"fifo", "folder"}) {
        SCOPED_TRACE(name);
        const auto read = Storage::ReadFile(dir_ / name, 1024);
        ASSERT_FALSE(read);
        EXPECT_NE(read.error().find("not a regular file"), std::string::npos) << read.error();
    }
    Write(dir_ / "big", std::string(100, 'x'));
    const auto whole = Storage::ReadFile(dir_ / "big", 64);
    ASSERT_FALSE(whole);
    EXPECT_EQ(whole.error(), "file " + (dir_ / "big").string() + " is larger than 64 bytes");
    bool cut = false;
    auto head = Storage::ReadFile(dir_ / "big", 64, &cut);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->size(), 64u);
    EXPECT_TRUE(cut);
    head = Storage::ReadFile(dir_ / "big", 100, &cut);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->size(), 100u);
    EXPECT_FALSE(cut);
}

TEST_F(StorageTest, AppendingRefusesLinksAndWhatIsNoRegularFile) {
    const auto append = [](const fs::path& f) {
        const std::string line = "{}\n";
        return Storage::AppendFile(f, {reinterpret_cast<const uint8_t*>(line.data()), line.size()});
    };
    Status result;
    ASSERT_TRUE((result = append(dir_ / "events"))) << Why(result);
    ASSERT_TRUE((result = append(dir_ / "events"))) << Why(result);
    EXPECT_EQ(Read(dir_ / "events"), "{}\n{}\n");

    Write(dir_ / "victim", "precious");
    fs::create_symlink(dir_ / "victim", dir_ / "linked");
    EXPECT_FALSE((result = append(dir_ / "linked")));
    EXPECT_NE(Why(result).find("symbolic link"), std::string::npos) << Why(result);
    EXPECT_EQ(Read(dir_ / "victim"), "precious");

    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE((result = append(dir_ / "fifo"))) << "no reader: refused at once, not waited for";
    fs::create_directory(dir_ / "folder");
    EXPECT_FALSE((result = append(dir_ / "folder")));
    EXPECT_NE(Why(result).find("folder"), std::string::npos) << Why(result);
}

// A disk that fills part way through an append leaves the file as it was, not ending in part of the bytes.
TEST_F(StorageTest, AnAppendThatFailsPartWayIsCutBackOff) {
    const std::string line = "{\"n\":1}\n";
    const auto append = [&]() {
        return Storage::AppendFile(dir_ / "events", {reinterpret_cast<const uint8_t*>(line.data()), line.size()});
    };
    for (const std::size_t space : {std::size_t{0}, std::size_t{1}, line.size() - 1}) {
        SCOPED_TRACE(space);
        Write(dir_ / "events", "{}\n");
        Storage::SetDiskSpaceForTests(space);
        Status result;
        EXPECT_FALSE((result = append()));
        EXPECT_NE(Why(result).find("No space left on device"), std::string::npos) << Why(result);
        EXPECT_EQ(Read(dir_ / "events"), "{}\n");
        Storage::SetDiskSpaceForTests(std::nullopt);
        ASSERT_TRUE((result = append())) << Why(result);
        EXPECT_EQ(Read(dir_ / "events"), "{}\n" + line);
    }
}

// The half line a killed append left at the end is cut off, whatever its length; whole lines stay.
TEST_F(StorageTest, CutPartialLineKeepsTheWholeLines) {
    const std::string longLine = std::string(5000, 'a') + "\n";
    struct Case {
        const char* name;
        std::string text, kept;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"whole lines", "{}\n{}\n", "{}\n{}\n"},
        {"a half line after a whole one", "{}\n{\"kin", "{}\n"},
        {"only a half line", "{\"kin", ""},
        {"a half line longer than a block", longLine + std::string(9000, 'b'), longLine},
        {"a newline a block back", longLine + longLine + "c", longLine + longLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(dir_ / "events", c.text);
        Status result;
        ASSERT_TRUE((result = Storage::CutPartialLine(dir_ / "events"))) << Why(result);
        EXPECT_EQ(Read(dir_ / "events"), c.kept);
    }
    Status result;
    EXPECT_TRUE((result = Storage::CutPartialLine(dir_ / "missing"))) << Why(result);
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    Write(dir_ / "victim", "precious");
    fs::create_symlink(dir_ / "victim", dir_ / "linked");
    EXPECT_FALSE((result = Storage::CutPartialLine(dir_ / "linked")));
    EXPECT_EQ(Read(dir_ / "victim"), "precious");
}

// $XDG_DATA_HOME counts only when it is an absolute path (a relative one is ignored, as the XDG rules say),
// else the folder is under $HOME.
TEST_F(StorageTest, ARelativeXdgDataHomeIsIgnored) {
    struct SavedEnv {
        std::string name;
        std::optional<std::string> value;
        explicit SavedEnv(std::string n) : name(std::move(n)) {
            if (const char* v = std::getenv(name.c_str())) value = v;
        }
        ~SavedEnv() { value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str()); }
    } savedXdg("XDG_DATA_HOME"), savedHome("HOME"), savedOwn("THWACKERY_DATA_DIR");
    // A relative folder would be made in the working folder: the test's own, for the time of the test.
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    ::unsetenv("THWACKERY_DATA_DIR");
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    Storage::ResetDataDir();
    const fs::path underHome = dir_ / "home/.local/share/thwackery";
    const std::pair<std::string, fs::path> cases[] = {
        {(dir_ / "xdg").string(), dir_ / "xdg/thwackery"}, {"xdg", underHome}, {"./xdg", underHome}, {"", underHome}};
    for (const auto& [xdg, want] : cases) {
        SCOPED_TRACE(xdg);
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        EXPECT_EQ(Storage::DataDir(), want);
    }
    fs::current_path(cwd);
}

// Another user's file that is read-only to everyone else is refused, not renamed over; one that user lets
// others write, and one of our own however its mode is set, is replaced. The files here are the test's own,
// made "another user's" through the user hook.
TEST_F(StorageTest, AnotherUsersReadOnlyFileIsNotReplaced) {
    const struct {
        mode_t mode;
        bool otherUser, replaced;
    } cases[] = {{0444, true, false}, {0644, true, false}, {0600, true, false}, {0664, true, true},
                 {0646, true, true},  {0444, false, true}, {0644, false, true}};
    const fs::path file = dir_ / "progression.dat";
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::oct << c.mode << (c.otherUser ? " of another user" : " of ours"));
        fs::remove(file);
        Write(file, "theirs");
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        Storage::SetUserForTests(c.otherUser ? std::optional<uid_t>(::geteuid() + 1) : std::nullopt);
        Status result;
        EXPECT_EQ((result = Save(file, "ours")).ok(), c.replaced) << Why(result);
        EXPECT_EQ(Read(file), c.replaced ? "ours" : "theirs");
        if (!c.replaced) {
            EXPECT_NE(Why(result).find(file.string() + " belongs to another user (uid " + std::to_string(::geteuid()) +
                                 ") and is read-only to us; not replacing it"),
                      std::string::npos)
                << Why(result);
        }
        EXPECT_EQ(Names(), std::vector<std::string>{"progression.dat"}) << "no temporary file left";
    }
}

// The switch belongs to the context that set it: the next test, or the run after a nested one, writes again.
TEST_F(StorageTest, TheFullDiskSwitchEndsWithItsContext) {
    const fs::path file = dir_ / "device-id";
    Status result;
    {
        platform::Context nested;
        Storage::SetDiskFullForTests(true);
        ASSERT_FALSE((result = Save(file, "lost")));
    }
    EXPECT_TRUE((result = Save(file, "kept"))) << Why(result);
    EXPECT_EQ(Read(file), "kept");
}

TEST_F(StorageTest, AFullDiskFailsTheWriteAndKeepsTheOldFile) {
    const fs::path file = dir_ / "device-id";
    Write(file, "old");
    Storage::SetDiskFullForTests(true);
    Status result;
    EXPECT_FALSE((result = Save(file, "new")));
    EXPECT_NE(Why(result).find("No space left on device"), std::string::npos) << Why(result);
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"device-id"}) << "the temporary file is removed";
    const std::string line = "{}\n";
    EXPECT_FALSE(Storage::AppendFile(dir_ / "events", {reinterpret_cast<const uint8_t*>(line.data()), line.size()}));
}

// The after-write hook the browser back end copies the data folder to IndexedDB from.
class StorageHookTest : public ::testing::Test {
protected:
    StorageHookTest() {
        Storage::SetAfterWrite([this](const fs::path& file) {
            // The file is complete and in place when the hook runs: what a flush copies is the new content.
            auto bytes = Storage::ReadFile(file, 1024);
            seen.push_back(file.filename().string() + "=" + (bytes ? std::string(bytes->begin(), bytes->end()) : bytes.error()));
        });
    }
    Status Write(const fs::path& file, const std::string& text) {
        return Storage::WriteFileAtomic(file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }

    testsupport::TempFolder folder{"thwackery-storage"};
    const fs::path dir = folder.path();
    std::vector<std::string> seen;
};

// The whole list is compared, so a second run of the hook, a different order or the name of a
// temporary file would each fail the test.
TEST_F(StorageHookTest, EveryWriteThatLandedRunsTheHookOnceWithTheNewContent) {
    ASSERT_TRUE(Write(dir / "progression.dat", "one"));
    ASSERT_TRUE(Write(dir / "progression.dat", "two"));
    ASSERT_TRUE(Write(dir / "preferences.txt", "music=1"));
    EXPECT_EQ(seen, (std::vector<std::string>{"progression.dat=one", "progression.dat=two", "preferences.txt=music=1"}));
}

// The parent folder is missing and the write does not create it, so nothing lands and there is
// nothing for the hook to copy.
TEST_F(StorageHookTest, AFailedWriteRunsNoHook) {
    EXPECT_FALSE(Write(dir / "no-such-folder" / "progression.dat", "lost"));
    EXPECT_TRUE(seen.empty());
}

TEST_F(StorageHookTest, WithoutAHookWritesStillLand) {
    Storage::SetAfterWrite(nullptr);
    ASSERT_TRUE(Write(dir / "progression.dat", "kept"));
    auto bytes = Storage::ReadFile(dir / "progression.dat", 1024);
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "kept");
    EXPECT_TRUE(seen.empty());
}

}  // namespace
