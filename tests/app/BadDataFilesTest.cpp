// The thwackery binary with bad files in its data folder: folders, FIFOs, links, files too large, a damaged
// device id and a full disk, for --progress, the level grid, a level played to its end and start-up. Each
// row checks the exit code, the message and what became of the files; every run has a time limit, so a
// run that blocks fails its row instead of stalling the suite.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"

namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    // A file that cannot be opened gives an empty string, not an error, so a caller may poll for a
    // file that does not exist yet. Do not call it on a FIFO: opening one for reading waits for a
    // writer.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// The stream is a temporary, so the file is closed and its bytes are written when the statement
// ends. Opening follows a symbolic link, which is why the rows write the target by its own name.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary | std::ios::trunc) << text; }
// ASSERT_EQ returns from this helper alone; a caller goes on after a failed mkfifo with the
// failure recorded.
void Fifo(const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0) << p; }

// The code stays -1 when the shell did not exit normally, a value that no row expects.
struct RunResult {
    int code = -1;
    std::string out, err;
};

// The runs a row can make; D is the data folder.
const char* const kLevel = "--headless --seed 3 --scene Main_screen --param level=12 --bot 1 --frames 4000";
const char* const kGrid = "--headless --seed 3 --scene LevelSelectionScene --frames 30";
const char* const kStart = "--headless --seed 3 --frames 30";
const char* const kProgress = "--progress";

// Each test owns a temporary root that holds the data folder, the folder for link targets and the
// harness's own files (out, err, logs, seed.dat). Those files lie beside the data folder, so they
// survive Fresh() and do not show up when a test lists the data folder.
class BadDataFilesTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the file system is unmounted by the time folder_
    // removes its tree; a mount point still in use cannot be removed.
    void TearDown() override {
        if (mounted_) ::umount(Data().c_str());
    }
    fs::path Data() const { return root_ / "data"; }
    fs::path Elsewhere() const { return root_ / "elsewhere"; }

    // A fresh data folder and a folder beside it for link targets.
    void Fresh() {
        // Unmounting comes first because remove_all throws when it meets a busy mount point.
        // Clearing the flag keeps TearDown from unmounting a second time.
        if (mounted_) ::umount(Data().c_str());
        mounted_ = false;
        // remove_all deletes a planted link and not its target, so the link targets need a call of
        // their own.
        fs::remove_all(Data());
        fs::remove_all(Elsewhere());
        fs::create_directories(Data());
        fs::create_directories(Elsewhere());
    }

    // The data folder on a small file system with no room left, where mounting is allowed; false otherwise.
    bool MountFullDisk() {
        // Mounting needs privileges; without them the call fails and the data folder stays an
        // ordinary empty one. On success the new file system covers the folder under the same
        // path, so Data() needs no change.
        if (::mount("tmpfs", Data().c_str(), "tmpfs", 0, "size=64k") != 0) return false;
        mounted_ = true;
        std::ofstream filler(Data() / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Offers up to 64 blocks of 4096 bytes, 256 KiB for a disk of 64 KiB, so the loop ends at
        // a failed write and not at its count. The filler file stays and keeps the space taken.
        for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), static_cast<std::streamsize>(block.size()));
        filler.close();
        return true;
    }

    // Both args and env are pasted into a shell command, so a value with spaces or an empty value
    // must bring its own quotes. The variables stand before timeout, which hands them on to the
    // game. After 20 seconds timeout stops the run and exits with 124, the code that the tests
    // take for a blocked run.
    RunResult Thwackery(const std::string& args, const std::string& env = "") {
        const std::string cmd = env + " timeout 20 " + THWACKERY_BINARY + " " + args + " --data-dir " + Data().string() +
                                " >" + (root_ / "out").string() + " 2>" + (root_ / "err").string();
        const int status = std::system(cmd.c_str());
        RunResult r;
        // A failed std::system returns -1, which does not count as a normal exit either, so it
        // also gives -1.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadAll(root_ / "out");
        r.err = ReadAll(root_ / "err");
        return r;
    }

    // Must be declared before root_: members are initialised in order of declaration, and root_
    // copies this folder's path.
    testsupport::TempFolder folder_{"thwackery-baddata"};
    const fs::path root_ = folder_.path();
    bool mounted_ = false;
};

// One bad file and what it should lead to. plant must be set and runs on fresh folders before the
// game; every fragment in says must appear, and an empty list checks no message; after may be null
// when the files need no check.
struct Row {
    const char* name;
    std::function<void(const fs::path& data, const fs::path& elsewhere)> plant;
    const char* run;
    int code;
    std::vector<std::string> says;  // in stdout or stderr; "{D}" stands for the data folder
    std::function<void(const fs::path& data, const fs::path& elsewhere)> after;
};

// Puts the data folder's path in place of each "{D}": with /tmp/t/data, "{D}/device-id" becomes
// "/tmp/t/data/device-id". Each search starts again at the front, so the path itself must not
// contain "{D}", or the loop would not end.
std::string WithData(std::string text, const fs::path& data) {
    for (auto at = text.find("{D}"); at != std::string::npos; at = text.find("{D}")) text.replace(at, 3, data.string());
    return text;
}

// Looks at the entry without opening it, so it cannot block, and does not follow links: a link to
// a FIFO is not taken for one.
bool IsFifo(const fs::path& p) { return fs::symlink_status(p).type() == fs::file_type::fifo; }

TEST_F(BadDataFilesTest, EachBadFileIsRefusedOrKeptAsideWithAMessageAndNothingBlocks) {
    // The settings come first, followed by 71680 filler characters, so the file is too large while
    // its useful lines are still easy to find. The table's lambdas hold a reference to this
    // string, so it must be declared before the rows and outlive them.
    const std::string prefsWithMusicOff = "music=0\nsfx=1\n" + std::string(70 * 1024, '#') + "\n";
    const std::vector<Row> rows = {
        // The progress file.
        {"progress file is a folder", [](auto& d, auto&) { fs::create_directory(d / "progression.dat"); }, kProgress, 1,
         {"cannot read the progress file: {D}/progression.dat is a folder, not a regular file"},
         [](auto& d, auto&) { EXPECT_TRUE(fs::is_directory(d / "progression.dat")); }},
        {"progress file is a FIFO", [](auto& d, auto&) { Fifo(d / "progression.dat"); }, kProgress, 1,
         {"cannot read the progress file: {D}/progression.dat is a FIFO, not a regular file"},
         [](auto& d, auto&) { EXPECT_TRUE(IsFifo(d / "progression.dat")); }},
        {"progress file is a FIFO, at the grid", [](auto& d, auto&) { Fifo(d / "progression.dat"); }, kGrid, 0,
         {"Progress file not read: {D}/progression.dat is a FIFO, not a regular file"}, nullptr},
        {"progress file is a FIFO, at a level's end", [](auto& d, auto&) { Fifo(d / "progression.dat"); }, kLevel, 0,
         {"Progress for level 12 not saved"}, [](auto& d, auto&) { EXPECT_TRUE(IsFifo(d / "progression.dat")); }},
        {"progress file is too large",
         [](auto& d, auto&) {
             // resize_file needs an existing file, so an empty one is made first. Growing it to 2u
             // << 20 gives the 2097152 bytes named in the expected message without writing them.
             Write(d / "progression.dat", "");
             fs::resize_file(d / "progression.dat", 2u << 20);
         },
         kProgress, 1, {"the file has 2097152 bytes", "kept aside as {D}/progression.dat.damaged-1"},
         [](auto& d, auto&) { EXPECT_EQ(fs::file_size(d / "progression.dat.damaged-1"), 2u << 20); }},
        {"progress file is a link to nowhere",
         [](auto& d, auto& e) { fs::create_symlink(e / "progress.dat", d / "progression.dat"); },
         kLevel, 0, {"not writing through the symbolic link {D}/progression.dat"},
         [](auto& d, auto& e) {
             // is_symlink examines the link itself, so this shows that the save did not replace
             // the link with a file.
             EXPECT_TRUE(fs::is_symlink(d / "progression.dat"));
             EXPECT_FALSE(fs::exists(e / "progress.dat")) << "a link to nowhere creates nothing there";
         }},
        {"progress file is a link to a stored record in a folder of the data folder",
         [](auto& d, auto&) {
             // The target lies inside the data folder, the case in which a save does go through
             // the link. The parent of the data folder is the root, where seed.dat was put before
             // the rows run.
             fs::create_directory(d / "synced");
             fs::create_symlink(d / "synced" / "progress.dat", d / "progression.dat");
             fs::copy_file(d.parent_path() / "seed.dat", d / "synced" / "progress.dat");
         },
         kLevel, 0, {},
         [](auto& d, auto&) {
             EXPECT_TRUE(fs::is_symlink(d / "progression.dat"));
             // The seed holds level 11 and the run adds level 12, so a target that has grown shows
             // that the save reached it.
             EXPECT_GT(fs::file_size(d / "synced" / "progress.dat"), fs::file_size(d.parent_path() / "seed.dat"))
                 << "the target got the save";
         }},
        {"progress file is a link to a stored record outside the data folder",
         [](auto& d, auto& e) {
             // The same link and record as in the row before, but with the target beside the data
             // folder: here the save must be refused and the bytes must stay as they were.
             fs::create_symlink(e / "progress.dat", d / "progression.dat");
             fs::copy_file(d.parent_path() / "seed.dat", e / "progress.dat");
         },
         kLevel, 0, {"Progress not saved: not writing through the symbolic link {D}/progression.dat"},
         [](auto& d, auto& e) {
             EXPECT_TRUE(fs::is_symlink(d / "progression.dat"));
             EXPECT_EQ(ReadAll(e / "progress.dat"), ReadAll(d.parent_path() / "seed.dat")) << "the file outside is untouched";
         }},
        {"a link planted at the temporary names",
         [](auto& d, auto& e) {
             // A writer that opened one of these fixed names would overwrite the victim through
             // the link. The names end in ".tmp", without a dash, so the search for ".tmp-" after
             // each run does not trip over them.
             Write(e / "victim", "precious");
             for (const char* name : {"progression.dat.tmp", "preferences.txt.tmp", "device-id.tmp"})
                 fs::create_symlink(e / "victim", d / name);
         },
         kLevel, 0, {}, [](auto&, auto& e) { EXPECT_EQ(ReadAll(e / "victim"), "precious"); }},
        // The preferences file.
        {"preferences file is a FIFO, at start-up", [](auto& d, auto&) { Fifo(d / "preferences.txt"); }, kStart, 0,
         {"preferences: {D}/preferences.txt is a FIFO, not a regular file",
          "preferences not saved: {D}/preferences.txt could not be read"},
         [](auto& d, auto&) { EXPECT_TRUE(IsFifo(d / "preferences.txt")); }},
        {"preferences file is a folder", [](auto& d, auto&) { fs::create_directory(d / "preferences.txt"); }, kStart, 0,
         {"preferences: {D}/preferences.txt is a folder, not a regular file"},
         [](auto& d, auto&) { EXPECT_TRUE(fs::is_directory(d / "preferences.txt")); }},
        {"preferences file is too large",
         [&](auto& d, auto&) { Write(d / "preferences.txt", prefsWithMusicOff); }, kStart, 0,
         {"kept it aside as {D}/preferences.txt.damaged-1"},
         [&](auto& d, auto&) {
             // The damaged file must be kept byte for byte, while the new preferences file still
             // carries the setting that could be read from it.
             EXPECT_EQ(ReadAll(d / "preferences.txt.damaged-1"), prefsWithMusicOff);
             EXPECT_NE(ReadAll(d / "preferences.txt").find("music=0\n"), std::string::npos) << "the music-off choice is kept";
         }},
        {"preferences file links to a file of the data folder",
         [](auto& d, auto&) {
             Write(d / "prefs", "music=0\n");
             fs::create_symlink(d / "prefs", d / "preferences.txt");
         },
         kStart, 0, {},
         [](auto& d, auto&) {
             EXPECT_TRUE(fs::is_symlink(d / "preferences.txt"));
             EXPECT_NE(ReadAll(d / "prefs").find("music=0\n"), std::string::npos);
             // The planted file had no sfx line, so finding one shows that the game wrote to the
             // target and did not merely leave it alone.
             EXPECT_NE(ReadAll(d / "prefs").find("sfx=1\n"), std::string::npos) << "written through at exit";
         }},
        {"preferences file links to a key=number file outside the data folder",
         [](auto& d, auto& e) {
             // The content has the form of a preferences file, so the refusal has to come from
             // where the link leads and not from what the file holds.
             Write(e / "settings", "volume=3\n");
             fs::create_symlink(e / "settings", d / "preferences.txt");
         },
         kStart, 0, {"preferences not saved: not writing through the symbolic link {D}/preferences.txt"},
         [](auto&, auto& e) { EXPECT_EQ(ReadAll(e / "settings"), "volume=3\n"); }},
        // The device id.
        {"device id is not UTF-8", [](auto& d, auto&) { Write(d / "device-id", std::string(32, '\xff')); }, kLevel, 0,
         {"device id in {D}/device-id is not 32 hexadecimal digits; making a new one"},
         [](auto& d, auto&) {
             // The planted id has the right length, 32 bytes, but no hexadecimal digit. Its
             // replacement must have both the length and the digits, in lower case.
             const std::string id = ReadAll(d / "device-id");
             EXPECT_EQ(id.size(), 32u);
             EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
         }},
        {"device id links to a file outside the data folder",
         [](auto& d, auto& e) {
             Write(e / "victim", "precious");
             fs::create_symlink(e / "victim", d / "device-id");
         },
         kLevel, 0, {"device id not kept: not writing through the symbolic link {D}/device-id"},
         [](auto&, auto& e) { EXPECT_EQ(ReadAll(e / "victim"), "precious"); }},
        {"device id is a FIFO", [](auto& d, auto&) { Fifo(d / "device-id"); }, kLevel, 0,
         {"device id not kept: {D}/device-id is a FIFO, not a regular file"},
         [](auto& d, auto&) { EXPECT_TRUE(IsFifo(d / "device-id")); }},
        // The analytics file.
        {"analytics file links elsewhere",
         [](auto& d, auto& e) {
             // An append would leave the old text in place and add to it, so the whole content is
             // compared and not just its beginning.
             Write(e / "victim", "precious");
             fs::create_symlink(e / "victim", d / "analytics.jsonl");
         },
         kLevel, 0, {"analytics: events lost: not appending to {D}/analytics.jsonl: it is a symbolic link"},
         [](auto&, auto& e) { EXPECT_EQ(ReadAll(e / "victim"), "precious"); }},
        {"analytics file is a FIFO", [](auto& d, auto&) { Fifo(d / "analytics.jsonl"); }, kLevel, 0, {"analytics: events lost: "},
         [](auto& d, auto&) { EXPECT_TRUE(IsFifo(d / "analytics.jsonl")); }},
        {"analytics file is a folder", [](auto& d, auto&) { fs::create_directory(d / "analytics.jsonl"); }, kLevel, 0,
         {"analytics: events lost: {D}/analytics.jsonl is a folder, not a regular file"}, nullptr},
    };

    // A stored record to link to: the progress of another level.
    Fresh();
    // Level 11 is played because the rows play level 12: a record of the one cannot be mistaken
    // for a save of the other.
    ASSERT_EQ(Thwackery("--headless --seed 3 --scene Main_screen --param level=11 --bot 1 --frames 4000").code, 0);
    // Stops here if the level was not stored, since the rows that link to the seed would otherwise
    // prove nothing.
    ASSERT_NE(Thwackery(kProgress).out.find("{\"level\":11,"), std::string::npos);
    // Copied out of the data folder because the Fresh() of the first row deletes everything in it.
    fs::copy_file(Data() / "progression.dat", root_ / "seed.dat");

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        row.plant(Data(), Elsewhere());
        const RunResult r = Thwackery(row.run);
        // The other checks would only repeat the same failure, so the row ends here and the next
        // one starts.
        if (r.code == 124) {
            ADD_FAILURE() << "the run blocked until its time limit";
            continue;
        }
        // The checks in this loop are EXPECTs, so a failing row does not keep later rows from
        // running.
        EXPECT_EQ(r.code, row.code) << r.err;
        for (const std::string& fragment : row.says) {
            const std::string expected = WithData(fragment, Data());
            // Searches both streams joined, so a row need not say which of them carries its
            // message.
            EXPECT_NE((r.out + r.err).find(expected), std::string::npos) << "expected: " << expected << "\n" << r.out << r.err;
        }
        if (row.after) row.after(Data(), Elsewhere());
        // Nothing is ever left at a temporary name.
        for (const auto& entry : fs::directory_iterator(Data()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
        // The runs that finish a level still store it, whatever else is wrong (except where the progress file is).
        if (std::string(row.run) == kLevel && std::string(row.name).find("progress file") == std::string::npos) {
            // Comes after the row's own checks, so that this second run cannot change the files
            // they look at.
            const RunResult progress = Thwackery(kProgress);
            EXPECT_NE(progress.out.find("{\"level\":12,"), std::string::npos) << progress.out << progress.err;
        }
    }
}

// Two games on one data folder would save over each other: while one runs, a second one started on the same
// folder says in one line that it is in use and exits with 2; once the first has ended, the folder is free.
TEST_F(BadDataFilesTest, ASecondGameOnTheSameFolderSaysItIsInUse) {
    Fresh();
    // With --control the game reads commands from its input, which keeps it running, and holding
    // the folder, until that input is closed. Its errors go to the same file as its answers, so a
    // failed wait can print both.
    const std::string first = std::string(THWACKERY_BINARY) + " --headless --control --data-dir " + Data().string() + " >" +
                              (root_ / "first.out").string() + " 2>&1";
    FILE* in = ::popen(first.c_str(), "w");
    ASSERT_NE(in, nullptr);
    // The first game answers its first command only after it has taken the folder.
    std::fputs("frames 1\n", in);
    // Without the flush the command would stay in this process's buffer and the first game would
    // have nothing to answer.
    std::fflush(in);
    // The pipe leads only into the game, so its answer is read from the file: up to 2000 tries 10
    // ms apart, about 20 seconds.
    for (int i = 0; i < 2000 && ReadAll(root_ / "first.out").find("ok frame 1") == std::string::npos; ++i) ::usleep(10000);
    ASSERT_NE(ReadAll(root_ / "first.out").find("ok frame 1"), std::string::npos) << ReadAll(root_ / "first.out");

    for (const char* run : {kLevel, kStart}) {
        SCOPED_TRACE(run);
        const RunResult second = Thwackery(run);
        EXPECT_EQ(second.code, 2) << second.err;
        // Compares the whole error output, so a second line or any other warning fails too.
        EXPECT_EQ(second.err, "thwackery: the data folder " + Data().string() + " is in use by another running game\n");
    }
    EXPECT_EQ(Thwackery(kProgress).code, 0) << "reading the progress does not need the folder to itself";

    ::pclose(in);  // the end of its input ends the first game
    // pclose has waited for the first game to exit, so the folder is free by now. The stored level
    // then shows that the new run could write there as well as start.
    const RunResult after = Thwackery(kLevel);
    EXPECT_EQ(after.code, 0) << after.err;
    EXPECT_NE(Thwackery(kProgress).out.find("{\"level\":12,"), std::string::npos);
}

// A full disk: the level still ends and the game still exits normally, and every write that failed says so,
// the analytics file's included (once). On a small tmpfs where mounting is allowed, else through the
// binary's disk-full hook.
TEST_F(BadDataFilesTest, AFullDiskIsReportedAndTheGameGoesOn) {
    Fresh();
    const bool mounted = MountFullDisk();
    // On a mounted disk the errors are real and no variable is set; otherwise the hook stands in
    // for them, and the checks below are the same for both.
    const std::string env = mounted ? "" : "THWACKERY_TEST_DISK_FULL=1";
    // The log lies outside the data folder, so it can still be written and can show how the level
    // ended.
    const RunResult r = Thwackery(std::string(kLevel) + " --log " + (root_ / "level.log").string(), env);
    ASSERT_NE(r.code, 124) << "the run blocked until its time limit";
    EXPECT_EQ(r.code, 0) << r.err;
    for (const char* fragment : {"Progress not saved: cannot write", "preferences not saved: cannot write",
                                 "analytics: events lost: cannot write"}) {
        EXPECT_NE(r.err.find(fragment), std::string::npos) << fragment << "\n" << r.err;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    }
    std::size_t lost = 0;
    // Counts the occurrences by searching on from one character past the last hit; starting at the
    // hit itself would find it again without end.
    for (auto at = r.err.find("analytics: events lost"); at != std::string::npos; at = r.err.find("analytics: events lost", at + 1))
        ++lost;
    EXPECT_EQ(lost, 1u) << "one warning, not one per flush";
    const std::string log = ReadAll(root_ / "level.log");
    // Winning and losing both count, since the point is that the run got as far as an ending.
    EXPECT_TRUE(log.find("LevelComplete: ") != std::string::npos || log.find("LevelFail: ") != std::string::npos)
        << "the level ended";
    for (const auto& entry : fs::directory_iterator(Data()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    if (!mounted) GTEST_LOG_(INFO) << "no tmpfs could be mounted; used THWACKERY_TEST_DISK_FULL";
}

}  // namespace

namespace {

// The disk-full test hook turns on with THWACKERY_TEST_DISK_FULL=1 exactly: any other value leaves the
// player's saves alone.
TEST_F(BadDataFilesTest, TheDiskFullHookNeedsExactlyOne) {
    // The values around "1" tell an exact comparison from a looser one: "01" and "1 " would pass
    // as the number 1, and "yes" or "0" would pass if any text were enough.
    const struct {
        const char* value;
        bool full;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {"yes", false}, {"01", false}, {"1 ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("THWACKERY_TEST_DISK_FULL='") + c.value + "'");
        // A fresh folder for each case, so that a level stored by one case cannot be found by the
        // next.
        Fresh();
        // The single quotes carry the empty value and the trailing space through the shell
        // unchanged.
        const RunResult r = Thwackery(kLevel, std::string("THWACKERY_TEST_DISK_FULL='") + c.value + "'");
        ASSERT_EQ(r.code, 0) << r.err;
        // Checked both ways: with "1" the warning must appear and level 12 must be missing; with
        // any other value the warning must be missing and level 12 stored.
        EXPECT_EQ(r.err.find("Progress not saved") != std::string::npos, c.full) << r.err;
        EXPECT_EQ(Thwackery(kProgress).out.find("{\"level\":12,") != std::string::npos, !c.full);
    }
}

}  // namespace
