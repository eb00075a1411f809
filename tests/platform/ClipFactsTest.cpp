// The build's facts of its checked clips: trusted for a file byte for byte the one checked, and for nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/AudioDecode.h"
#include "platform/audio/ClipFacts.h"
#include "platform/content/Content.h"
#include "platform/content/ContentError.h"
#include "tests/ResultText.h"
#include "tests/TempFolder.h"

namespace {
using testsupport::FailureOf;
using testsupport::Succeeded;

using namespace platform;
namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(ClipHash, IsFnv1a64) {
    // The published FNV-1a 64 check values.
    EXPECT_EQ(ClipHash({}), 0xcbf29ce484222325u);
    EXPECT_EQ(ClipHash(Bytes("a")), 0xaf63dc4c8601ec8cu);
    EXPECT_EQ(ClipHash(Bytes("foobar")), 0x85944171f73967e8u);
}

TEST(ClipFactsText, ReadsBackWhatItWrites) {
    const ClipFactsTable table = {{"punch/punch01.ogg", {3141, 0x0123456789abcdefu, 44100, 1, 20000}},
                                  {"tone.ogg", {1, 0xfedcba9876543210u, 8000, 2, 1}}};
    EXPECT_EQ(ParseClipFacts(FormatClipFacts(table)), table);
}

// Any text not exactly a manifest is no manifest at all: not one of its entries is trusted.
TEST(ClipFactsText, RefusesWhatIsOutOfForm) {
    const std::string head = "thwackery clip facts 1\n";
    const std::string good = "a.ogg 100 0123456789abcdef 44100 1 500\n";
    ASSERT_EQ(ParseClipFacts(head + good).size(), 1u);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"no header", good},
        {"another version", "thwackery clip facts 2\n" + good},
        {"no last newline", head + good.substr(0, good.size() - 1)},
        {"an empty line", head + "\n" + good},
        {"a field missing", head + "a.ogg 100 0123456789abcdef 44100 1\n"},
        {"a field more", head + "a.ogg 100 0123456789abcdef 44100 1 500 7\n"},
        {"two spaces", head + "a.ogg  100 0123456789abcdef 44100 1 500\n"},
        {"a carriage return", head + "a.ogg 100 0123456789abcdef 44100 1 500\r\n"},
        {"a path out of the folder", head + "../a.ogg 100 0123456789abcdef 44100 1 500\n"},
        {"an absolute path", head + "/a.ogg 100 0123456789abcdef 44100 1 500\n"},
        {"a short hash", head + "a.ogg 100 0123456789abcde 44100 1 500\n"},
        {"an upper-case hash", head + "a.ogg 100 0123456789ABCDEF 44100 1 500\n"},
        {"a signed size", head + "a.ogg +100 0123456789abcdef 44100 1 500\n"},
        {"a leading zero", head + "a.ogg 0100 0123456789abcdef 44100 1 500\n"},
        {"an empty file", head + "a.ogg 0 0123456789abcdef 44100 1 500\n"},
        {"a file over the limit", head + "a.ogg " + std::to_string(kMaxAudioFileBytes + 1) + " 0123456789abcdef 44100 1 500\n"},
        {"a size past 64 bits", head + "a.ogg 99999999999999999999 0123456789abcdef 44100 1 500\n"},
        {"a rate too low", head + "a.ogg 100 0123456789abcdef 999 1 500\n"},
        {"a rate too high", head + "a.ogg 100 0123456789abcdef 384001 1 500\n"},
        {"three channels", head + "a.ogg 100 0123456789abcdef 44100 3 500\n"},
        {"no frames", head + "a.ogg 100 0123456789abcdef 44100 1 0\n"},
        {"too many frames", head + "a.ogg 100 0123456789abcdef 44100 1 " + std::to_string(kMaxAudioFrames + 1) + "\n"},
        {"a path twice", head + good + good},
        {"paths out of order", head + "b.ogg 100 0123456789abcdef 44100 1 500\n" + good},
    };
    for (const auto& [what, text] : cases) EXPECT_TRUE(ParseClipFacts(text).empty()) << what;
}

TEST(ClipFactsText, IsBoundedInSizeAndEntries) {
    const auto manifest = [](std::size_t entries, std::size_t nameLength) {
        ClipFactsTable table;
        for (std::size_t k = 0; k < entries; ++k)
            table[std::string(nameLength, 'a') + std::to_string(k) + ".ogg"] = {100, 1, 44100, 1, 500};
        return FormatClipFacts(table);
    };
    EXPECT_EQ(ParseClipFacts(manifest(kMaxClipFactsEntries, 1)).size(), kMaxClipFactsEntries);
    EXPECT_TRUE(ParseClipFacts(manifest(kMaxClipFactsEntries + 1, 1)).empty());
    const std::string large = manifest(700, 100);
    ASSERT_GT(large.size(), kMaxClipFactsBytes);
    EXPECT_TRUE(ParseClipFacts(large).empty());
}

// A content folder of the case's own with a shipped short clip, and the facts its bytes would be listed with
// but for a sample rate the file does not have: a clip loaded at that rate took its facts from the manifest.
class ClipFactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "audio");
        fs::copy_file(fs::path(THWACKERY_CONTENT_DIR) / "audio/hehehe.ogg", clip());
        std::ifstream in(clip(), std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
        const auto real = ReadOggFacts(bytes_, "tone.ogg");
        ASSERT_TRUE(Succeeded(real));
        realRate_ = real->sampleRate;
        listed_ = *real;
        listed_.hash = ClipHash(bytes_);
        listed_.sampleRate = realRate_ == 22050 ? 11025 : 22050;
    }
    fs::path clip() const { return dir_ / "audio/tone.ogg"; }
    void WriteManifest(const std::string& text) const {
        std::ofstream(dir_ / "audio" / kClipFactsFile, std::ios::binary) << text;
    }
    // The rate the clip is loaded at, put off, through the content.
    int LoadedRate() const {
        Content content(dir_);
        content.SetDeferClipDecoding(true);
        const AudioClip loaded = content.Clip("tone");
        EXPECT_EQ(loaded->frames(), 0u) << "put off, not decoded";
        EXPECT_EQ(content.deferredClips(), 1u);
        return loaded->sampleRate;
    }
    testsupport::TempFolder folder_{"thwackery-clip-facts"};
    const fs::path dir_ = folder_.path();
    std::vector<uint8_t> bytes_;
    int realRate_ = 0;
    ClipFacts listed_;
};

TEST_F(ClipFactsTest, AMatchingClipTakesItsFactsWithoutTheDecoder) {
    WriteManifest(FormatClipFacts({{"tone.ogg", listed_}}));
    EXPECT_EQ(LoadedRate(), listed_.sampleRate);
}

// Listed as long enough to stream, it streams at the listed length.
TEST_F(ClipFactsTest, AMatchingLongClipStreamsAtItsListedLength) {
    ClipFacts streamed = listed_;
    streamed.statedFrames = static_cast<std::size_t>(kStreamedSeconds * streamed.sampleRate) + 7;
    WriteManifest(FormatClipFacts({{"tone.ogg", streamed}}));
    Content content(dir_);
    content.SetDeferClipDecoding(true);
    const AudioClip loaded = content.Clip("tone");
    EXPECT_TRUE(loaded->streamed());
    EXPECT_EQ(loaded->frames(), streamed.statedFrames);
    EXPECT_EQ(loaded->sampleRate, streamed.sampleRate);
    EXPECT_EQ(content.deferredClips(), 0u);
}

TEST_F(ClipFactsTest, AnEntryThatDoesNotMatchIsNoEntry) {
    ClipFacts longer = listed_, otherHash = listed_;
    ++longer.bytes;
    otherHash.hash ^= 1;
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no manifest", ""},
        {"another size", FormatClipFacts({{"tone.ogg", longer}})},
        {"another hash", FormatClipFacts({{"tone.ogg", otherHash}})},
        {"another file's entry", FormatClipFacts({{"tone2.ogg", listed_}})},
        {"a malformed manifest", FormatClipFacts({{"tone.ogg", listed_}}) + "a line out of form\n"},
    };
    for (const auto& [what, text] : cases) {
        fs::remove(dir_ / "audio" / kClipFactsFile);
        if (!text.empty()) WriteManifest(text);
        EXPECT_EQ(LoadedRate(), realRate_) << what;
    }
}

// A file changed since the build gets the full check: a flipped byte in its headers is refused as without facts.
TEST_F(ClipFactsTest, AClipWithAFlippedByteIsRefusedAsWithoutFacts) {
    std::vector<uint8_t> flipped = bytes_;
    flipped[30] ^= 0x20;  // in the identification header's "vorbis"
    std::ofstream(clip(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(flipped.data()), static_cast<std::streamsize>(flipped.size()));
    std::vector<uint8_t> deferred;
    const std::string without = FailureOf(LoadAudioFile(clip(), &deferred));
    ASSERT_FALSE(without.empty());
    EXPECT_EQ(FailureOf(LoadAudioFile(clip(), &deferred, &listed_)), without);
    // Nor does an entry listing the damaged bytes themselves, as a file made to match its entry would have,
    // let a streamed clip's headers past unchecked (a short one's are checked when it is decoded).
    ClipFacts matched = listed_;
    matched.hash = ClipHash(flipped);
    matched.statedFrames = static_cast<std::size_t>(kStreamedSeconds * matched.sampleRate) + 7;
    EXPECT_EQ(FailureOf(LoadAudioFile(clip(), &deferred, &matched)), without);

    WriteManifest(FormatClipFacts({{"tone.ogg", listed_}}));
    Content content(dir_);
    content.SetDeferClipDecoding(true);
    try {
        content.Clip("tone");
        ADD_FAILURE() << "a damaged clip was accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "audio/tone.ogg");
        EXPECT_NE(std::string(e.what()).find(without), std::string::npos) << e.what();
    }
}

}  // namespace
