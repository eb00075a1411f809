// Clips whose files come in a later part of the content: loaded from the build's facts while their files are
// empty stand-ins, read, checked and decoded once the files are in, and silent if played before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioDecode.h"
#include "platform/audio/ClipFacts.h"
#include "platform/content/Content.h"
#include "platform/content/ContentError.h"
#include "tests/ResultText.h"
#include "tests/TempFolder.h"

namespace {
using testsupport::Succeeded;

using namespace platform;
namespace fs = std::filesystem;

// A content folder of the case's own: the facts of a shipped short clip, and its file as an empty stand-in.
class LateClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "audio");
        std::ifstream in(fs::path(THWACKERY_CONTENT_DIR) / "audio/hehehe.ogg", std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
        auto facts = ReadOggFacts(bytes_, "tone.ogg");
        ASSERT_TRUE(Succeeded(facts));
        facts->hash = ClipHash(bytes_);
        std::ofstream(dir_ / "audio" / kClipFactsFile, std::ios::binary) << FormatClipFacts({{"tone.ogg", *facts}});
        facts_ = *facts;
        Arrive({});
    }
    void Arrive(const std::vector<uint8_t>& bytes) const {
        std::ofstream(dir_ / "audio/tone.ogg", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    testsupport::TempFolder folder_{"thwackery-late-clips"};
    const fs::path dir_ = folder_.path();
    std::vector<uint8_t> bytes_;
    ClipFacts facts_;
};

TEST_F(LateClipsTest, ALateClipLoadsFromItsFactsAndDecodesOnceItsFileIsIn) {
    const auto eager = DecodeAudioBytes(bytes_, "tone.ogg");
    ASSERT_TRUE(Succeeded(eager));

    Content content(dir_);
    content.SetDeferClipDecoding(true);
    content.SetLateClips(true);
    const AudioClip clip = content.Clip("tone");
    EXPECT_EQ(clip->sampleRate, facts_.sampleRate);
    EXPECT_EQ(clip->channels, facts_.channels);
    EXPECT_EQ(clip->frames(), 0u);
    EXPECT_EQ(content.deferredClips(), 1u);

    content.DecodeDeferred(clip);  // a play before the file is in
    EXPECT_EQ(clip->frames(), 0u);
    EXPECT_EQ(content.deferredClips(), 1u) << "still waiting for its file";
    content.DecodeAllDeferred();  // a scene load before the file is in: returns, the clip still waiting
    EXPECT_EQ(content.deferredClips(), 1u) << "still waiting for its file";

    Arrive(bytes_);
    content.DecodeAllDeferred();
    EXPECT_EQ(content.deferredClips(), 0u);
    EXPECT_EQ(clip->name, "tone");
    EXPECT_EQ(clip->samples, eager->samples);
}

// An empty file is a late clip only where the content says files come later, and only with an entry; one that
// arrives other than the build made it gets the full check, which the content check turns into its error.
TEST_F(LateClipsTest, OnlyAListedStandInIsLateAndWhatArrivesIsChecked) {
    {
        Content content(dir_);
        content.SetDeferClipDecoding(true);
        EXPECT_THROW(content.Clip("tone"), ContentError) << "an empty clip without late clips";
    }
    {
        fs::remove(dir_ / "audio" / kClipFactsFile);
        Content content(dir_);
        content.SetDeferClipDecoding(true);
        content.SetLateClips(true);
        EXPECT_THROW(content.Clip("tone"), ContentError) << "an empty clip with no entry";
    }
    std::ofstream(dir_ / "audio" / kClipFactsFile, std::ios::binary) << FormatClipFacts({{"tone.ogg", facts_}});
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> arrivals = {
        {"cut short", {bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(bytes_.size() / 3)}},
        {"a header byte flipped", [&] {
             auto b = bytes_;
             b[30] ^= 0x20;  // in the identification header's "vorbis"
             return b;
         }()},
    };
    for (const auto& [what, bytes] : arrivals) {
        Arrive({});
        Content content(dir_);
        content.SetDeferClipDecoding(true);
        content.SetLateClips(true);
        const AudioClip clip = content.Clip("tone");
        Arrive(bytes);
        try {
            content.CheckClips();
            ADD_FAILURE() << what << ": accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "audio/tone.ogg") << what;
        }
        EXPECT_EQ(clip->frames(), 0u) << what;
    }
}

}  // namespace
