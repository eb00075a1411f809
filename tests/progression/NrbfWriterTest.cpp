// Tests of the progress stream writer against streams written by BinaryFormatter itself.
#include "progression/NrbfWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "progression/NrbfReader.h"
#include "tests/progression/NrbfTestData.h"

namespace {
using nrbf::ProgressGraph;
using nrbf::ScoreEntry;
using nrbf_test::Bytes;

// The writer gets the simple library name and has to expand it to the display name itself, since
// that longer form is what the vectors hold.
TEST(NrbfWriter, ReproducesEveryBinaryFormatterVectorByteForByte) {
    const auto vectors = nrbf_test::Vectors();
    ASSERT_EQ(vectors.size(), 6u);
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.file);
        const Bytes written = nrbf::WriteProgress(ProgressGraph{v.entries}, v.library);
        // Equal sizes are asserted first, so the loop can index both buffers. It stops at the
        // first difference, because one shifted byte would make the rest differ as well.
        ASSERT_EQ(written.size(), v.bytes.size());
        for (std::size_t i = 0; i < written.size(); ++i)
            ASSERT_EQ(written[i], v.bytes[i]) << "first difference at offset " << i;
    }
}

TEST(NrbfWriter, LibraryDisplayNameHasNeutralVersionCultureAndToken) {
    EXPECT_EQ(nrbf::LibraryDisplayName("Thwackery"), "Thwackery, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
}

// The library name's length prefix grows a 7-bit group at 128 bytes; the rest of the stream follows it.
TEST(NrbfWriter, LengthPrefixOfLongLibraryNames) {
    // The display name of an empty simple name is the fixed suffix alone, 55 characters long.
    // Subtracting it from a wanted display length gives the length of the simple name to pass in.
    const std::size_t suffix = nrbf::LibraryDisplayName("").size();
    struct Case {
        std::size_t displayLength;
        Bytes prefix;
    };
    // The first and last cases use the shortest and longest simple names allowed, 1 and 255
    // characters. A length of 127 still fits one byte; 128 has low bits of zero plus the continue
    // bit, 0x80, then 0x01. The last is 55 + 255 = 310, giving 0xB6, 0x02.
    const Case cases[] = {{suffix + 1, {static_cast<uint8_t>(suffix + 1)}},
                          {127, {0x7F}},
                          {128, {0x80, 0x01}},
                          {suffix + 255, {static_cast<uint8_t>(((suffix + 255) & 0x7F) | 0x80),
                                          static_cast<uint8_t>((suffix + 255) >> 7)}}};
    const ProgressGraph graph{std::vector<ScoreEntry>{{7, 70}, {8, 80}}};
    for (const auto& c : cases) {
        const std::string simple(c.displayLength - suffix, 'n');
        SCOPED_TRACE(c.displayLength);
        const Bytes out = nrbf::WriteProgress(graph, simple);
        // The library name's length prefix starts at 0x16, after 17 bytes of header and 5 bytes of
        // record type and library id. This check keeps the indexing below inside the buffer.
        ASSERT_GT(out.size(), 0x16 + c.prefix.size() + c.displayLength);
        EXPECT_EQ(Bytes(out.begin() + 0x16, out.begin() + 0x16 + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix);
        EXPECT_EQ(out[0x16 + c.prefix.size() + c.displayLength], 0x05) << "the root record follows the name";
        const auto back = nrbf::ReadProgress(out);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back->libraryName, nrbf::LibraryDisplayName(simple));
        EXPECT_EQ(back->graph, graph);
    }
}

// The validity check and the writer must agree: a name that one refuses makes the other throw,
// even for an empty graph. The lists meet at the length limit, with 255 characters accepted and
// 256 refused.
TEST(NrbfWriter, RefusesLibraryNamesThatADisplayNameCannotHoldUnescaped) {
    for (const std::string& bad : std::vector<std::string>{"", " Lead", "Trail ", "A,B", "A=B", "Quo\"te", "Apo's", "Back\\slash", "Tab\there",
                            "Caf\xC3\xA9", std::string(256, 'x')}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(nrbf::IsValidLibrarySimpleName(bad));
        EXPECT_THROW(nrbf::WriteProgress(ProgressGraph{}, bad), std::invalid_argument);
    }
    for (const std::string& good : std::vector<std::string>{"Thwackery", "Assembly-CSharp", "My Game 2", "a", std::string(255, 'x')}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(nrbf::IsValidLibrarySimpleName(good));
    }
}

TEST(NrbfWriter, WhatItWritesReadsBackWhole) {
    std::vector<ScoreEntry> many;
    // Levels run down from 300 to 1 and scores up from -1000 to 1093, so a sorted result or a lost
    // sign would show.
    for (int32_t i = 0; i < 300; ++i) many.push_back({300 - i, i * 7 - 1000});
    // The first graph has no array and the second has an empty one. They are different values and
    // must still differ after the round trip.
    const ProgressGraph graphs[] = {ProgressGraph{}, ProgressGraph{std::vector<ScoreEntry>{}},
                                    ProgressGraph{std::vector<ScoreEntry>{{1, 1}}}, ProgressGraph{many}};
    for (const auto& g : graphs) {
        const Bytes out = nrbf::WriteProgress(g, "Thwackery");
        const auto back = nrbf::ReadProgress(out);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back->graph, g);
        EXPECT_EQ(back->end, out.size());
    }
}

}  // namespace
