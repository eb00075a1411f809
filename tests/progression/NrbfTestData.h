// NrbfTestData: the BinaryFormatter reference streams of tests/data/nrbf and damaged variants of them.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "progression/NrbfProgressShape.h"

namespace nrbf_test {

using Bytes = std::vector<uint8_t>;

// Supplies the tests with reference byte streams and with damaged copies of one of them. Vectors
// reads manifest.json and loads each stream it lists, next to the library name and entries
// expected of it. Three reads three.dat afresh on each call, and Patch swaps a span of that copy
// for other bytes, often made with Builder. DamagedStreams is a table of such patches, apart from
// two literal inputs, each with a piece of the expected reason. No state is kept between calls, so
// one patch never shows in the next, but the offsets hold only for three.dat as it stands.
inline std::filesystem::path DataDir() { return std::filesystem::path(THWACKERY_TEST_DATA) / "nrbf"; }

// Takes the file whole and unchanged: binary mode prevents newline translation, and
// istreambuf_iterator reads raw characters without skipping whitespace. A file that cannot be
// opened throws, so a wrong data path does not pass for an empty stream.
inline Bytes ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open test data " + file.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's former content, so a shorter stream leaves no tail of a longer one behind.
inline void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers the open as
    // well as the write.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// One stream written by BinaryFormatter, with what manifest.json says it holds.
struct Vector {
    // Relative to DataDir; the tests also use it as the trace label of a failing vector.
    std::string file;
    std::string library;  // simple name
    // nullopt means that the record holds no array at all, while an engaged but empty vector means
    // an array of length 0. The two are different streams and must not be merged.
    std::optional<std::vector<nrbf::ScoreEntry>> entries;
    Bytes bytes;
};

// Expects an object with a "files" list, whose items have "file", "library" and "entries". The
// at() calls throw on an absent key, so an incomplete manifest stops the test instead of yielding
// defaults.
inline std::vector<Vector> Vectors() {
    std::ifstream in(DataDir() / "manifest.json");
    if (!in) throw std::runtime_error("cannot open " + (DataDir() / "manifest.json").string());
    const auto manifest = nlohmann::json::parse(in);
    std::vector<Vector> out;
    for (const auto& f : manifest.at("files")) {
        Vector v;
        v.file = f.at("file").get<std::string>();
        v.library = f.at("library").get<std::string>();
        // JSON null leaves the optional empty. An empty list still reaches emplace and so becomes
        // an engaged vector without elements.
        if (!f.at("entries").is_null()) {
            v.entries.emplace();
            // Each entry is a pair in the order level, score: [5, 300] becomes level 5 with score
            // 300.
            for (const auto& e : f.at("entries")) v.entries->push_back({e.at(0).get<int32_t>(), e.at(1).get<int32_t>()});
        }
        v.bytes = ReadBytes(DataDir() / v.file);
        out.push_back(std::move(v));
    }
    return out;
}

inline Bytes Three() { return ReadBytes(DataDir() / "three.dat"); }

// Builds streams by hand, field by field, little-endian.
class Builder {
public:
    Builder& U8(uint8_t b) { bytes_.push_back(b); return *this; }
    // The cast to unsigned makes the shifts of a negative value plain bit moves. For example, -3
    // is 0xFFFFFFFD and comes out as FD FF FF FF.
    Builder& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Writes the byte count first, in groups of seven bits with the lowest group first, then the
    // characters without a terminator.
    Builder& Str(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        // The loop body runs at least once, so an empty string still gets its one length byte, 00.
        do {
            uint8_t g = n & 0x7F;
            n >>= 7;
            // The high bit says that another group follows. A length of 64 gives the single byte
            // 40, while 128 gives 80 and then 01.
            bytes_.push_back(n ? g | 0x80 : g);
        } while (n);
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    // Appends the bytes as they are, with no length in front, unlike Str.
    Builder& Raw(const Bytes& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); return *this; }
    // Returns a copy, so the builder can be extended and taken from again.
    Bytes Take() const { return bytes_; }

private:
    Bytes bytes_;
};

// three.dat with `count` bytes at `offset` replaced by `with`.
inline Bytes Patch(std::size_t offset, std::size_t count, const Bytes& with) {
    // The range from offset to offset + count must lie within the 284 bytes of three.dat, because
    // the erase below does not check it.
    Bytes b = Three();
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(offset), b.begin() + static_cast<std::ptrdiff_t>(offset + count));
    // The position is computed anew because erase invalidates iterators from the erased point on.
    // When the replacement has another size, all later bytes shift, so a second patch could not
    // use the original offsets.
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(offset), with.begin(), with.end());
    return b;
}
inline Bytes Le(int32_t v) { return Builder().I32(v).Take(); }

// three.dat with its BinaryLibrary name (at 0x16, 65 bytes with its length) replaced.
inline Bytes WithLibraryName(std::string_view displayName) {
    // 0x41 is one length byte plus the 64 characters of the name. Str writes its own prefix, so
    // the new name may have any length and the root record still follows it directly.
    return Patch(0x16, 0x41, Builder().Str(displayName).Take());
}

// A stream that is no progress record, and a piece of the reason the reader must give.
struct Damaged {
    // Labels the input in the trace of a failing test.
    std::string name;
    Bytes bytes;
    std::string reason;
};

// Offsets are those of three.annotated.txt.
inline std::vector<Damaged> DamagedStreams() {
    // The patches run roughly from front to back: header at 0x00, library record at 0x11, root
    // record at 0x57, its reference at 0x97, array at 0x9C, element references from 0xBA, element
    // objects from 0xC9 and the end byte at 0x11B. A patch of equal size changes one field and
    // keeps the rest aligned, while others drop or resize a record. Length 4 at 0xA6 makes the
    // reader look for a fourth reference at 0xC9, where the first object starts, hence "array
    // element 3". The length bytes FF FF FF FF 07 decode to 2147483647, and a last byte of 08 goes
    // beyond that.
    return {
        {"empty", {}, "stream start needs 1 bytes"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, "expected SerializationHeaderRecord, found no record kind (104)"},
        {"starts with ClassWithId", Patch(0x00, 1, {0x01}), "found ClassWithId"},
        {"RootId zero", Patch(0x01, 4, Le(0)), "RootId 0 is not a positive"},
        {"RootId negative", Patch(0x01, 4, Le(-3)), "RootId -3 is not a positive"},
        {"headers present", Patch(0x05, 4, Le(2)), "HeaderId is 2"},
        {"version 2.0", Patch(0x09, 4, Le(2)), "MajorVersion is 2"},
        {"version 1.1", Patch(0x0D, 4, Le(1)), "MinorVersion is 1"},
        {"MethodCall after the header", Patch(0x11, 1, {21}), "found MethodCall (21)"},
        {"no BinaryLibrary", Patch(0x11, 0x46, {}), "expected BinaryLibrary, found ClassWithMembersAndTypes"},
        {"LibraryId zero", Patch(0x12, 4, Le(0)), "LibraryId 0 is not positive"},
        {"string length past five groups", Patch(0x16, 1, {0xC0, 0x80, 0x80, 0x80, 0x80, 0x00}), "exceeds 2^31 - 1"},
        {"string length above 2^31 - 1", Patch(0x16, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x08}), "exceeds 2^31 - 1"},
        {"huge string length", Patch(0x16, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}), "string of 2147483647 bytes"},
        {"root as SystemClassWithMembersAndTypes", Patch(0x57, 1, {0x04}), "found SystemClassWithMembersAndTypes"},
        {"root as ClassWithMembers", Patch(0x57, 1, {0x03}), "found ClassWithMembers (3)"},
        {"root ObjectId is not RootId", Patch(0x58, 4, Le(3)), "root ObjectId (the header's RootId) is 3"},
        {"another root class", Patch(0x5C, 0x16, Builder().Str("System.Collections.Hashtable").Take()),
         "root class name is \"System.Collections.Hashtable\""},
        {"root class in a namespace", Patch(0x5C, 0x16, Builder().Str("Game.PlayerProgressionData").Take()),
         "root class name is"},
        {"root with two members", Patch(0x72, 4, Le(2)), "root MemberCount is 2"},
        {"root member renamed", Patch(0x76, 11, Builder().Str("levelscore").Take()), "root member name is"},
        {"root member of primitive type", Patch(0x81, 1, {0x00}), "root member type BinaryTypeEnum is 0"},
        {"root member of another class", Patch(0x82, 13, Builder().Str("Object[]").Take()),
         "root member type TypeName is \"Object[]\""},
        {"root member type in an unknown library", Patch(0x8F, 4, Le(7)), "root member type LibraryId is 7"},
        {"root in an unknown library", Patch(0x93, 4, Le(7)), "root LibraryId is 7"},
        {"root value is a string", Patch(0x97, 1, {0x06}), "found BinaryObjectString"},
        {"null root value, then an array", Patch(0x97, 5, {0x0A}), "expected MessageEnd, found BinaryArray"},
        {"array IdRef is the root", Patch(0x98, 4, Le(1)), "array IdRef 1 is already in use"},
        {"array IdRef zero", Patch(0x98, 4, Le(0)), "array IdRef 0 is not a positive"},
        {"array IdRef negative", Patch(0x98, 4, Le(-1)), "array IdRef -1 is not a positive"},
        {"array is ArraySingleObject", Patch(0x9C, 1, {0x10}), "found ArraySingleObject"},
        {"array ObjectId differs from the reference", Patch(0x9D, 4, Le(9)), "array ObjectId (the root's IdRef) is 9"},
        {"jagged array", Patch(0xA1, 1, {0x01}), "BinaryArrayTypeEnum is 1"},
        {"rank 2", Patch(0xA2, 4, Le(2)), "array Rank is 2"},
        {"negative length", Patch(0xA6, 4, Le(-1)), "array length -1 is negative"},
        {"huge length", Patch(0xA6, 4, Le(0x7FFFFFFF)), "array length 2147483647 does not fit"},
        {"length beyond the elements", Patch(0xA6, 4, Le(4)), "array element 3: expected MemberReference"},
        {"length short of the references", Patch(0xA6, 4, Le(2)),
         "array element object: expected ClassWithMembersAndTypes or ClassWithId, found MemberReference"},
        {"no elements but objects follow", Patch(0xA6, 4, Le(0)), "expected MessageEnd, found MemberReference"},
        {"elements of a primitive type", Patch(0xAA, 1, {0x00}), "array element type BinaryTypeEnum is 0"},
        {"elements of another class", Patch(0xAB, 11, Builder().Str("LevelScorf").Take()), "TypeName is \"LevelScorf\""},
        {"null element", Patch(0xBA, 5, {0x0A}), "array element 0: expected MemberReference, found ObjectNull"},
        {"null elements in a run", Patch(0xBA, 5, {0x0D, 0x01}), "found ObjectNullMultiple256"},
        {"element refers to the root", Patch(0xC0, 4, Le(1)), "array element 1 IdRef 1 is already in use"},
        {"element refers to the array", Patch(0xC0, 4, Le(3)), "array element 1 IdRef 3 is already in use"},
        {"two elements share an object", Patch(0xC0, 4, Le(4)), "IdRef 4 is already referred to"},
        {"object nobody refers to", Patch(0xCA, 4, Le(9)), "object 9 is not referred to"},
        {"element object is a string", Patch(0xC9, 1, {0x06}), "found BinaryObjectString"},
        {"element class renamed", Patch(0xCE, 11, Builder().Str("LevelScorf").Take()), "LevelScore class name is"},
        {"element with three members", Patch(0xD9, 4, Le(3)), "LevelScore MemberCount is 3"},
        {"element members swapped", Patch(0xDD, 12, Builder().Str("score").Str("level").Take()),
         "LevelScore member 0 name is \"score\""},
        {"element member as string", Patch(0xE9, 1, {0x01}), "member 0 BinaryTypeEnum is 1"},
        {"element member as Int64", Patch(0xEC, 1, {0x09}), "member 1 PrimitiveTypeEnum is 9"},
        {"element in an unknown library", Patch(0xED, 4, Le(7)), "LevelScore LibraryId is 7"},
        {"object defined twice", Patch(0x10B, 4, Le(5)), "object 5 appears twice"},
        {"metadata of the root", Patch(0xFE, 4, Le(1)), "MetadataId 1 is no earlier LevelScore"},
        {"metadata of an object without class info", Patch(0x10F, 4, Le(5)), "MetadataId 5 is no earlier"},
        {"metadata of a later object", Patch(0xFE, 4, Le(6)), "MetadataId 6 is no earlier"},
        {"no MessageEnd", Patch(0x11B, 1, {0x0A}), "MessageEnd: expected MessageEnd, found ObjectNull"},
    };
}

}  // namespace nrbf_test
