// Tests of the data folder's atomic writes and the after-write hook the browser back end flushes IndexedDB from.
#include "platform/core/Storage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::Storage;

class StorageTest : public ::testing::Test {
protected:
    StorageTest() {
        std::string pattern = (fs::temp_directory_path() / "thwackery-storage-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        Storage::SetAfterWrite([this](const fs::path& file) {
            // The file is complete and in place when the hook runs: what a flush copies is the new content.
            std::string error;
            auto bytes = Storage::ReadFile(file, 1024, &error);
            seen.push_back(file.filename().string() + "=" + (bytes ? std::string(bytes->begin(), bytes->end()) : error));
        });
    }
    ~StorageTest() override {
        Storage::SetAfterWrite(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    bool Write(const fs::path& file, const std::string& text) {
        std::string error;
        return Storage::WriteFileAtomic(file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &error);
    }

    fs::path dir;
    std::vector<std::string> seen;
};

TEST_F(StorageTest, EveryWriteThatLandedRunsTheHookOnceWithTheNewContent) {
    ASSERT_TRUE(Write(dir / "progression.dat", "one"));
    ASSERT_TRUE(Write(dir / "progression.dat", "two"));
    ASSERT_TRUE(Write(dir / "preferences.txt", "music=1"));
    EXPECT_EQ(seen, (std::vector<std::string>{"progression.dat=one", "progression.dat=two", "preferences.txt=music=1"}));
}

TEST_F(StorageTest, AFailedWriteRunsNoHook) {
    EXPECT_FALSE(Write(dir / "no-such-folder" / "progression.dat", "lost"));
    EXPECT_TRUE(seen.empty());
}

TEST_F(StorageTest, WithoutAHookWritesStillLand) {
    Storage::SetAfterWrite(nullptr);
    ASSERT_TRUE(Write(dir / "progression.dat", "kept"));
    std::string error;
    auto bytes = Storage::ReadFile(dir / "progression.dat", 1024, &error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "kept");
    EXPECT_TRUE(seen.empty());
}

}  // namespace
