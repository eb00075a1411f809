/*
 * Decodes a progress stream in one forward pass, checking fields against the single shape it
 * accepts and failing at the first mismatch. The pass follows the stream: header, library, root
 * object, then the array unless the root's member is null, then the end marker. Ids read early are
 * kept in the reader and later records are checked against them, so the steps cannot be reordered.
 * Errors leave the pass as a FormatError, which ReadProgress turns into a failed Result.
 */
#include "progression/NrbfReader.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "progression/NrbfCursor.h"
#include "progression/NrbfRecords.h"

namespace nrbf {
namespace {

// The fewest bytes one array element takes: its MemberReference (1 + 4) and a ClassWithId with
// its two values (1 + 4 + 4 + 8). Bounds the element count before anything is allocated.
constexpr std::size_t kMinBytesPerEntry = 5 + 17;

// Also names kinds that the reader rejects, so that an error can say what was found. Values 18 to
// 20 have no name here and fall to the default, as does anything above 22.
const char* RecordName(uint8_t type) {
    switch (type) {
        case 0: return "SerializationHeaderRecord";
        case 1: return "ClassWithId";
        case 2: return "SystemClassWithMembers";
        case 3: return "ClassWithMembers";
        case 4: return "SystemClassWithMembersAndTypes";
        case 5: return "ClassWithMembersAndTypes";
        case 6: return "BinaryObjectString";
        case 7: return "BinaryArray";
        case 8: return "MemberPrimitiveTyped";
        case 9: return "MemberReference";
        case 10: return "ObjectNull";
        case 11: return "MessageEnd";
        case 12: return "BinaryLibrary";
        case 13: return "ObjectNullMultiple256";
        case 14: return "ObjectNullMultiple";
        case 15: return "ArraySinglePrimitive";
        case 16: return "ArraySingleObject";
        case 17: return "ArraySingleString";
        case 21: return "MethodCall";
        case 22: return "MethodReturn";
        default: return "no record kind";
    }
}

// Gives name and number together: 9 becomes "MemberReference (9)", and 19 becomes "no record kind
// (19)".
std::string Found(uint8_t type) { return std::string(RecordName(type)) + " (" + std::to_string(type) + ")"; }

// One reader decodes one stream: the ids and slotOfId_ are filled during Read and never reset. The
// checks rely on Cursor::Fail not returning, since the code after them uses the value just
// checked.
class ProgressReader {
public:
    explicit ProgressReader(std::span<const uint8_t> bytes) : in_(bytes) {}

    Decoded Read() {
        Decoded result;
        Header();
        Library(result.libraryName);
        const bool hasArray = Root();
        // Left unset when the member is null, so a null array stays distinct from an array of
        // length 0, which gives an empty vector.
        if (hasArray) result.graph.entries = Array();
        Expect(RecordType::MessageEnd, "MessageEnd");
        result.end = in_.offset();
        return result;
    }

private:
    // Reads a record kind and fails unless it is the expected one.
    void Expect(RecordType type, std::string_view where) {
        // The offset is taken before the read, so the error points at the start of the offending
        // field and not past it. The other checks do the same.
        const std::size_t at = in_.offset();
        uint8_t found = in_.Byte(where);
        if (found != static_cast<uint8_t>(type))
            in_.Fail(at, std::string(where) + ": expected " + RecordName(static_cast<uint8_t>(type)) + ", found " +
                             Found(found));
    }

    // A positive object id, other than the root's and the array's.
    int32_t NewObjectId(std::string_view what) {
        const std::size_t at = in_.offset();
        int32_t id = in_.Int32(what);
        if (id <= 0) in_.Fail(at, std::string(what) + " " + std::to_string(id) + " is not a positive object id");
        // While the array's own id is being read, arrayId_ is still 0 and cannot match, because id
        // is already known to be positive. Duplicates among the elements are caught by slotOfId_
        // in Array.
        if (id == rootId_ || id == arrayId_)
            in_.Fail(at, std::string(what) + " " + std::to_string(id) + " is already in use");
        return id;
    }

    void Name(std::string_view what, std::string_view expected) {
        const std::size_t at = in_.offset();
        std::string_view found = in_.String(what);
        if (found != expected) in_.Fail(at, std::string(what) + " is " + Quote(found) + ", expected " + Quote(expected));
    }

    void Int32Equals(std::string_view what, int32_t expected) {
        const std::size_t at = in_.offset();
        int32_t found = in_.Int32(what);
        if (found != expected)
            in_.Fail(at, std::string(what) + " is " + std::to_string(found) + ", expected " + std::to_string(expected));
    }

    void ByteEquals(std::string_view what, uint8_t expected) {
        const std::size_t at = in_.offset();
        uint8_t found = in_.Byte(what);
        if (found != expected)
            in_.Fail(at, std::string(what) + " is " + std::to_string(found) + ", expected " + std::to_string(expected));
    }

    // Needs Library to have run, since it compares with the id declared there.
    void LibraryRef(std::string_view what) { Int32Equals(what, libraryId_); }

    // Reads the description of a class-typed member or element: a type byte, the class name, then
    // the id of the library that holds the class. The order is that of the stream.
    void ClassTypeInfo(std::string_view what, std::string_view typeName) {
        ByteEquals(std::string(what) + " BinaryTypeEnum", static_cast<uint8_t>(BinaryType::Class));
        Name(std::string(what) + " TypeName", typeName);
        LibraryRef(std::string(what) + " LibraryId");
    }

    void Header() {
        Expect(RecordType::SerializedStreamHeader, "stream start");
        const std::size_t at = in_.offset();
        // Kept because the root object must repeat it as its ObjectId.
        rootId_ = in_.Int32("RootId");
        if (rootId_ <= 0) in_.Fail(at, "RootId " + std::to_string(rootId_) + " is not a positive object id");
        Int32Equals("HeaderId", kNoHeaders);
        Int32Equals("MajorVersion", kMajorVersion);
        Int32Equals("MinorVersion", kMinorVersion);
    }

    void Library(std::string& name) {
        Expect(RecordType::BinaryLibrary, "after the header");
        const std::size_t at = in_.offset();
        libraryId_ = in_.Int32("LibraryId");
        if (libraryId_ <= 0) in_.Fail(at, "LibraryId " + std::to_string(libraryId_) + " is not positive");
        // Any name is accepted and only reported; the result holds its own copy.
        name = std::string(in_.String("LibraryName"));
    }

    // The PlayerProgressionData record; true when its member refers to an array, false when null.
    bool Root() {
        Expect(RecordType::ClassWithMembersAndTypes, "root object");
        Int32Equals("root ObjectId (the header's RootId)", rootId_);
        Name("root class name", kRootClass);
        Int32Equals("root MemberCount", 1);
        Name("root member name", kRootMember);
        ClassTypeInfo("root member type", kArrayClass);
        // This is the root class's own library id. The one read just before it, inside
        // ClassTypeInfo, belongs to the type of the member.
        LibraryRef("root LibraryId");

        const std::size_t at = in_.offset();
        uint8_t value = in_.Byte("root member value");
        if (value == static_cast<uint8_t>(RecordType::ObjectNull)) return false;
        if (value != static_cast<uint8_t>(RecordType::MemberReference))
            in_.Fail(at, "root member value: expected MemberReference or ObjectNull, found " + Found(value));
        arrayId_ = NewObjectId("array IdRef");
        return true;
    }

    std::vector<ScoreEntry> Array() {
        Expect(RecordType::BinaryArray, "array");
        // The root's member holds only a reference; the array record itself must come next and
        // carry the same id.
        Int32Equals("array ObjectId (the root's IdRef)", arrayId_);
        ByteEquals("BinaryArrayTypeEnum", static_cast<uint8_t>(BinaryArrayType::Single));
        Int32Equals("array Rank", 1);
        // Remembered because the length is judged against the remaining bytes only after the
        // element type has been read, and that error should still point at the length.
        const std::size_t lengthAt = in_.offset();
        const int32_t length = in_.Int32("array length");
        // Must come before the cast to std::size_t, which would turn -1 into a huge count.
        if (length < 0) in_.Fail(lengthAt, "array length " + std::to_string(length) + " is negative");
        ClassTypeInfo("array element type", kEntryClass);
        const auto count = static_cast<std::size_t>(length);
        // Dividing the remaining bytes avoids the overflow that multiplying the count could cause.
        // With 100 bytes left, 100 / 22 is 4, so a length of 4 passes and 5 fails before anything
        // is reserved.
        if (count > in_.remaining() / kMinBytesPerEntry)
            in_.Fail(lengthAt, "array length " + std::to_string(length) + " does not fit in the " +
                                   std::to_string(in_.remaining()) + " bytes that follow");

        // Element references, in array order: each a new id, none shared.
        slotOfId_.reserve(count);
        // Gives each referenced id its array index: references 4, 5, 6 fill slotOfId_ with 4 -> 0,
        // 5 -> 1, 6 -> 2. The objects that follow are placed by this map and not by their order in
        // the stream.
        for (std::size_t i = 0; i < count; ++i) {
            const std::string where = "array element " + std::to_string(i);
            Expect(RecordType::MemberReference, where);
            const std::size_t at = in_.offset();
            int32_t id = NewObjectId(where + " IdRef");
            if (!slotOfId_.emplace(id, i).second)
                in_.Fail(at, where + " IdRef " + std::to_string(id) + " is already referred to");
        }

        // The referred objects, each exactly once, in any order.
        std::vector<ScoreEntry> entries(count);
        std::vector<uint8_t> defined(count, 0);
        // Marks the slots whose object spelled out the class, which later ClassWithId records may
        // point to.
        std::vector<uint8_t> carriesClass(count, 0);
        // For references 4, 5 the objects may come as 5 with full metadata, then 4 as ClassWithId
        // with MetadataId 5. That fills entries[1] first and entries[0] second.
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t at = in_.offset();
            uint8_t type = in_.Byte("array element object");
            const std::size_t idAt = in_.offset();
            std::size_t slot = 0;
            if (type == static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes)) {
                slot = Referred(in_.Int32("LevelScore ObjectId"), idAt, defined);
                EntryClass();
                // Set only once EntryClass has accepted the metadata, so a later record can only
                // refer to a checked description.
                carriesClass[slot] = 1;
            } else if (type == static_cast<uint8_t>(RecordType::ClassWithId)) {
                slot = Referred(in_.Int32("LevelScore ObjectId"), idAt, defined);
                const std::size_t metaAt = in_.offset();
                int32_t metadataId = in_.Int32("MetadataId");
                // The id must belong to an element already read in the full form. An unknown id,
                // the object's own id, an object still to come or one that was itself a
                // ClassWithId all fail here, so the first object is necessarily a full one.
                auto meta = slotOfId_.find(metadataId);
                if (meta == slotOfId_.end() || !carriesClass[meta->second])
                    in_.Fail(metaAt, "MetadataId " + std::to_string(metadataId) +
                                         " is no earlier LevelScore object with class metadata");
            } else {
                in_.Fail(at, "array element object: expected ClassWithMembersAndTypes or ClassWithId, found " +
                                 Found(type));
            }
            // From here on a second object with this id fails in Referred.
            defined[slot] = 1;
            // The two values follow directly, without a record byte of their own, in the member
            // order that EntryClass enforces.
            entries[slot].level = in_.Int32("level");
            entries[slot].score = in_.Int32("score");
        }
        // count objects, each in a slot not filled before: every slot is filled.
        return entries;
    }

    // Turns an object id into its array index, and fails for an id that the array did not list or
    // whose object was already read. The caller passes the offset of the id, because the cursor
    // has moved past it by now.
    std::size_t Referred(int32_t id, std::size_t at, const std::vector<uint8_t>& defined) {
        auto it = slotOfId_.find(id);
        if (it == slotOfId_.end())
            in_.Fail(at, "object " + std::to_string(id) + " is not referred to by the array");
        if (defined[it->second]) in_.Fail(at, "object " + std::to_string(id) + " appears twice");
        return it->second;
    }

    // The LevelScore class metadata after its ObjectId.
    void EntryClass() {
        Name("LevelScore class name", kEntryClass);
        Int32Equals("LevelScore MemberCount", 2);
        Name("LevelScore member 0 name", kLevelMember);
        Name("LevelScore member 1 name", kScoreMember);
        // The stream groups the type information by kind and not by member: both BinaryType bytes,
        // then both PrimitiveType bytes, so the four bytes are 0, 0, 8, 8.
        ByteEquals("LevelScore member 0 BinaryTypeEnum", static_cast<uint8_t>(BinaryType::Primitive));
        ByteEquals("LevelScore member 1 BinaryTypeEnum", static_cast<uint8_t>(BinaryType::Primitive));
        ByteEquals("LevelScore member 0 PrimitiveTypeEnum", static_cast<uint8_t>(PrimitiveType::Int32));
        ByteEquals("LevelScore member 1 PrimitiveTypeEnum", static_cast<uint8_t>(PrimitiveType::Int32));
        LibraryRef("LevelScore LibraryId");
    }

    Cursor in_;
    // In these three ids 0 means not read yet. It cannot be confused with a value from the stream,
    // because each must be positive to be accepted.
    int32_t rootId_ = 0;
    int32_t arrayId_ = 0;
    int32_t libraryId_ = 0;
    std::unordered_map<int32_t, std::size_t> slotOfId_;  // element object id -> array index
};

}  // namespace

// Only FormatError becomes a failed Result; another exception, such as std::bad_alloc, passes on
// to the caller.
platform::Result<Decoded> ReadProgress(std::span<const uint8_t> bytes) {
    try {
        return ProgressReader(bytes).Read();
    } catch (const FormatError& e) {
        return platform::Failure(e.what());
    }
}

}  // namespace nrbf
