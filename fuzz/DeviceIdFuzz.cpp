// DeviceIdFuzz: libFuzzer target for the device-id reader (platform::App::deviceUniqueIdentifier). Each input
// is written as the file device-id of a scratch data folder and read by a fresh context, as at a game's
// start. Besides the sanitizers' findings, it aborts when the id is not 32 hexadecimal digits, when a file
// that holds such an id does not give it back, or when the file afterwards does not hold the id handed out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/ScratchDir.h"
#include "platform/core/Context.h"
#include "platform/core/Storage.h"
#include "platform/services/App.h"

namespace {
bool IsId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::ScratchDir dir("thwackery-device-id-fuzz");
    const std::filesystem::path file = dir.Write("device-id", data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);
    platform::Context context;
    platform::Storage::SetDataDir(dir.path());
    const std::string id = platform::App::deviceUniqueIdentifier();
    if (!IsId(id) || (IsId(input) && id != input)) std::abort();
    std::ifstream in(file, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (kept != id) std::abort();
    return 0;
}
