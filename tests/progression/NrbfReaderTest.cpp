// Tests of the progress stream reader: BinaryFormatter's streams, their variants and damaged inputs.
#include "progression/NrbfReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "progression/NrbfWriter.h"
#include "tests/progression/NrbfTestData.h"

namespace {
using nrbf::ScoreEntry;
using nrbf_test::Builder;
using nrbf_test::Bytes;
using ::testing::HasSubstr;

// Each vector pairs the bytes of a stream with the entries and the simple library name that went
// into it, so reader results are compared with known input rather than with the writer's output.
TEST(NrbfReader, ReadsEveryBinaryFormatterVector) {
    const auto vectors = nrbf_test::Vectors();
    // The count is pinned because the loop below would pass without checking a thing if the list
    // came back empty.
    ASSERT_EQ(vectors.size(), 6u);
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.file);
        const auto r = nrbf::ReadProgress(v.bytes);
        ASSERT_TRUE(r.ok()) << r.error();
        EXPECT_EQ(r->graph.entries, v.entries);
        EXPECT_EQ(r->libraryName, nrbf::LibraryDisplayName(v.library));
        // `end` is the offset just past the last byte read. A vector has nothing after its message
        // end, so the two must be equal.
        EXPECT_EQ(r->end, v.bytes.size());
    }
}

TEST(NrbfReader, IgnoresEverythingAfterMessageEnd) {
    const Bytes one = nrbf_test::ReadBytes(nrbf_test::DataDir() / "one.dat");
    // The tails include a complete second stream, so a reader that carried on after the first
    // message end would find well-formed records there.
    const Bytes tails[] = {{0x00}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, one, Bytes(5000, 0x07)};
    for (const auto& v : nrbf_test::Vectors()) {
        for (const auto& tail : tails) {
            SCOPED_TRACE(v.file + " + " + std::to_string(tail.size()) + " bytes");
            Bytes longer = v.bytes;
            longer.insert(longer.end(), tail.begin(), tail.end());
            const auto r = nrbf::ReadProgress(longer);
            ASSERT_TRUE(r.ok()) << r.error();
            EXPECT_EQ(r->graph.entries, v.entries);
            // The expected end is the length of the vector, not of `longer`: the tail is neither
            // read nor counted.
            EXPECT_EQ(r->end, v.bytes.size());
        }
    }
}

// The reader takes names that the writer refuses, such as an empty one, one with an escaped comma
// or one outside ASCII. The name of 20000 characters needs a length prefix of three bytes, since
// two 7-bit groups reach only 16383.
TEST(NrbfReader, ReadsAnyLibraryName) {
    const std::string names[] = {
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
        "Thwackery, Version=1.2.3.4, Culture=en-GB, PublicKeyToken=b77a5c561934e089",
        "Odd\\,Name, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
        "Caf\xC3\xA9",
        "",
        std::string(20000, 'L'),
    };
    const std::vector<ScoreEntry> three{{3, 250}, {1, 90}, {2, 0}};
    for (const auto& name : names) {
        SCOPED_TRACE(name.substr(0, 40));
        const auto r = nrbf::ReadProgress(nrbf_test::WithLibraryName(name));
        ASSERT_TRUE(r.ok()) << r.error();
        EXPECT_EQ(r->libraryName, name);
        EXPECT_EQ(r->graph.entries, three);
    }
}

// Ids other than BinaryFormatter's, objects in another order than their references, and each
// element carrying its own class metadata are still the same graph.
TEST(NrbfReader, AcceptsOtherIdsAndObjectOrders) {
    // Writes an entry's id, class name, field names and types, but not its values. The caller must
    // append level and score, in that order, straight afterwards.
    auto entryClass = [](Builder& b, int32_t id, int32_t lib) {
        b.U8(5).I32(id).Str("LevelScore").I32(2).Str("level").Str("score").U8(0).U8(0).U8(8).U8(8).I32(lib);
    };
    Builder b;
    b.U8(0).I32(70).I32(-1).I32(1).I32(0);
    b.U8(12).I32(1).Str("Other, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    b.U8(5).I32(70).Str("PlayerProgressionData").I32(1).Str("levelScore").U8(4).Str("LevelScore[]").I32(1).I32(1);
    b.U8(9).I32(20);
    b.U8(7).I32(20).U8(0).I32(1).I32(3).U8(4).Str("LevelScore").I32(1);
    // These references set the order of the result: 900, 5, 12. The objects themselves follow as
    // 5, 12, 900, so entries taken in stream order would come out as levels 2, 3, 1.
    b.U8(9).I32(900).U8(9).I32(5).U8(9).I32(12);
    entryClass(b, 5, 1);
    b.I32(2).I32(22);
    // Object 12 repeats no field names and points to object 5 for its class, so it has to come
    // after 5.
    b.U8(1).I32(12).I32(5).I32(3).I32(33);
    entryClass(b, 900, 1);
    b.I32(1).I32(11);
    b.U8(11);
    const auto r = nrbf::ReadProgress(b.Take());
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->graph.entries, (std::vector<ScoreEntry>{{1, 11}, {2, 22}, {3, 33}}));
}

TEST(NrbfReader, RejectsEveryTruncation) {
    for (const auto& v : nrbf_test::Vectors()) {
        // Runs from the empty stream up to one byte short. The full length is left out because it
        // reads successfully.
        for (std::size_t n = 0; n < v.bytes.size(); ++n) {
            const auto r = nrbf::ReadProgress(std::span<const uint8_t>(v.bytes.data(), n));
            ASSERT_FALSE(r.ok()) << v.file << " cut to " << n << " bytes";
            // Either a read runs off the end, or the array length is found not to fit before it does.
            ASSERT_THAT(r.error(), ::testing::AnyOf(HasSubstr("the stream ends"), HasSubstr("does not fit in the")))
                << v.file << " cut to " << n << " bytes";
        }
    }
}

TEST(NrbfReader, RejectsDamagedStreamsAndSaysWhy) {
    // Each damaged stream carries the text its error must contain, so a rejection on other grounds
    // fails too. The offset prefix is required of them all.
    for (const auto& d : nrbf_test::DamagedStreams()) {
        SCOPED_TRACE(d.name);
        const auto r = nrbf::ReadProgress(d.bytes);
        ASSERT_FALSE(r.ok());
        EXPECT_THAT(r.error(), HasSubstr(d.reason));
        EXPECT_THAT(r.error(), ::testing::StartsWith("offset 0x"));
    }
}

}  // namespace
