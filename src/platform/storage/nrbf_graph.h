#pragma once

// A data-only model of a binary object-graph stream (the format published as MS-NRBF): the
// objects it holds, keyed by their stream ids, with members and elements as plain values and
// references left as ids. Nothing named in a stream is ever instantiated or run.
//
// Lifetime: a Graph owns all its objects; pointers from its accessors live as long as it.
// Traversals (toText, reachableFrom) visit each object at most once, so cycles are safe.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace bv::storage::nrbf {

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

struct ObjectRef {
    std::int32_t id = 0;
    bool operator==(const ObjectRef&) const = default;
};

// One member or element. Primitives keep their wire type; Char and Decimal are held as text
// (UTF-8 and the decimal's own digits), TimeSpan as signed ticks, DateTime as the raw 64 bits
// (ticks in the low 62, kind in the top 2).
class Value {
public:
    enum class Kind : std::uint8_t { Null, Bool, Int, UInt, Float, String, Reference };

    Value() = default;
    static Value boolean(bool value);
    static Value signedInt(PrimitiveType type, std::int64_t value);
    static Value unsignedInt(PrimitiveType type, std::uint64_t value);
    static Value floating(PrimitiveType type, double value);
    static Value text(PrimitiveType type, std::string value);
    static Value reference(std::int32_t id);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    PrimitiveType primitiveType() const { return type_; }
    bool isNull() const { return kind() == Kind::Null; }

    std::optional<bool> asBool() const;
    // Any integer kind whose value fits.
    std::optional<std::int32_t> asInt32() const;
    std::optional<std::int64_t> asInt64() const;
    std::optional<std::uint64_t> asUInt64() const;
    std::optional<double> asDouble() const;
    // A string held in the value itself; Graph::string() also follows references.
    const std::string* asString() const { return std::get_if<std::string>(&data_); }
    std::optional<std::int32_t> referenceId() const;

private:
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, ObjectRef>
        data_;
    PrimitiveType type_ = PrimitiveType::Null;
};

struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::int32_t libraryId = 0;                     // Class
};

// Shared by every object of one class in a stream (ClassWithId reuses it).
struct ClassMetadata {
    std::string name;
    std::string libraryName;  // empty for system classes
    bool systemClass = false;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // empty when the stream gave no types
};

struct ClassObject {
    std::int32_t id = 0;
    std::shared_ptr<const ClassMetadata> metadata;
    std::vector<Value> values;  // in member order

    const std::string& className() const { return metadata->name; }
    const std::string& libraryName() const { return metadata->libraryName; }
    std::size_t memberCount() const { return values.size(); }
    const std::string& memberName(std::size_t index) const { return metadata->memberNames[index]; }

    const Value* member(std::string_view name) const;
    std::optional<bool> memberBool(std::string_view name) const;
    std::optional<std::int32_t> memberInt32(std::string_view name) const;
};

enum class ArrayLayout : std::uint8_t { SinglePrimitive, SingleObject, SingleString, Binary };

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

struct ArrayObject {
    std::int32_t id = 0;
    ArrayLayout layout = ArrayLayout::SingleObject;
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // empty unless an offset array
    MemberType elementType;
    std::vector<Value> elements;  // row-major for rectangular arrays

    std::size_t size() const { return elements.size(); }
    const Value& at(std::size_t index) const { return elements.at(index); }
};

struct StringObject {
    std::int32_t id = 0;
    std::string value;
};

using Object = std::variant<ClassObject, ArrayObject, StringObject>;

class Graph {
public:
    std::int32_t rootId() const { return rootId_; }
    const Object* find(std::int32_t id) const;
    const Object* root() const { return find(rootId_); }
    const ClassObject* rootClass() const;

    // Follow a reference value to an object of the wanted kind; nullptr otherwise.
    const ClassObject* classObject(const Value& value) const;
    const ArrayObject* array(const Value& value) const;
    // A string value, or a reference to a string object.
    const std::string* string(const Value& value) const;

    // In the order the stream completed them.
    const std::vector<Object>& objects() const { return objects_; }
    std::size_t bytesRead() const { return bytesRead_; }

    // Ids of the objects reachable from `id` (itself first), breadth first.
    std::vector<std::int32_t> reachableFrom(std::int32_t id) const;
    // One line per object, references written as #id; for logs and tests.
    std::string toText() const;

    // Building, for the reader.
    void setRootId(std::int32_t id) { rootId_ = id; }
    void setBytesRead(std::size_t count) { bytesRead_ = count; }
    void add(Object object);
    void reserve(std::size_t objects);

private:
    std::int32_t rootId_ = 0;
    std::size_t bytesRead_ = 0;
    std::vector<Object> objects_;
    std::unordered_map<std::int32_t, std::size_t> index_;
};

std::int32_t objectId(const Object& object);

}  // namespace bv::storage::nrbf
