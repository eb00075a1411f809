// Tests of the desktop's system opener: the address reaches xdg-open as one argument, and no opener is left
// behind as a zombie child of the game.
#include "platform/sdl/SystemOpener.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/TempFolder.h"

namespace {
namespace fs = std::filesystem;

// In a child process of its own, so no other test's children can be mistaken for the opener's: opens three
// addresses with a stand-in xdg-open, waits until each has run, then finds no child left to reap.
// Exit codes: 0 fine, 1 an open failed, 2 an opener never ran, 3 a child was left behind.
int OpenThriceAndLookForChildren(const fs::path& dir) {
    ::setenv("PATH", (dir.string() + ":/usr/bin:/bin").c_str(), 1);
    for (int i = 0; i < 3; ++i)
        if (!platform::OpenWithSystemOpener("https://example.org/rate?x=" + std::to_string(i) + "&y='a b'")) return 1;
    for (int i = 0; i < 3; ++i) {
        const fs::path marker = dir / ("opened-" + std::to_string(i));
        // Generous: the stand-in only writes one line.
        for (int wait = 0; wait < 2000 && !fs::exists(marker); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!fs::exists(marker)) return 2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let a spawned opener finish exiting
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD ? 0 : 3;
}

TEST(SystemOpenerTest, OpenerGetsTheAddressAsOneArgumentAndLeavesNoChildToReap) {
    const testsupport::TempFolder folder("thwackery-opener");
    const fs::path& dir = folder.path();
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\n"
                  "n=${1#*x=}; n=${n%%&*}\n"
                  "printf '%s|%s\\n' \"$#\" \"$1\" > \"" << dir.string() << "/opened-$n.part\"\n"
                  "mv \"" << dir.string() << "/opened-$n.part\" \"" << dir.string() << "/opened-$n\"\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(OpenThriceAndLookForChildren(dir));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: an open failed, 2: an opener never ran, 3: a child was left to reap";
    std::ifstream first(dir / "opened-0");
    std::string line;
    std::getline(first, line);
    EXPECT_EQ(line, "1|https://example.org/rate?x=0&y='a b'");
}

TEST(SystemOpenerTest, NoOpenerOnThePathIsAFailure) {
    const char* saved = std::getenv("PATH");
    const std::string path = saved ? saved : "";
    ::setenv("PATH", "/nonexistent-thwackery", 1);
    EXPECT_FALSE(platform::OpenWithSystemOpener("https://example.org/"));
    ::setenv("PATH", path.c_str(), 1);
}

}  // namespace
