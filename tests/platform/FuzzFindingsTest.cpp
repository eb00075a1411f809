// The audio inputs the fuzzers found, fed to the decoder again: each must be refused with a reason
// naming the file, or, for the few that are sound streams, decode. fuzz/regressions/audio holds the fixed ones. fuzz/known/audio holds the open ones,
// whose faults lie inside stb_vorbis (a leak, and an out-of-range float to int conversion): a sanitizer
// build reports those, so there they are skipped until the decoder refuses such streams before handing
// them over (fuzz/known/README.md).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/AudioDecode.h"
#include "tests/ResultText.h"

#if defined(__SANITIZE_ADDRESS__)
#define THWACKERY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define THWACKERY_SANITIZED 1
#endif
#endif

namespace platform {
namespace {
using testsupport::Succeeded;
using testsupport::FailureOf;
namespace fs = std::filesystem;

// Feeds every file of fuzz/<folder>/audio to the decoder; returns how many there were.
int ExpectEachRefused(const std::string& folder) {
    const fs::path dir = fs::path(THWACKERY_TEST_DATA) / ".." / ".." / "fuzz" / folder / "audio";
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string error = FailureOf(DecodeAudioBytes(bytes, name));
        EXPECT_EQ(error.rfind(name + ": ", 0), 0u) << error;
        ++seen;
    }
    return seen;
}

TEST(FuzzFindingsTest, FixedAudioFindingsAreRefusedWithAReason) { EXPECT_GE(ExpectEachRefused("regressions"), 1); }

// Fixed findings that are sound streams after all: fuzz/regressions/audio-decodes holds inputs on which
// stb_vorbis did something undefined (the sanitizer build reports it) and that decode to a clip.
TEST(FuzzFindingsTest, FixedAudioFindingsThatAreSoundDecodeToFiniteSamples) {
    const fs::path dir = fs::path(THWACKERY_TEST_DATA) / ".." / ".." / "fuzz" / "regressions" / "audio-decodes";
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto clip = DecodeAudioBytes(bytes, "finding");
        ASSERT_TRUE(Succeeded(clip));
        EXPECT_GT(clip->frames(), 0u);
        for (float s : clip->samples) ASSERT_TRUE(std::isfinite(s));
        ++seen;
    }
    EXPECT_GE(seen, 1);
}

TEST(FuzzFindingsTest, KnownAudioFindingsAreRefusedWithAReason) {
#ifdef THWACKERY_SANITIZED
    GTEST_SKIP() << "open stb_vorbis findings under fuzz/known/audio report under the sanitizers";
#endif
    EXPECT_GE(ExpectEachRefused("known"), 2);
}

}  // namespace
}  // namespace platform
