// PreferencesFuzz: libFuzzer target for the preferences file (preferences.txt in the data folder).
//
// Each input is written as the file and read through the store. Besides the sanitizers' findings, it aborts
// when the store cannot write what it read, or when what it wrote does not read back to the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/ScratchDir.h"
#include "platform/services/Preferences.h"
#include "platform/core/Storage.h"

namespace {
namespace fs = std::filesystem;

// The data folder of the run: every input is saved twice.
struct DataFolder : fuzzing::ScratchDir {
    DataFolder() : ScratchDir("thwackery-prefs-fuzz") { platform::Storage::SetDataDir(path()); }
};
const fs::path& DataDir() {
    static const DataFolder dir;
    return dir.path();
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = DataDir();
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    {
        std::ofstream out(platform::Preferences::File(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::Preferences::Reload();
    (void)platform::Preferences::GetInt("music", 1);
    if (!platform::Preferences::Save()) std::abort();
    const std::string written = ReadAll(platform::Preferences::File());

    platform::Preferences::Reload();
    if (!platform::Preferences::Save()) std::abort();
    if (ReadAll(platform::Preferences::File()) != written) std::abort();
    return 0;
}
