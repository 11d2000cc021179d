/*
 * Parses a binary object-graph stream held in memory into a Graph, or gives an error message.
 * read() runs one Parser over the bytes; run() checks the header and takes top-level records until
 * MessageEnd, while class and array records recurse through item() for nested ones. One cursor,
 * pos_, moves forward only. Libraries and class metadata must appear before the records that look
 * them up, but object references may point ahead and are checked at the end. A parse failure is
 * thrown as ParseError and turned into a result by read().
 */
#include "platform/storage/nrbf_reader.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <new>
#include <unordered_set>

namespace bv::storage::nrbf {

namespace {

enum RecordType : std::uint8_t {
    kSerializationHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
    kMethodCall = 21,
    kMethodReturn = 22,
};

const char* recordName(std::uint8_t type) {
    // Indexed by record code, so the order must follow RecordType from 0 to 17. A null result
    // means the code is unknown, which unexpected() reports.
    static constexpr const char* kNames[] = {
        "SerializationHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
        "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString",
        "BinaryArray", "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd",
        "BinaryLibrary", "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive",
        "ArraySingleObject", "ArraySingleString"};
    if (type < std::size(kNames)) return kNames[type];
    if (type == kMethodCall) return "MethodCall";
    if (type == kMethodReturn) return "MethodReturn";
    return nullptr;
}

// Relies on the five class record codes being contiguous, 1 to 5.
bool isClassRecord(std::uint8_t type) { return type >= kClassWithId && type <= kClassWithMembersAndTypes; }

bool isArrayRecord(std::uint8_t type) {
    return type == kBinaryArray || type == kArraySinglePrimitive || type == kArraySingleObject ||
           type == kArraySingleString;
}

// Smallest encoding of one value, for checking counts against the bytes left.
std::size_t minimumSize(PrimitiveType type) {
    // The result is never zero, so callers may divide by it. For the fixed-width types it is the
    // exact size, and primitive() uses it as the read width.
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        // Boolean, Byte and SByte take one byte, Char at least one, and Decimal at least its
        // length byte.
        default: return 1;
    }
}

struct ParseError {
    std::string message;
};

class Parser {
public:
    Parser(std::span<const std::uint8_t> data, const ReaderLimits& limits)
        : data_(data), limits_(limits) {}

    Graph run();

private:
    // The record being read, for error messages; restored when a nested record ends.
    class Scope {
    public:
        // The initialisers save the outer record before the body overwrites it. Pass only types
        // that recordName() knows, because fail() appends kind_ to a string and it must not be
        // null.
        Scope(Parser& parser, std::uint8_t type, std::size_t start)
            : parser_(parser), kind_(parser.kind_), start_(parser.start_) {
            parser.kind_ = recordName(type);
            parser.start_ = start;
        }
        ~Scope() {
            parser_.kind_ = kind_;
            parser_.start_ = start_;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Parser& parser_;
        const char* kind_;
        std::size_t start_;
    };

    // Limits recursion, since classRecord() and arrayRecord() reach themselves again through
    // item() and the stream decides how deep. With maxDepth 2, a third nested record fails. If the
    // constructor throws, the destructor does not run and depth_ stays raised, which is harmless
    // because the parse is over.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : parser_(parser) {
            if (++parser.depth_ > parser.limits_.maxDepth) {
                parser.fail("nesting deeper than " + std::to_string(parser.limits_.maxDepth) +
                            " in");
            }
        }
        ~Nesting() { --parser_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    // Most details end in "in" so that the record name completes the phrase: "nrbf: duplicate
    // object id 5 in ClassWithId at offset 40". The offset is where the record starts, not where
    // reading stopped.
    [[noreturn]] void fail(const std::string& detail) const {
        throw ParseError{"nrbf: " + detail + " " + kind_ + " at offset " + std::to_string(start_)};
    }
    [[noreturn]] static void failAt(const std::string& detail, std::size_t offset) {
        throw ParseError{"nrbf: " + detail + " at offset " + std::to_string(offset)};
    }
    [[noreturn]] void unexpected(std::uint8_t type, std::size_t at) const;

    // Cannot wrap below zero: each advance of pos_ comes after a check that the bytes are there.
    std::size_t remaining() const { return data_.size() - pos_; }
    void need(std::size_t count) const {
        if (remaining() < count) fail("truncated");
    }
    std::uint64_t littleEndian(std::size_t width);
    std::uint8_t u8() { return static_cast<std::uint8_t>(littleEndian(1)); }
    std::int32_t i32() { return static_cast<std::int32_t>(littleEndian(4)); }
    // A non-negative count whose items take at least `minBytes` each.
    std::size_t count(const char* what, std::size_t minBytes);
    std::string lengthPrefixedString();
    PrimitiveType primitiveType();
    MemberType typeInfo(BinaryType type);
    void claimId(std::int32_t id);
    void spendValues(std::size_t count);

    Value primitive(PrimitiveType type);
    Value item(std::int64_t* nullRun);
    Value member(const MemberType& type);
    void elements(ArrayObject& array, std::size_t total);
    void library(std::size_t at);
    std::int32_t classRecord(std::uint8_t type, std::size_t at);
    std::string stringRecord(std::size_t at);
    std::int32_t arrayRecord(std::uint8_t type, std::size_t at);
    void binaryArrayHeader(ArrayObject& array);

    std::span<const std::uint8_t> data_;
    // Kept by reference, so the limits must outlive the parser.
    const ReaderLimits& limits_;
    std::size_t pos_ = 0;
    const char* kind_ = "SerializationHeader";
    std::size_t start_ = 0;
    std::size_t depth_ = 0;
    // Members and elements accepted so far; stays at or below maxValues.
    std::size_t values_ = 0;
    Graph graph_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Keyed by the id of the object whose record first described the class.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassMetadata>> metadata_;
    // Separate from graph_, because an object enters the graph only after its contents are read,
    // while its id must be taken from the start.
    std::unordered_set<std::int32_t> ids_;
    std::vector<std::pair<std::int32_t, std::size_t>> references_;  // id, record offset
};

std::uint64_t Parser::littleEndian(std::size_t width) {
    need(width);
    std::uint64_t value = 0;
    // Each byte is widened to 64 bits before the shift, as shifting a promoted int by 32 or more
    // would be undefined. Bytes 01 02 give 0x0201, that is 513. The width must not exceed 8.
    for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{data_[pos_ + i]} << (8 * i);
    pos_ += width;
    return value;
}

std::size_t Parser::count(const char* what, std::size_t minBytes) {
    const std::int32_t value = i32();
    if (value < 0) fail("negative " + std::string(what) + " " + std::to_string(value) + " in");
    const auto n = static_cast<std::size_t>(value);
    // Dividing the bytes left avoids the overflow a multiplication could cause: with 10 bytes left
    // and 4 per item, 10 / 4 allows 2 items and a count of 3 fails. A minBytes of 0 skips the
    // test, for arrays where one short record can stand for many nulls.
    if (minBytes > 0 && n > remaining() / minBytes) {
        fail(std::string(what) + " " + std::to_string(n) + " beyond remaining bytes in");
    }
    return n;
}

std::string Parser::lengthPrefixedString() {
    // 7 bits per byte, low group first, at most five bytes for a 31-bit length.
    std::uint32_t length = 0;
    // Bytes AC 02 give 0x2C | (2 << 7) = 44 + 256 = 300; the high bit of AC says that another byte
    // follows.
    for (int i = 0;; ++i) {
        const std::uint8_t byte = u8();
        // The fifth byte is shifted by 28, so only its low three bits fit in 31. The mask also
        // covers the continuation bit, so the loop cannot reach a sixth byte.
        if (i == 4 && (byte & 0xf8) != 0) fail("bad string length in");
        length |= std::uint32_t{byte & 0x7fu} << (7 * i);
        if ((byte & 0x80) == 0) break;
    }
    // Tested before the string is built, so a false length cannot cause a large allocation.
    if (length > remaining()) {
        fail("string length " + std::to_string(length) + " beyond remaining bytes in");
    }
    std::string text(reinterpret_cast<const char*>(data_.data() + pos_), length);
    pos_ += length;
    return text;
}

PrimitiveType Parser::primitiveType() {
    const std::uint8_t code = u8();
    // Codes 0 and 4 are not in PrimitiveType, and Null and String have no inline form that
    // primitive() could read.
    if (code == 0 || code == 4 || code >= static_cast<std::uint8_t>(PrimitiveType::Null)) {
        fail("bad primitive type " + std::to_string(code) + " in");
    }
    return static_cast<PrimitiveType>(code);
}

MemberType Parser::typeInfo(BinaryType type) {
    MemberType info;
    info.binaryType = type;
    switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: info.primitive = primitiveType(); break;
        case BinaryType::SystemClass: info.className = lengthPrefixedString(); break;
        case BinaryType::Class:
            // The library may be declared later in the stream, when an object of it appears.
            info.className = lengthPrefixedString();
            info.libraryId = i32();
            break;
        // The remaining kinds, String, Object, ObjectArray and StringArray, carry no further data.
        default: break;
    }
    return info;
}

void Parser::claimId(std::int32_t id) {
    if (!ids_.insert(id).second) fail("duplicate object id " + std::to_string(id) + " in");
}

void Parser::spendValues(std::size_t count) {
    // values_ never exceeds the limit, so the subtraction cannot wrap. With a limit of 100 and 90
    // spent, 10 more pass and 11 fail.
    if (count > limits_.maxValues - values_) {
        fail(std::to_string(count) + " more values exceed the limit of " +
             std::to_string(limits_.maxValues) + " in");
    }
    values_ += count;
}

// `at` is the offset of the refused record, while kind_ still names the record around it, so call
// this before opening a Scope for the refused one.
void Parser::unexpected(std::uint8_t type, std::size_t at) const {
    const char* name = recordName(type);
    if (name == nullptr) failAt("unknown record type " + std::to_string(type), at);
    if (type == kMethodCall || type == kMethodReturn) {
        failAt("unsupported record " + std::string(name), at);
    }
    failAt("unexpected " + std::string(name) + " in " + kind_, at);
}

Value Parser::primitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return Value::boolean(u8() != 0);
        case PrimitiveType::Byte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
        case PrimitiveType::DateTime: return Value::unsignedInt(type, littleEndian(minimumSize(type)));
        // The cast to the narrow signed type comes first so that the sign extends: 0xFF becomes
        // -1, not 255. Int16 below needs the same, or 0xFFFE would read as 65534 instead of -2.
        case PrimitiveType::SByte: return Value::signedInt(type, static_cast<std::int8_t>(u8()));
        case PrimitiveType::Int16:
            return Value::signedInt(type, static_cast<std::int16_t>(littleEndian(2)));
        case PrimitiveType::Int32: return Value::signedInt(type, i32());
        case PrimitiveType::Int64:
        case PrimitiveType::TimeSpan:
            return Value::signedInt(type, static_cast<std::int64_t>(littleEndian(8)));
        case PrimitiveType::Single:
            return Value::floating(
                type, std::bit_cast<float>(static_cast<std::uint32_t>(littleEndian(4))));
        case PrimitiveType::Double: return Value::floating(type, std::bit_cast<double>(littleEndian(8)));
        case PrimitiveType::Decimal: return Value::text(type, lengthPrefixedString());
        case PrimitiveType::Char: {
            // One UTF-8 encoded character.
            need(1);
            // Looks at the lead byte without consuming it, since it belongs to the text as well.
            // 0xC3 matches the two-byte pattern; a continuation byte such as 0x80, or anything
            // from 0xF8 up, matches none and fails.
            const std::uint8_t lead = data_[pos_];
            const std::size_t width = lead < 0x80 ? 1 : (lead & 0xe0) == 0xc0 ? 2
                                    : (lead & 0xf0) == 0xe0 ? 3 : (lead & 0xf8) == 0xf0 ? 4 : 0;
            if (width == 0) fail("bad Char in");
            need(width);
            std::string text(reinterpret_cast<const char*>(data_.data() + pos_), width);
            pos_ += width;
            return Value::text(type, std::move(text));
        }
        default: break;
    }
    // Only Null and String lead here, and primitiveType() refuses both codes. fail() does not
    // return, so no path ends without a value.
    fail("bad primitive type " + std::to_string(static_cast<int>(type)) + " in");
}

Value Parser::member(const MemberType& type) {
    // A member declared primitive is stored as bare bytes with no record code in front; any other
    // kind, strings and nulls included, arrives as a full record.
    if (type.binaryType == BinaryType::Primitive) return primitive(type.primitive);
    return item(nullptr);
}

// One record where a value is expected. `nullRun` is given inside arrays only, where runs
// of nulls are allowed; it receives the run length (and stays -1 otherwise).
Value Parser::item(std::int64_t* nullRun) {
    for (;;) {
        need(1);
        const std::size_t at = pos_;
        const std::uint8_t type = u8();
        // A library declaration may stand before the record that needs it. It yields no value, so
        // the loop goes on to the next record.
        if (type == kBinaryLibrary) {
            library(at);
            continue;
        }
        // The nested object is read whole and added to the graph; the slot itself keeps only its
        // id.
        if (isClassRecord(type)) return Value::reference(classRecord(type, at));
        if (isArrayRecord(type)) return Value::reference(arrayRecord(type, at));
        switch (type) {
            // The text goes into the value and also into the graph as a StringObject, so that a
            // later MemberReference to its id can be resolved.
            case kBinaryObjectString: return Value::text(PrimitiveType::String, stringRecord(at));
            case kMemberPrimitiveTyped: {
                Scope scope(*this, type, at);
                return primitive(primitiveType());
            }
            case kMemberReference: {
                Scope scope(*this, type, at);
                const std::int32_t id = i32();
                // The target may not have been read yet, so the id is only noted here, with its
                // offset for the error message; run() checks it once the graph is complete.
                references_.emplace_back(id, at);
                return Value::reference(id);
            }
            case kObjectNull: return {};
            case kObjectNullMultiple256:
            case kObjectNullMultiple: {
                // Tested before the Scope opens, so the message names the surrounding record. A
                // class member is a single slot and cannot take a run.
                if (nullRun == nullptr) unexpected(type, at);
                Scope scope(*this, type, at);
                *nullRun = type == kObjectNullMultiple256 ? u8() : static_cast<std::int64_t>(i32());
                if (*nullRun < 0) fail("negative null count in");
                return {};
            }
            default: unexpected(type, at);
        }
    }
}

void Parser::elements(ArrayObject& array, std::size_t total) {
    if (array.elementType.binaryType == BinaryType::Primitive) {
        array.elements.reserve(total);  // checked against the bytes left by arrayRecord
        // Primitive elements are packed back to back, without record codes or null runs.
        for (std::size_t i = 0; i < total; ++i) {
            array.elements.push_back(primitive(array.elementType.primitive));
        }
        return;
    }
    // Runs of nulls let a few bytes stand for many elements, so only reserve what the
    // remaining bytes could hold; the value budget already bounds the total.
    array.elements.reserve(std::min(total, remaining()));
    // Each pass consumes at least one byte, so even a stream of zero-length null runs comes to an
    // end.
    while (array.elements.size() < total) {
        std::int64_t run = -1;
        Value value = item(&run);
        // A lone ObjectNull leaves run at -1 and is pushed here like any other single value.
        if (run < 0) {
            array.elements.push_back(std::move(value));
        } else if (static_cast<std::uint64_t>(run) > total - array.elements.size()) {
            fail("null run of " + std::to_string(run) + " beyond array length in");
        } else {
            // The added elements are default Values, which are null. With 10 elements in total and
            // 7 filled, a run of 3 completes the array and a run of 4 has already failed above.
            array.elements.resize(array.elements.size() + static_cast<std::size_t>(run));
        }
    }
}

void Parser::library(std::size_t at) {
    Scope scope(*this, kBinaryLibrary, at);
    const std::int32_t id = i32();
    std::string name = lengthPrefixedString();
    // Library ids have a map of their own, so one may equal an object id without a clash.
    if (!libraries_.emplace(id, std::move(name)).second) {
        fail("duplicate library id " + std::to_string(id) + " in");
    }
}

std::int32_t Parser::classRecord(std::uint8_t type, std::size_t at) {
    Scope scope(*this, type, at);
    Nesting nesting(*this);
    const std::int32_t id = i32();
    // Claimed before the members are read, so an object nested inside cannot take the same id.
    claimId(id);
    std::shared_ptr<const ClassMetadata> metadata;
    if (type == kClassWithId) {
        // This short form carries no names or types, only the id of an earlier object of the
        // class, whose metadata is then shared.
        const std::int32_t metadataId = i32();
        const auto it = metadata_.find(metadataId);
        if (it == metadata_.end()) fail("unknown metadata id " + std::to_string(metadataId) + " in");
        metadata = it->second;
    } else {
        auto fresh = std::make_shared<ClassMetadata>();
        fresh->name = lengthPrefixedString();
        // Each name takes at least its length byte, hence a minimum of one byte per member.
        const std::size_t memberCount = count("member count", 1);
        fresh->memberNames.reserve(memberCount);
        for (std::size_t i = 0; i < memberCount; ++i) {
            fresh->memberNames.push_back(lengthPrefixedString());
        }
        fresh->systemClass = type == kSystemClassWithMembers || type == kSystemClassWithMembersAndTypes;
        if (type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes) {
            need(memberCount);
            // All the kind bytes come first and the extra type data follows in the same order, so
            // two passes are needed. For a Primitive and a Class member the bytes are 0, 4, then
            // the primitive code, then the class name and library id.
            std::vector<BinaryType> kinds;
            kinds.reserve(memberCount);
            for (std::size_t i = 0; i < memberCount; ++i) {
                const std::uint8_t kind = u8();
                if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                    fail("bad member type " + std::to_string(kind) + " in");
                }
                kinds.push_back(static_cast<BinaryType>(kind));
            }
            fresh->memberTypes.reserve(memberCount);
            for (const BinaryType kind : kinds) fresh->memberTypes.push_back(typeInfo(kind));
        }
        if (type == kClassWithMembers || type == kClassWithMembersAndTypes) {
            const std::int32_t libraryId = i32();
            // Unlike the library ids inside member types, the object's own library must already be
            // declared.
            const auto it = libraries_.find(libraryId);
            if (it == libraries_.end()) fail("unknown library id " + std::to_string(libraryId) + " in");
            fresh->libraryName = it->second;
        }
        metadata = fresh;
        // Registered before the members are read, so that a nested object of the same class, such
        // as the next node of a list, can refer to it by ClassWithId.
        metadata_.emplace(id, metadata);
    }

    ClassObject object{id, metadata, {}};
    const std::size_t memberCount = metadata->memberNames.size();
    spendValues(memberCount);
    // A short ClassWithId record can reuse metadata with many members. Each member takes at least
    // one byte, so more than remaining() values could not be read anyway.
    object.values.reserve(std::min(memberCount, remaining()));
    for (std::size_t i = 0; i < memberCount; ++i) {
        // Without declared types each member is a full record. The loop stores one value per name,
        // the pairing that ClassObject::member() depends on.
        object.values.push_back(metadata->memberTypes.empty() ? item(nullptr)
                                                              : member(metadata->memberTypes[i]));
    }
    // Added after its members, so objects nested in it come earlier in Graph::objects().
    graph_.add(std::move(object));
    return id;
}

std::string Parser::stringRecord(std::size_t at) {
    Scope scope(*this, kBinaryObjectString, at);
    const std::int32_t id = i32();
    claimId(id);
    std::string text = lengthPrefixedString();
    graph_.add(StringObject{id, text});
    return text;
}

void Parser::binaryArrayHeader(ArrayObject& array) {
    const std::uint8_t arrayType = u8();
    if (arrayType > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
        fail("bad array type " + std::to_string(arrayType) + " in");
    }
    array.arrayType = static_cast<BinaryArrayType>(arrayType);
    const std::size_t rank = count("rank", 4);
    // Without dimensions the element product in arrayRecord() would stay at 1, an element the
    // header never declared.
    if (rank == 0) fail("rank 0 in");
    const bool offsets = array.arrayType == BinaryArrayType::SingleOffset ||
                         array.arrayType == BinaryArrayType::JaggedOffset ||
                         array.arrayType == BinaryArrayType::RectangularOffset;
    // Offset arrays store a length and a lower bound per dimension, 8 bytes together, so the
    // 4-byte test made by count() is not enough for them.
    if (offsets && rank > remaining() / 8) fail("rank " + std::to_string(rank) + " beyond remaining bytes in");
    array.lengths.reserve(rank);
    for (std::size_t i = 0; i < rank; ++i) {
        const std::int32_t length = i32();
        if (length < 0) fail("negative length " + std::to_string(length) + " in");
        array.lengths.push_back(length);
    }
    if (offsets) {
        array.lowerBounds.reserve(rank);
        // Lower bounds are kept for the caller only; they do not change how many elements are
        // read.
        for (std::size_t i = 0; i < rank; ++i) array.lowerBounds.push_back(i32());
    }
    const std::uint8_t kind = u8();
    if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
        fail("bad element type " + std::to_string(kind) + " in");
    }
    array.elementType = typeInfo(static_cast<BinaryType>(kind));
}

std::int32_t Parser::arrayRecord(std::uint8_t type, std::size_t at) {
    Scope scope(*this, type, at);
    Nesting nesting(*this);
    ArrayObject array;
    array.id = i32();
    claimId(array.id);
    std::size_t total = 0;
    if (type == kBinaryArray) {
        array.layout = ArrayLayout::Binary;
        binaryArrayHeader(array);
        total = 1;
        for (const std::int32_t length : array.lengths) {
            const auto n = static_cast<std::size_t>(length);
            // Dividing the limit avoids overflow in the product. With a limit of 1000 and lengths
            // 50 and 30, 1000 / 30 is 33 and 50 exceeds it, so the array is refused before 1500 is
            // computed. A zero length skips the division and makes the total zero.
            if (n != 0 && total > limits_.maxValues / n) {
                fail("element count beyond the limit of " + std::to_string(limits_.maxValues) + " in");
            }
            total *= n;
        }
    } else {
        // No minimum size is given, because null runs can fill object and string arrays from a few
        // bytes; primitive arrays are tested below.
        total = count("length", 0);
        array.lengths.push_back(static_cast<std::int32_t>(total));
        if (type == kArraySinglePrimitive) {
            array.layout = ArrayLayout::SinglePrimitive;
            array.elementType.binaryType = BinaryType::Primitive;
            array.elementType.primitive = primitiveType();
        } else if (type == kArraySingleObject) {
            array.layout = ArrayLayout::SingleObject;
            array.elementType.binaryType = BinaryType::Object;
        } else {
            array.layout = ArrayLayout::SingleString;
            array.elementType.binaryType = BinaryType::String;
        }
    }
    // Covers both ArraySinglePrimitive and a BinaryArray of primitives. With 16 bytes left, four
    // Int32 elements pass and five fail.
    if (array.elementType.binaryType == BinaryType::Primitive &&
        total > remaining() / minimumSize(array.elementType.primitive)) {
        fail("length " + std::to_string(total) + " beyond remaining bytes in");
    }
    // Must come before elements(), which reserves storage based on the total.
    spendValues(total);
    elements(array, total);
    // Copied out first, since the array is moved into the graph on the next line.
    const std::int32_t id = array.id;
    graph_.add(std::move(array));
    return id;
}

Graph Parser::run() {
    // The smallest object record takes 9 bytes; sizing for that avoids rehashing as we go.
    const std::size_t expectedObjects = data_.size() / 9;
    graph_.reserve(expectedObjects);
    ids_.reserve(expectedObjects);
    need(1);
    const std::uint8_t first = u8();
    if (first != kSerializationHeader) {
        throw ParseError{"nrbf: stream does not start with a SerializationHeader (record type " +
                         std::to_string(first) + " at offset 0)"};
    }
    // Only recorded here; the root object comes later in the stream and is looked up after the
    // last record.
    graph_.setRootId(i32());
    i32();  // header id: only meaningful for remoting messages
    const std::int32_t major = i32();
    const std::int32_t minor = i32();
    if (major != 1 || minor != 0) {
        fail("unsupported version " + std::to_string(major) + "." + std::to_string(minor) + " in");
    }

    for (;;) {
        if (remaining() == 0) failAt("stream ends without MessageEnd", pos_);
        const std::size_t at = pos_;
        const std::uint8_t type = u8();
        // Anything after MessageEnd is left unread; bytesRead() tells the caller where the stream
        // stopped.
        if (type == kMessageEnd) break;
        if (type == kBinaryLibrary) {
            library(at);
        } else if (isClassRecord(type)) {
            classRecord(type, at);
        } else if (isArrayRecord(type)) {
            arrayRecord(type, at);
        } else if (type == kBinaryObjectString) {
            stringRecord(at);
        } else {
            // No Scope is open at this level, so kind_ would still say SerializationHeader; with
            // this the message reads "unexpected ObjectNull in stream".
            kind_ = "stream";
            unexpected(type, at);
        }
    }

    // Done only now because references can point forward or form cycles.
    for (const auto& [id, at] : references_) {
        if (graph_.find(id) == nullptr) {
            failAt("unknown object id " + std::to_string(id) + " referenced by MemberReference", at);
        }
    }
    if (graph_.root() == nullptr) {
        throw ParseError{"nrbf: root object id " + std::to_string(graph_.rootId()) + " not found"};
    }
    graph_.setBytesRead(pos_);
    // A member is not moved implicitly on return, and without the move the whole graph would be
    // copied. It leaves the parser spent, so run() is good for one call.
    return std::move(graph_);
}

}  // namespace

ReadResult read(std::span<const std::uint8_t> bytes, const ReaderLimits& limits) {
    try {
        Parser parser(bytes, limits);
        return {parser.run(), {}};
    } catch (const ParseError& e) {
        return {std::nullopt, e.message};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, "nrbf: out of memory"};
    } catch (const std::exception& e) {
        return {std::nullopt, std::string("nrbf: ") + e.what()};
    }
}

ReadResult readFile(const std::filesystem::path& path, const ReaderLimits& limits) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return {std::nullopt, "nrbf: cannot read " + path.string() + ": " + ec.message()};
    // Tested before the buffer is allocated, as the buffer takes the file's full size.
    if (size > limits.maxFileBytes) {
        return {std::nullopt, "nrbf: " + path.string() + " is larger than " +
                                  std::to_string(limits.maxFileBytes) + " bytes"};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // A file that shrank after its size was taken gives a short read and fails here. An empty file
    // passes and is then reported by the parser as truncated.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return {std::nullopt, "nrbf: cannot read " + path.string()};
    }
    return read(bytes, limits);
}

}  // namespace bv::storage::nrbf
