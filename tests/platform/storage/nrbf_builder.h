/*
 * Turns an object graph built in memory into the bytes of a binary stream for tests. Helpers such
 * as object, ref and classArray build the graph; serialize passes its root to a GraphWriter, which
 * writes the root and then works through a queue of the objects and arrays that references
 * uncovered. ByteWriter collects the bytes and encodes single values and small records. Objects,
 * arrays and shared strings are recognised by address, so the graph must stay alive and unchanged
 * during writing. One counter supplies the ids of objects, strings, arrays and libraries.
 */
#pragma once

// Test fixture: writes object graphs as binary object-graph streams (the MS-NRBF layout), the
// way the format's reference serializer lays them out:
//   header (root id 1, header id -1, version 1.0);
//   BinaryLibrary just before the first class record that needs it;
//   ClassWithMembersAndTypes for the first object of a class, ClassWithId for later ones;
//   strings inline as BinaryObjectString (a shared string is referenced after its first use);
//   other objects and arrays as MemberReference, written afterwards in first-seen order;
//   arrays of a class as BinaryArray, object[] as ArraySingleObject, string[] as
//   ArraySingleString, int[] as ArraySinglePrimitive; null runs as ObjectNull (one),
//   ObjectNullMultiple256 (up to 255) or ObjectNullMultiple;
//   MessageEnd.
// ByteWriter is also used on its own to hand-assemble malformed streams.

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bv::test::nrbf {

namespace record {
// The first byte of a record. GraphWriter never emits 2, 3, 4 or 8; those are there for streams
// put together by hand.
constexpr std::uint8_t kHeader = 0;
constexpr std::uint8_t kClassWithId = 1;
constexpr std::uint8_t kSystemClassWithMembers = 2;
constexpr std::uint8_t kClassWithMembers = 3;
constexpr std::uint8_t kSystemClassWithMembersAndTypes = 4;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kBinaryObjectString = 6;
constexpr std::uint8_t kBinaryArray = 7;
constexpr std::uint8_t kMemberPrimitiveTyped = 8;
constexpr std::uint8_t kMemberReference = 9;
constexpr std::uint8_t kObjectNull = 10;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kBinaryLibrary = 12;
constexpr std::uint8_t kObjectNullMultiple256 = 13;
constexpr std::uint8_t kObjectNullMultiple = 14;
constexpr std::uint8_t kArraySinglePrimitive = 15;
constexpr std::uint8_t kArraySingleObject = 16;
constexpr std::uint8_t kArraySingleString = 17;
}  // namespace record

namespace binary_type {
// Says what kind of value a member or array element holds. GraphWriter emits all of these except
// kObject and kSystemClass.
constexpr std::uint8_t kPrimitive = 0;
constexpr std::uint8_t kString = 1;
constexpr std::uint8_t kObject = 2;
constexpr std::uint8_t kSystemClass = 3;
constexpr std::uint8_t kClass = 4;
constexpr std::uint8_t kObjectArray = 5;
constexpr std::uint8_t kStringArray = 6;
constexpr std::uint8_t kPrimitiveArray = 7;
}  // namespace binary_type

namespace primitive {
// Follows kPrimitive or kPrimitiveArray to name the exact type. GraphWriter only needs kBoolean,
// kDouble and kInt32, the primitives a FieldValue can hold.
constexpr std::uint8_t kBoolean = 1;
constexpr std::uint8_t kByte = 2;
constexpr std::uint8_t kChar = 3;
constexpr std::uint8_t kDecimal = 5;
constexpr std::uint8_t kDouble = 6;
constexpr std::uint8_t kInt16 = 7;
constexpr std::uint8_t kInt32 = 8;
constexpr std::uint8_t kInt64 = 9;
constexpr std::uint8_t kSByte = 10;
constexpr std::uint8_t kSingle = 11;
constexpr std::uint8_t kTimeSpan = 12;
constexpr std::uint8_t kDateTime = 13;
constexpr std::uint8_t kUInt16 = 14;
constexpr std::uint8_t kUInt32 = 15;
constexpr std::uint8_t kUInt64 = 16;
}  // namespace primitive

inline constexpr const char* kDefaultLibrary =
    "Brumvale.Legacy, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Append-only byte buffer. Each writing method returns the writer itself, so a record reads as one
// chain in stream order.
class ByteWriter {
public:
    ByteWriter& u8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    ByteWriter& le(std::uint64_t v, int width) {
        // Lowest byte first, whatever the host's byte order: le(0x0102, 2) appends 02 01. Bits
        // above the given width are dropped.
        for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // The signed writers go through the unsigned type of the same width, which keeps the two's
    // complement bits: i16(-2) appends FE FF.
    ByteWriter& i16(std::int16_t v) { return le(static_cast<std::uint16_t>(v), 2); }
    ByteWriter& i32(std::int32_t v) { return le(static_cast<std::uint32_t>(v), 4); }
    ByteWriter& i64(std::int64_t v) { return le(static_cast<std::uint64_t>(v), 8); }
    ByteWriter& f32(float v) {
        std::uint32_t bits;
        // Copies the bit pattern instead of converting the number or casting the pointer: 1.0f
        // appends 00 00 80 3F.
        std::memcpy(&bits, &v, sizeof bits);
        return le(bits, 4);
    }
    ByteWriter& f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return le(bits, 8);
    }
    // The 7-bit variable-length prefix of a length-prefixed string.
    ByteWriter& length(std::uint32_t n) {
        // Seven bits per byte, lowest group first, with the high bit set while more follow: 300
        // becomes AC 02. The loop tests at its end so that a length of 0 still writes one zero
        // byte.
        do {
            std::uint8_t byte = n & 0x7f;
            n >>= 7;
            if (n != 0) byte |= 0x80;
            bytes_.push_back(byte);
        } while (n != 0);
        return *this;
    }
    ByteWriter& str(std::string_view text) {
        // The prefix counts bytes, not characters, so text outside ASCII has a larger length than
        // its character count.
        length(static_cast<std::uint32_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    ByteWriter& header(std::int32_t rootId = 1) {
        // Always 17 bytes: the record type and four 32-bit values. The root id has to match the id
        // given to the first object.
        return u8(record::kHeader).i32(rootId).i32(-1).i32(1).i32(0);
    }
    ByteWriter& library(std::int32_t id, std::string_view name = kDefaultLibrary) {
        return u8(record::kBinaryLibrary).i32(id).str(name);
    }
    ByteWriter& end() { return u8(record::kMessageEnd); }
    ByteWriter& nulls(std::size_t count) {
        // Picks the shortest record for the run: 1 takes one byte, 2 to 255 take two, and 256 or
        // more take five. Callers pass at least 1, since a count of 0 would still emit a record.
        if (count == 1) return u8(record::kObjectNull);
        if (count < 256) return u8(record::kObjectNullMultiple256).u8(static_cast<std::uint8_t>(count));
        return u8(record::kObjectNullMultiple).i32(static_cast<std::int32_t>(count));
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

struct Object;
struct Array;
using ObjectPtr = std::shared_ptr<Object>;
using ArrayPtr = std::shared_ptr<Array>;
// The same pointer used twice is written once and then referenced.
using SharedString = std::shared_ptr<const std::string>;

// Marks a null string member. It needs its own type because an empty std::string is a real value
// and is written as a string record.
struct NullString {};
struct ObjectField {
    // The type declared for the member. It is needed even when the object is null, because the
    // class record still has to name it.
    std::string className;
    ObjectPtr object;      // null writes ObjectNull
    bool inlined = false;  // written in place, as value types are
};
enum class ArrayKind { OfClass, OfObject, OfString, OfInt32 };
struct ArrayField {
    ArrayKind kind = ArrayKind::OfClass;
    std::string elementClass;  // OfClass only
    ArrayPtr array;            // null writes ObjectNull
};

using FieldValue = std::variant<bool, std::int32_t, double, std::string, SharedString, NullString,
                                ObjectField, ArrayField>;

struct Field {
    std::string name;
    FieldValue value;
};

struct Object {
    std::string className;
    std::vector<Field> fields;
    std::string library = kDefaultLibrary;
};

struct Array {
    std::vector<ObjectPtr> objects;                  // OfClass, OfObject (nullptr = null)
    std::vector<std::optional<std::string>> strings;  // OfString
    std::vector<std::int32_t> ints;                  // OfInt32
};

inline ObjectPtr object(std::string className, std::vector<Field> fields,
                        std::string library = kDefaultLibrary) {
    // All objects sharing a class name and library must list the same fields in the same order
    // with the same types, because only the first one written describes them.
    return std::make_shared<Object>(Object{std::move(className), std::move(fields), std::move(library)});
}
// Names the variant alternative outright. A bare character pointer also converts to bool, so
// choosing by conversion is best avoided.
inline FieldValue str(std::string text) { return FieldValue(std::in_place_type<std::string>, std::move(text)); }
// Each call makes a new identity. Two calls with equal text give two separate strings; only copies
// of one returned pointer are written as a reference.
inline SharedString sharedStr(std::string text) { return std::make_shared<const std::string>(std::move(text)); }
// Takes the declared class from the object itself, so the pointer must not be null; nullRef covers
// that case with an explicit name.
inline FieldValue ref(const ObjectPtr& o) { return ObjectField{o->className, o, false}; }
inline FieldValue nullRef(std::string className) { return ObjectField{std::move(className), nullptr, false}; }
inline FieldValue inlineValue(const ObjectPtr& o) { return ObjectField{o->className, o, true}; }
// The value holds the array by shared pointer, so copying it into two fields makes both refer to a
// single array record.
inline FieldValue classArray(std::string elementClass, std::vector<ObjectPtr> objects) {
    return ArrayField{ArrayKind::OfClass, std::move(elementClass),
                      std::make_shared<Array>(Array{std::move(objects), {}, {}})};
}
inline FieldValue nullClassArray(std::string elementClass) {
    return ArrayField{ArrayKind::OfClass, std::move(elementClass), nullptr};
}
inline FieldValue objectArray(std::vector<ObjectPtr> objects) {
    return ArrayField{ArrayKind::OfObject, {}, std::make_shared<Array>(Array{std::move(objects), {}, {}})};
}
inline FieldValue stringArray(std::vector<std::optional<std::string>> strings) {
    return ArrayField{ArrayKind::OfString, {}, std::make_shared<Array>(Array{{}, std::move(strings), {}})};
}
inline FieldValue int32Array(std::vector<std::int32_t> ints) {
    return ArrayField{ArrayKind::OfInt32, {}, std::make_shared<Array>(Array{{}, {}, std::move(ints)})};
}

class GraphWriter {
public:
    // Serves for one graph per writer: the buffer, the ids and the class table are never reset, so
    // a second call would append to the first stream. The root must not be null.
    std::vector<std::uint8_t> write(const ObjectPtr& root) {
        out_.header(1);
        // The root takes its id before anything else asks for one, so it gets 1 as the header
        // promises, and members pointing back to it resolve to that id.
        writeClass(*root, idFor(root.get()));
        while (!queue_.empty()) {
            // Copied before the pop because writing this entry can queue more. Records come out in
            // first-seen order, and no nested reference is followed by recursion.
            const Pending next = queue_.front();
            queue_.pop_front();
            if (next.object != nullptr) {
                writeClass(*next.object, next.id);
            } else {
                writeArray(*next.array, next.field, next.id);
            }
        }
        out_.end();
        return out_.bytes();
    }

private:
    struct Pending {
        const Object* object = nullptr;
        const Array* array = nullptr;
        // Keeps the declared kind and element class, which the Array itself does not store; unused
        // for objects.
        ArrayField field;
        std::int32_t id = 0;
    };
    // The library is part of the key, so equal class names from two libraries each get their own
    // full class record.
    struct ClassKey {
        std::string name;
        std::string library;
        bool operator<(const ClassKey& o) const {
            return name != o.name ? name < o.name : library < o.library;
        }
    };

    std::int32_t nextId() { return next_++; }

    std::int32_t idFor(const void* identity) {
        const auto it = ids_.find(identity);
        if (it != ids_.end()) return it->second;
        const std::int32_t id = nextId();
        ids_.emplace(identity, id);
        return id;
    }

    // Id of an object or array referenced from a member; queued on first sight.
    std::int32_t schedule(const Object* object, const Array* array, const ArrayField& field) {
        const void* identity = object != nullptr ? static_cast<const void*>(object) : array;
        // Must be read before idFor, which registers the address and would make every target look
        // known. A known target is not queued again, so shared objects are written once and cycles
        // end.
        const bool known = ids_.count(identity) != 0;
        const std::int32_t id = idFor(identity);
        if (!known) queue_.push_back(Pending{object, array, field, id});
        return id;
    }

    // Splits the description of one member in two: its kind goes to kinds, and any further detail
    // to extra. An int32 member followed by a string gives kinds 0, 1 and extra 8. Nothing may go
    // to out_ here, as the caller is in the middle of a class record.
    void writeTypeInfo(const FieldValue& value, std::vector<std::uint8_t>& kinds, ByteWriter& extra,
                       const std::string& library) {
        if (std::holds_alternative<bool>(value)) {
            kinds.push_back(binary_type::kPrimitive);
            extra.u8(primitive::kBoolean);
        } else if (std::holds_alternative<std::int32_t>(value)) {
            kinds.push_back(binary_type::kPrimitive);
            extra.u8(primitive::kInt32);
        } else if (std::holds_alternative<double>(value)) {
            kinds.push_back(binary_type::kPrimitive);
            extra.u8(primitive::kDouble);
        } else if (const auto* o = std::get_if<ObjectField>(&value)) {
            kinds.push_back(binary_type::kClass);
            // A null member has no object to ask, so the library of the object that owns the field
            // is used.
            extra.str(o->className).i32(libraryIdWithoutWriting(o->object ? o->object->library : library));
        } else if (const auto* a = std::get_if<ArrayField>(&value)) {
            switch (a->kind) {
                case ArrayKind::OfClass:
                    kinds.push_back(binary_type::kClass);
                    // A member is declared with the array type, such as "Item[]", whereas the
                    // array record in writeArray names just the element class.
                    extra.str(a->elementClass + "[]").i32(libraryIdWithoutWriting(library));
                    break;
                case ArrayKind::OfObject: kinds.push_back(binary_type::kObjectArray); break;
                case ArrayKind::OfString: kinds.push_back(binary_type::kStringArray); break;
                case ArrayKind::OfInt32:
                    kinds.push_back(binary_type::kPrimitiveArray);
                    extra.u8(primitive::kInt32);
                    break;
            }
        } else {
            // Plain, shared and null strings all end up here; they differ only in the value
            // written later.
            kinds.push_back(binary_type::kString);
        }
    }

    // Member type infos name a library by id before its record may have appeared; the id is
    // reserved here and the record written when an object of that library is first written.
    std::int32_t libraryIdWithoutWriting(const std::string& name) {
        const auto it = reserved_.find(name);
        if (it != reserved_.end()) return it->second;
        const auto written = libraries_.find(name);
        if (written != libraries_.end()) return written->second;
        const std::int32_t id = nextId();
        reserved_.emplace(name, id);
        return id;
    }

    void ensureLibrary(const std::string& name) {
        if (libraries_.count(name) != 0) return;
        const auto it = reserved_.find(name);
        // Uses the reserved id if there is one, so type infos already in the stream point to this
        // record.
        const std::int32_t id = it != reserved_.end() ? it->second : nextId();
        libraries_.emplace(name, id);
        out_.library(id, name);
    }

    void writeClass(const Object& object, std::int32_t id) {
        // Has to come first, because it may write a whole library record, which cannot sit inside
        // the class record started below.
        ensureLibrary(object.library);
        const ClassKey key{object.className, object.library};
        const auto known = classes_.find(key);
        if (known != classes_.end()) {
            // Refers to the id of the object that carried the full description, not to a separate
            // class id. The member values then follow directly.
            out_.u8(record::kClassWithId).i32(id).i32(known->second);
        } else {
            // Registered before the values are written, so an inlined member of the same class
            // already takes the short form.
            classes_.emplace(key, id);
            out_.u8(record::kClassWithMembersAndTypes).i32(id).str(object.className);
            out_.i32(static_cast<std::int32_t>(object.fields.size()));
            for (const Field& field : object.fields) out_.str(field.name);
            std::vector<std::uint8_t> kinds;
            ByteWriter extra;
            // Gathered aside because the stream wants every member's kind first and only then all
            // the details, both in field order.
            for (const Field& field : object.fields) writeTypeInfo(field.value, kinds, extra, object.library);
            for (const std::uint8_t kind : kinds) out_.u8(kind);
            for (const std::uint8_t byte : extra.bytes()) out_.u8(byte);
            // The lookup cannot fail, since ensureLibrary has just entered this library.
            out_.i32(libraries_.at(object.library));
        }
        for (const Field& field : object.fields) writeValue(field.value);
    }

    void writeString(const std::string& text) {
        // Takes a fresh id that is recorded nowhere, so equal plain strings are written in full
        // each time.
        out_.u8(record::kBinaryObjectString).i32(nextId()).str(text);
    }

    void writeValue(const FieldValue& value) {
        if (const auto* b = std::get_if<bool>(&value)) {
            // Primitives carry no record byte of their own; a reader knows their type from the
            // class description.
            out_.u8(*b ? 1 : 0);
        } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
            out_.i32(*i);
        } else if (const auto* d = std::get_if<double>(&value)) {
            out_.f64(*d);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            writeString(*s);
        } else if (const auto* shared = std::get_if<SharedString>(&value)) {
            // On first use the text is written in place and its address registered; later uses
            // find that address and write a reference.
            const auto it = ids_.find(shared->get());
            if (it != ids_.end()) {
                out_.u8(record::kMemberReference).i32(it->second);
            } else {
                const std::int32_t id = idFor(shared->get());
                out_.u8(record::kBinaryObjectString).i32(id).str(**shared);
            }
        } else if (std::holds_alternative<NullString>(value)) {
            out_.u8(record::kObjectNull);
        } else if (const auto* o = std::get_if<ObjectField>(&value)) {
            if (!o->object) {
                out_.u8(record::kObjectNull);
            } else if (o->inlined) {
                // A fresh id is used instead of idFor, so the address stays unregistered: an
                // object inlined twice is written twice under different ids.
                writeClass(*o->object, nextId());
            } else {
                // schedule only assigns an id and queues the target, so the reference may point to
                // a record that comes later in the stream.
                out_.u8(record::kMemberReference).i32(schedule(o->object.get(), nullptr, {}));
            }
        } else {
            const auto& a = std::get<ArrayField>(value);
            if (!a.array) {
                out_.u8(record::kObjectNull);
            } else {
                out_.u8(record::kMemberReference).i32(schedule(nullptr, a.array.get(), a));
            }
        }
    }

    // Array elements in order, each run of nulls as one null record.
    template <typename Elements, typename Write>
    void writeElements(const Elements& elements, Write write) {
        // For {null, null, a, null} this writes a run of 2, then a, then a run of 1. Elements must
        // be testable and dereferenceable, as shared pointers and optionals are; an optional
        // holding an empty string is not null.
        std::size_t nullRun = 0;
        for (const auto& element : elements) {
            if (!element) {
                ++nullRun;
                continue;
            }
            if (nullRun > 0) out_.nulls(nullRun);
            nullRun = 0;
            write(*element);
        }
        // Nulls at the end have no following element to flush them, so without this the array
        // would hold fewer entries than its stated length.
        if (nullRun > 0) out_.nulls(nullRun);
    }

    void writeObjectElements(const std::vector<ObjectPtr>& objects) {
        writeElements(objects, [this](const Object& element) {
            out_.u8(record::kMemberReference).i32(schedule(&element, nullptr, {}));
        });
    }

    void writeArray(const Array& array, const ArrayField& field, std::int32_t id) {
        switch (field.kind) {
            case ArrayKind::OfClass:
                // After the id come the array shape and its rank, 1, and then the length, which
                // counts null elements too.
                out_.u8(record::kBinaryArray).i32(id).u8(0 /* single */).i32(1);
                out_.i32(static_cast<std::int32_t>(array.objects.size()));
                out_.u8(binary_type::kClass).str(field.elementClass);
                // The array does not store a library, so the first element supplies it; an empty
                // array or a null first element falls back to kDefaultLibrary.
                out_.i32(libraryIdWithoutWriting(array.objects.empty() || !array.objects.front()
                                                     ? kDefaultLibrary
                                                     : array.objects.front()->library));
                writeObjectElements(array.objects);
                break;
            case ArrayKind::OfObject:
                out_.u8(record::kArraySingleObject).i32(id).i32(static_cast<std::int32_t>(array.objects.size()));
                writeObjectElements(array.objects);
                break;
            case ArrayKind::OfString:
                out_.u8(record::kArraySingleString).i32(id).i32(static_cast<std::int32_t>(array.strings.size()));
                // Strings are written in place, unlike objects, which go in as references and are
                // queued.
                writeElements(array.strings, [this](const std::string& text) { writeString(text); });
                break;
            case ArrayKind::OfInt32:
                out_.u8(record::kArraySinglePrimitive).i32(id).i32(static_cast<std::int32_t>(array.ints.size()));
                // The element type is stated once, so the integers follow as bare 4-byte values.
                out_.u8(primitive::kInt32);
                for (const std::int32_t v : array.ints) out_.i32(v);
                break;
        }
    }

    ByteWriter out_;
    // Starts at 1 because the root is the first to draw from it.
    std::int32_t next_ = 1;
    // Keyed by address for objects, arrays and shared strings. An address is only a reliable
    // identity while its owner is alive.
    std::map<const void*, std::int32_t> ids_;
    // Libraries whose record is already in the stream. An entry in reserved_ may still be waiting
    // for its record, and it stays there with the same id afterwards.
    std::map<std::string, std::int32_t> libraries_;
    std::map<std::string, std::int32_t> reserved_;
    std::map<ClassKey, std::int32_t> classes_;
    std::deque<Pending> queue_;
};

// Uses a new writer for each call, so ids start again at 1 and the same graph always gives the
// same bytes.
inline std::vector<std::uint8_t> serialize(const ObjectPtr& root) { return GraphWriter().write(root); }

}  // namespace bv::test::nrbf
