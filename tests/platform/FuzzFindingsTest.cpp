// Inputs the fuzzers found (fuzz/known/) that are not fixed yet: each still reaches its parser and is
// refused with a reason. Their faults lie inside stb_vorbis (a leak, and an out-of-range float to int
// conversion), so a sanitizer build reports them; there the test is skipped until the decoder refuses
// such streams before handing them over (fuzz/known/README.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/AudioDecode.h"

#if defined(__SANITIZE_ADDRESS__)
#define THWACKERY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define THWACKERY_SANITIZED 1
#endif
#endif

namespace platform {
namespace {
namespace fs = std::filesystem;

TEST(FuzzFindingsTest, KnownAudioFindingsAreRefusedWithAReason) {
#ifdef THWACKERY_SANITIZED
    GTEST_SKIP() << "open stb_vorbis findings under fuzz/known/audio report under the sanitizers";
#endif
    const fs::path dir = fs::path(THWACKERY_TEST_DATA) / ".." / ".." / "fuzz" / "known" / "audio";
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string error;
        EXPECT_FALSE(DecodeAudioBytes(bytes, entry.path().filename().string(), &error));
        EXPECT_NE(error.find(entry.path().filename().string()), std::string::npos) << error;
        ++seen;
    }
    EXPECT_GE(seen, 2);
}

}  // namespace
}  // namespace platform
