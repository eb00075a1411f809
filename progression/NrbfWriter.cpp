/*
 * Encodes a ProgressGraph as one complete stream in memory. WriteProgress first checks the library
 * name and the entry count, then appends the records through a ByteSink in the order the reader
 * expects: header, library, root and, if there is an array, its references followed by the
 * objects. Fixed ids tie the records together, so an id has to be the same wherever it recurs.
 */
#include "progression/NrbfWriter.h"

#include <limits>
#include <utility>
#include <stdexcept>

#include "progression/NrbfRecords.h"

namespace nrbf {
namespace {

class ByteSink {
public:
    void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }
    void Byte(uint8_t b) { bytes_.push_back(b); }
    void Int32(int32_t v) {
        // Low byte first, whatever the machine's own order: 258 becomes 02 01 00 00, and -1
        // becomes FF FF FF FF.
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    // LengthPrefixedString: the byte length in 7-bit groups, low group first, then the bytes.
    void String(std::string_view text) {
        // The top bit of a group says that another follows. A length of 310 gives B6 02: 310 &
        // 0x7F is 54 (0x36), with 0x80 added, and 310 >> 7 is 2. The do loop makes an empty text
        // still write its one length byte, 0.
        auto length = static_cast<uint32_t>(text.size());
        do {
            uint8_t group = length & 0x7F;
            length >>= 7;
            Byte(length ? group | 0x80 : group);
        } while (length);
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    // Leaves out the BinaryType byte that has to come before these fields; the caller writes it.
    void ClassTypeInfo(std::string_view typeName, int32_t libraryId) {
        String(typeName);
        Int32(libraryId);
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kArrayId = 3;
constexpr int32_t kFirstEntryId = 4;

}  // namespace

std::string LibraryDisplayName(std::string_view simpleName) {
    return std::string(simpleName) + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

bool IsValidLibrarySimpleName(std::string_view simpleName) {
    if (simpleName.empty() || simpleName.size() > 255) return false;
    if (simpleName.front() == ' ' || simpleName.back() == ' ') return false;
    for (char c : simpleName) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned, they fail the second.
        if (c < 0x20 || c > 0x7E) return false;
        if (c == ',' || c == '=' || c == '"' || c == '\'' || c == '\\') return false;
    }
    return true;
}

std::vector<uint8_t> WriteProgress(const ProgressGraph& graph, std::string_view librarySimpleName) {
    if (!IsValidLibrarySimpleName(librarySimpleName))
        throw std::invalid_argument("library simple name " + std::string(librarySimpleName) + " cannot be written");
    // Entry i gets id 4 + i. At the largest size let through, 2147483643, the last id is
    // 2147483646 and still fits; the cast of the size to int32_t further down relies on this check
    // too.
    if (graph.entries && graph.entries->size() > std::size_t{std::numeric_limits<int32_t>::max() - kFirstEntryId})
        throw std::length_error("too many progress entries for 32-bit object ids");

    ByteSink out;
    out.Record(RecordType::SerializedStreamHeader);
    out.Int32(kRootId);
    out.Int32(kNoHeaders);
    out.Int32(kMajorVersion);
    out.Int32(kMinorVersion);

    out.Record(RecordType::BinaryLibrary);
    out.Int32(kLibraryId);
    out.String(LibraryDisplayName(librarySimpleName));

    // The root: one member of class type LevelScore[].
    out.Record(RecordType::ClassWithMembersAndTypes);
    out.Int32(kRootId);
    out.String(kRootClass);
    out.Int32(1);
    out.String(kRootMember);
    out.Byte(static_cast<uint8_t>(BinaryType::Class));
    out.ClassTypeInfo(kArrayClass, kLibraryId);
    out.Int32(kLibraryId);

    // A missing array ends the stream without an array record. An empty vector goes on and writes
    // an array of length 0, so the two stay distinct when read back.
    if (!graph.entries) {
        out.Record(RecordType::ObjectNull);
        out.Record(RecordType::MessageEnd);
        return out.Take();
    }
    const auto& entries = *graph.entries;
    const auto count = static_cast<int32_t>(entries.size());
    out.Record(RecordType::MemberReference);
    out.Int32(kArrayId);

    // The array refers to each element; the elements follow it in array order.
    out.Record(RecordType::BinaryArray);
    out.Int32(kArrayId);
    out.Byte(static_cast<uint8_t>(BinaryArrayType::Single));
    out.Int32(1);
    out.Int32(count);
    out.Byte(static_cast<uint8_t>(BinaryType::Class));
    out.ClassTypeInfo(kEntryClass, kLibraryId);
    for (int32_t i = 0; i < count; ++i) {
        out.Record(RecordType::MemberReference);
        out.Int32(kFirstEntryId + i);
    }

    // The first element carries the class metadata; the others point back at it.
    for (int32_t i = 0; i < count; ++i) {
        const ScoreEntry& e = entries[static_cast<std::size_t>(i)];
        if (i == 0) {
            out.Record(RecordType::ClassWithMembersAndTypes);
            out.Int32(kFirstEntryId);
            out.String(kEntryClass);
            out.Int32(2);
            out.String(kLevelMember);
            out.String(kScoreMember);
            out.Byte(static_cast<uint8_t>(BinaryType::Primitive));
            out.Byte(static_cast<uint8_t>(BinaryType::Primitive));
            out.Byte(static_cast<uint8_t>(PrimitiveType::Int32));
            out.Byte(static_cast<uint8_t>(PrimitiveType::Int32));
            out.Int32(kLibraryId);
        } else {
            out.Record(RecordType::ClassWithId);
            out.Int32(kFirstEntryId + i);
            // This MetadataId names the first entry, whose class layout then applies here, so the
            // names and types are written once however many entries there are.
            out.Int32(kFirstEntryId);
        }
        out.Int32(e.level);
        out.Int32(e.score);
    }
    out.Record(RecordType::MessageEnd);
    return out.Take();
}

}  // namespace nrbf
