// NrbfRecords: the MS-NRBF record kinds and enumerations the progress stream uses.
#pragma once
#include <cstdint>

namespace nrbf {

// RecordTypeEnumeration: the first byte of every record. Only the kinds a progress stream holds.
enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    ClassWithMembersAndTypes = 5,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
};

// BinaryTypeEnumeration: how a member's or an array element's type is described.
enum class BinaryType : uint8_t {
    Primitive = 0,
    Class = 4,
};

// PrimitiveTypeEnumeration values used here.
enum class PrimitiveType : uint8_t {
    Int32 = 8,
};

// BinaryArrayTypeEnumeration values used here.
enum class BinaryArrayType : uint8_t {
    Single = 0,
};

// SerializationHeaderRecord values written by BinaryFormatter for a graph without headers.
inline constexpr int32_t kNoHeaders = -1;
inline constexpr int32_t kMajorVersion = 1;
inline constexpr int32_t kMinorVersion = 0;

// A LengthPrefixedString's length is at most 2^31 - 1, in 1 to 5 groups of 7 bits.
inline constexpr int kMaxLengthGroups = 5;

}  // namespace nrbf
