// BinaryFixture: runs the thwackery binary (THWACKERY_BINARY) in a fresh folder of its own, with a command
// line, an optional standard input and environment changes, and keeps its exit code and outputs.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/TempFolder.h"

namespace thwackery::testing {

struct RunResult {
    int code = -1;
    std::string out, err;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BinaryFixture : public ::testing::Test {
protected:
    // Runs the binary with args (shell words) and the text as its standard input; env goes before the
    // command (e.g. "env -u DISPLAY"). A run is stopped after a minute, so that a hang fails instead of waiting.
    RunResult Thwackery(const std::string& args, const std::string& input = "", const std::string& env = "") {
        std::ofstream(dir_ / "in", std::ios::binary) << input;
        std::string cmd = env + " timeout 60 " + std::string(THWACKERY_BINARY) + " " + args + " <" + (dir_ / "in").string() + " >" +
                          (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
        int status = std::system(cmd.c_str());
        RunResult r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadAll(dir_ / "out");
        r.err = ReadAll(dir_ / "err");
        return r;
    }
    // A file of the test's own folder with that text.
    std::string File(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    testsupport::TempFolder folder_{"thwackery-binary"};
    const std::filesystem::path dir_ = folder_.path();
};

}  // namespace thwackery::testing
