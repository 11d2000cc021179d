/*
 * Checks the NRBF reader against byte streams made in memory. Some come from object trees that
 * b::serialize turns into bytes, others are written record by record with ByteWriter where a test
 * needs exact bytes and offsets. readOk turns a valid stream into a graph, which the tests follow
 * from the root by member, index or object id. Broken streams go straight to read, and its error
 * text is compared. The last test goes through files on disk and the size limit.
 */
#include "platform/storage/nrbf_reader.h"

#include "platform/storage/nrbf_builder.h"
#include "platform/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace bv::storage::nrbf {
namespace {

namespace b = bv::test::nrbf;
using b::ByteWriter;

constexpr const char* kOtherLibrary = "Other.Records, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";

b::ObjectPtr chapter(bool unlocked, int levels) {
    return b::object("Chapter", {{"isUnlock", unlocked}, {"unlockLevels", levels}});
}
b::ObjectPtr vehicle(bool unlocked) { return b::object("Vehicle", {{"isUnlock", unlocked}}); }

// Classes, a nested value written in place, arrays of classes with null runs of every kind,
// strings (one shared), ClassWithId reuse, a second library and member references.
b::ObjectPtr representativeSave() {
    const b::SharedString shared = b::sharedStr("player one");
    std::vector<b::ObjectPtr> chapters = {chapter(true, 20), chapter(false, 1), nullptr,
                                          nullptr, nullptr, chapter(true, 3)};
    // 300 nulls are more than the 255 that a one-byte run count can hold, so this run needs the
    // record with a four-byte count. The vehicle after it shows that reading resumes at the right
    // index.
    std::vector<b::ObjectPtr> manyNulls(300, nullptr);
    manyNulls.push_back(vehicle(true));
    return b::object("Save", {
        {"isFirstTime", false},
        {"coins", 1250},
        {"ratio", 0.25},
        {"name", shared},
        {"alias", shared},
        {"motto", b::str("say \"hi\"")},
        {"nickname", b::NullString{}},
        {"chapters", b::classArray("Chapter", chapters)},
        {"bikes", b::classArray("Vehicle", {vehicle(true), nullptr, vehicle(false)})},
        {"garage", b::objectArray(manyNulls)},
        {"tags", b::stringArray({"a", std::nullopt, "b"})},
        {"scores", b::int32Array({1, -2, 300})},
        {"oldDate", b::ref(b::object("Stamp", {{"year", 2021}, {"month", 7}}))},
        {"badge", b::inlineValue(b::object("Badge", {{"kind", 2}}, kOtherLibrary))},
        {"missing", b::nullRef("Stamp")},
        {"noArray", b::nullClassArray("Chapter")},
    });
}

// Reads a stream that is expected to be valid and moves the graph out of the result. On failure it
// records the reader's error and returns an empty graph, because gtest's ASSERT macros cannot be
// used in a function that returns a value. Callers therefore still check the pointers they take
// from the graph.
Graph readOk(const std::vector<std::uint8_t>& bytes) {
    ReadResult result = read(bytes);
    EXPECT_TRUE(result) << result.error;
    return result ? std::move(*result.graph) : Graph{};
}

TEST(NrbfReader, ReadsARepresentativeGraph) {
    const std::vector<std::uint8_t> bytes = b::serialize(representativeSave());
    const Graph graph = readOk(bytes);
    EXPECT_EQ(graph.bytesRead(), bytes.size());
    const ClassObject* save = graph.rootClass();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->className(), "Save");
    EXPECT_EQ(save->libraryName(), b::kDefaultLibrary);
    EXPECT_EQ(save->memberBool("isFirstTime"), false);
    EXPECT_EQ(save->memberInt32("coins"), 1250);
    EXPECT_EQ(save->member("ratio")->asDouble(), 0.25);
    // A missing member and a member of another type both give nullopt, not 0 or a converted value,
    // so a caller can tell them from a stored 0.
    EXPECT_EQ(save->memberInt32("absent"), std::nullopt);
    EXPECT_EQ(save->memberInt32("isFirstTime"), std::nullopt);  // a bool is not an integer

    EXPECT_EQ(*graph.string(*save->member("name")), "player one");
    EXPECT_TRUE(save->member("alias")->referenceId().has_value());  // second use is a reference
    EXPECT_EQ(*graph.string(*save->member("alias")), "player one");
    EXPECT_EQ(*graph.string(*save->member("motto")), "say \"hi\"");
    EXPECT_TRUE(save->member("nickname")->isNull());
    EXPECT_TRUE(save->member("missing")->isNull());
    EXPECT_TRUE(save->member("noArray")->isNull());

    const ArrayObject* chapters = graph.array(*save->member("chapters"));
    ASSERT_NE(chapters, nullptr);
    EXPECT_EQ(chapters->layout, ArrayLayout::Binary);
    ASSERT_EQ(chapters->size(), 6u);
    const ClassObject* first = graph.classObject(chapters->at(0));
    const ClassObject* last = graph.classObject(chapters->at(5));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(first->memberInt32("unlockLevels"), 20);
    EXPECT_EQ(last->memberBool("isUnlock"), true);
    EXPECT_EQ(last->memberInt32("unlockLevels"), 3);
    EXPECT_EQ(first->metadata, last->metadata);  // the later Chapter came as ClassWithId
    // The three nulls may share one record in the stream but must fill one element apiece,
    // otherwise the last chapter would not be at index 5.
    for (std::size_t i = 2; i <= 4; ++i) EXPECT_TRUE(chapters->at(i).isNull()) << i;

    const ArrayObject* bikes = graph.array(*save->member("bikes"));
    ASSERT_NE(bikes, nullptr);
    ASSERT_EQ(bikes->size(), 3u);
    EXPECT_EQ(graph.classObject(bikes->at(0))->memberBool("isUnlock"), true);
    EXPECT_TRUE(bikes->at(1).isNull());
    EXPECT_EQ(graph.classObject(bikes->at(2))->memberBool("isUnlock"), false);

    const ArrayObject* garage = graph.array(*save->member("garage"));
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->layout, ArrayLayout::SingleObject);
    ASSERT_EQ(garage->size(), 301u);
    EXPECT_TRUE(garage->at(299).isNull());
    EXPECT_EQ(graph.classObject(garage->at(300))->className(), "Vehicle");

    const ArrayObject* tags = graph.array(*save->member("tags"));
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(*graph.string(tags->at(0)), "a");
    EXPECT_TRUE(tags->at(1).isNull());
    EXPECT_EQ(*graph.string(tags->at(2)), "b");

    const ArrayObject* scores = graph.array(*save->member("scores"));
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->layout, ArrayLayout::SinglePrimitive);
    EXPECT_EQ(scores->at(1).asInt32(), -2);
    EXPECT_EQ(scores->at(2).primitiveType(), PrimitiveType::Int32);

    const ClassObject* stamp = graph.classObject(*save->member("oldDate"));
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->memberInt32("year"), 2021);

    const ClassObject* badge = graph.classObject(*save->member("badge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->libraryName(), kOtherLibrary);
    EXPECT_EQ(badge->memberInt32("kind"), 2);
}

TEST(NrbfReader, CyclesAreSafeToTraverse) {
    // The nodes refer to each other, so a starts without fields and gets them once c exists. Both
    // list next before self, so they have the same member order and can share one class
    // description.
    auto a = b::object("Node", {});
    auto c = b::object("Node", {{"next", b::ref(a)}, {"self", b::nullRef("Node")}});
    a->fields.push_back({"next", b::ref(c)});
    a->fields.push_back({"self", b::ref(a)});
    const Graph graph = readOk(b::serialize(a));
    a->fields.clear();  // the fixture's own objects form the cycle too; release them
    const ClassObject* root = graph.rootClass();
    ASSERT_NE(root, nullptr);
    const ClassObject* next = graph.classObject(*root->member("next"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(graph.classObject(*next->member("next")), root);
    // next and self lead back to nodes already seen, so a walk that did not remember them would
    // never end. The text form stays finite because it prints references as ids.
    EXPECT_EQ(graph.reachableFrom(graph.rootId()).size(), 2u);
    EXPECT_EQ(graph.toText(), "#1 Node {next=#3, self=#1}\n#3 Node {next=#1, self=null}\n");
}

TEST(NrbfReader, ReadsEveryPrimitiveTypeAndUntypedRecords) {
    namespace p = b::primitive;
    ByteWriter w;
    w.header(1);
    // A system class with one member of each primitive type.
    const std::vector<std::pair<const char*, std::uint8_t>> members = {
        {"bool", p::kBoolean}, {"byte", p::kByte},     {"char", p::kChar},    {"dec", p::kDecimal},
        {"dbl", p::kDouble},   {"i16", p::kInt16},     {"i32", p::kInt32},    {"i64", p::kInt64},
        {"sb", p::kSByte},     {"sgl", p::kSingle},    {"ts", p::kTimeSpan},  {"dt", p::kDateTime},
        {"u16", p::kUInt16},   {"u32", p::kUInt32},    {"u64", p::kUInt64}};
    w.u8(b::record::kSystemClassWithMembersAndTypes).i32(1).str("System.Sample");
    w.i32(static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) w.str(m.first);
    // Type tags come in two passes: first one binary type per member, then the primitive type of
    // each. The values follow in the same member order.
    for (std::size_t i = 0; i < members.size(); ++i) w.u8(b::binary_type::kPrimitive);
    for (const auto& m : members) w.u8(m.second);
    w.u8(1).u8(200).u8(0xc3).u8(0xa9).str("12.50").f64(-1.5).i16(-300).i32(-70000).i64(-5000000000LL);
    w.u8(0xfe).f32(2.5f).i64(-10).i64(0x4000000000000001LL).le(65535, 2).le(4000000000u, 4);
    w.le(18446744073709551615ull, 8);
    // An untyped class whose members are records; a rank-2 rectangular and a jagged array.
    w.library(2);
    // This record carries member names but no types, so each of its four members must arrive as a
    // complete record with its own type byte. The final 2 is the id of the library declared just
    // before.
    w.u8(b::record::kClassWithMembers).i32(3).str("Loose").i32(4).str("n").str("s").str("grid").str("rows").i32(2);
    w.u8(b::record::kMemberPrimitiveTyped).u8(p::kInt64).i64(42);
    w.u8(b::record::kBinaryObjectString).i32(4).str("text");
    // Objects 5 and 6 are defined only further on, so the reader must accept a reference before
    // its target has been read.
    w.u8(b::record::kMemberReference).i32(5);
    w.u8(b::record::kMemberReference).i32(6);
    // Array kind 2 is rectangular, here with rank 2 and lengths 2 and 3. That calls for 2 * 3 = 6
    // values, which the loop writes as 0, 10 and so on up to 50.
    w.u8(b::record::kBinaryArray).i32(5).u8(2).i32(2).i32(2).i32(3).u8(b::binary_type::kPrimitive).u8(p::kInt32);
    for (int i = 0; i < 6; ++i) w.i32(i * 10);
    // Array kind 1 is jagged: rank 1, two elements, and an element type of int32 array. The
    // elements are a reference to array 7, again defined later, and a null.
    w.u8(b::record::kBinaryArray).i32(6).u8(1).i32(1).i32(2).u8(b::binary_type::kPrimitiveArray).u8(p::kInt32);
    w.u8(b::record::kMemberReference).i32(7).u8(b::record::kObjectNull);
    w.u8(b::record::kArraySinglePrimitive).i32(7).i32(2).u8(p::kInt32).i32(8).i32(9);
    w.end();

    const Graph graph = readOk(w.bytes());
    const ClassObject* sample = graph.rootClass();
    ASSERT_NE(sample, nullptr);
    EXPECT_TRUE(sample->metadata->systemClass);
    EXPECT_EQ(sample->memberBool("bool"), true);
    EXPECT_EQ(sample->member("byte")->asInt32(), 200);
    EXPECT_EQ(*sample->member("char")->asString(), "é");
    EXPECT_EQ(*sample->member("dec")->asString(), "12.50");
    EXPECT_EQ(sample->member("dbl")->asDouble(), -1.5);
    EXPECT_EQ(sample->member("i16")->asInt32(), -300);
    EXPECT_EQ(sample->member("i32")->asInt32(), -70000);
    EXPECT_EQ(sample->member("i64")->asInt64(), -5000000000LL);
    // -5000000000 is below the int32 range, so the narrower getter gives nullopt instead of a
    // truncated number. The largest u64 value does the same with asInt64 below.
    EXPECT_EQ(sample->member("i64")->asInt32(), std::nullopt);
    EXPECT_EQ(sample->member("sb")->asInt32(), -2);
    EXPECT_EQ(sample->member("sgl")->asDouble(), 2.5);
    EXPECT_EQ(sample->member("ts")->asInt64(), -10);
    EXPECT_EQ(sample->member("ts")->primitiveType(), PrimitiveType::TimeSpan);
    EXPECT_EQ(sample->member("dt")->asUInt64(), 0x4000000000000001ull);
    EXPECT_EQ(sample->member("u16")->asInt32(), 65535);
    EXPECT_EQ(sample->member("u32")->asInt64(), 4000000000LL);
    EXPECT_EQ(sample->member("u64")->asUInt64(), 18446744073709551615ull);
    EXPECT_EQ(sample->member("u64")->asInt64(), std::nullopt);

    // The root holds only primitives and nothing refers to object 3, so it is fetched by id.
    // get_if gives null both for a null pointer and for an object of another kind.
    const auto* loose = std::get_if<ClassObject>(graph.find(3));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->member("n")->asInt64(), 42);
    EXPECT_EQ(*graph.string(*loose->member("s")), "text");
    const ArrayObject* grid = graph.array(*loose->member("grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->arrayType, BinaryArrayType::Rectangular);
    EXPECT_EQ(grid->lengths, (std::vector<std::int32_t>{2, 3}));
    // Elements are kept in one flat list: row 1, column 2 is index 1 * 3 + 2 = 5, which holds 5 *
    // 10 = 50.
    EXPECT_EQ(grid->at(5).asInt32(), 50);
    const ArrayObject* rows = graph.array(*loose->member("rows"));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->arrayType, BinaryArrayType::Jagged);
    EXPECT_EQ(graph.array(rows->at(0))->at(1).asInt32(), 9);
    EXPECT_TRUE(rows->at(1).isNull());
}

// Tries each proper prefix, from 0 bytes to one byte short of the whole, so losing just the final
// byte must be an error too. ASSERT stops at the shortest prefix that is wrongly accepted.
TEST(NrbfReader, EveryTruncationIsAnError) {
    const std::vector<std::uint8_t> bytes = b::serialize(representativeSave());
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const ReadResult result = read(std::span(bytes.data(), size));
        ASSERT_FALSE(result) << "prefix of " << size << " bytes";
        EXPECT_TRUE(result.error.starts_with("nrbf: ")) << result.error;
    }
}

struct Malformed {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// Copies the first size bytes of a stream. size must not exceed the stream's length, or the end
// iterator would run past the buffer.
std::vector<std::uint8_t> cut(const ByteWriter& w, std::size_t size) {
    return {w.bytes().begin(), w.bytes().begin() + static_cast<std::ptrdiff_t>(size)};
}

TEST(NrbfReader, MalformedStreamsNameTheRecordAndOffset) {
    using namespace b::record;
    // A small valid stream, with the offsets of its records.
    ByteWriter base;
    base.header(1);
    // The header is one type byte and four int32 fields, 1 + 4 * 4 = 17 bytes. The table below
    // uses 17 directly as the offset of the first record after it.
    const std::size_t lib = base.size();  // 17
    base.library(2, "Lib");
    const std::size_t cls = base.size();
    // isUnlock is a primitive, so its value byte belongs to the class record itself; label is a
    // string and arrives as a record of its own at text. A cut exactly at text is therefore
    // reported against the class, as no new record has begun.
    base.u8(kClassWithMembersAndTypes).i32(1).str("Item").i32(2).str("isUnlock").str("label");
    base.u8(b::binary_type::kPrimitive).u8(b::binary_type::kString).u8(b::primitive::kBoolean).i32(2);
    base.u8(1);
    const std::size_t text = base.size();
    base.u8(kBinaryObjectString).i32(3).str("hello");
    const std::size_t end = base.size();
    base.end();
    ASSERT_TRUE(read(base.bytes())) << read(base.bytes()).error;

    const auto at = [](std::size_t offset) { return " at offset " + std::to_string(offset); };
    // Puts a header with root id 1 before the given records, so the first of them is at offset 17.
    // No MessageEnd is added; a body that needs one calls end itself.
    const auto stream = [](auto body) {
        ByteWriter w;
        w.header(1);
        body(w);
        return w.bytes();
    };
    // Offsets point at the start of a record, not at the failing byte. At lib + 7, one type byte,
    // four id bytes and a length byte leave one character of three. In the unknown reference case
    // the array header ends at 17 + 9 = 26, the null takes one byte and the reference sits at 27.
    // An unexpected record is given with its own offset but the name of the object around it: the
    // null run as a member is at 17 + 13 = 30. In the overlong prefix, the fifth byte 0x10 would
    // set bit 32.
    std::vector<Malformed> cases = {
        {"empty", {}, "nrbf: truncated SerializationHeader at offset 0"},
        {"cut in header", cut(base, 9), "nrbf: truncated SerializationHeader at offset 0"},
        {"cut in library", cut(base, lib + 3), "nrbf: truncated BinaryLibrary" + at(lib)},
        {"cut in library name", cut(base, lib + 7),
         "nrbf: string length 3 beyond remaining bytes in BinaryLibrary" + at(lib)},
        {"cut in class header", cut(base, cls + 3), "nrbf: truncated ClassWithMembersAndTypes" + at(cls)},
        {"cut before a member", cut(base, text), "nrbf: truncated ClassWithMembersAndTypes" + at(cls)},
        {"cut in string", cut(base, text + 3), "nrbf: truncated BinaryObjectString" + at(text)},
        {"no MessageEnd", cut(base, end), "nrbf: stream ends without MessageEnd" + at(end)},
        {"not a stream", {7, 0, 0}, "nrbf: stream does not start with a SerializationHeader (record type 7 at offset 0)"},
        {"version", ByteWriter().u8(0).i32(1).i32(-1).i32(2).i32(0).end().bytes(),
         "nrbf: unsupported version 2.0 in SerializationHeader at offset 0"},
        {"bad record type", stream([](ByteWriter& w) { w.u8(99); }), "nrbf: unknown record type 99 at offset 17"},
        {"method call", stream([](ByteWriter& w) { w.u8(21); }), "nrbf: unsupported record MethodCall at offset 17"},
        {"huge string length", stream([](ByteWriter& w) { w.u8(kBinaryLibrary).i32(2).length(0x7fffffff).u8('x'); }),
         "nrbf: string length 2147483647 beyond remaining bytes in BinaryLibrary at offset 17"},
        {"overlong length prefix",
         stream([](ByteWriter& w) { w.u8(kBinaryLibrary).i32(2).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x10); }),
         "nrbf: bad string length in BinaryLibrary at offset 17"},
        {"member count beyond bytes",
         stream([](ByteWriter& w) { w.library(2).u8(kClassWithMembersAndTypes).i32(1).str("X").i32(1000000).str("a"); }),
         "nrbf: member count 1000000 beyond remaining bytes in ClassWithMembersAndTypes at offset " +
             std::to_string(17 + 6 + std::strlen(b::kDefaultLibrary))},
        {"array length beyond bytes",
         stream([](ByteWriter& w) { w.u8(kArraySinglePrimitive).i32(1).i32(1000).u8(b::primitive::kInt32).i32(5).i32(6); }),
         "nrbf: length 1000 beyond remaining bytes in ArraySinglePrimitive at offset 17"},
        {"negative array length", stream([](ByteWriter& w) { w.u8(kArraySingleObject).i32(1).i32(-1); }),
         "nrbf: negative length -1 in ArraySingleObject at offset 17"},
        {"bad primitive type", stream([](ByteWriter& w) { w.u8(kArraySinglePrimitive).i32(1).i32(1).u8(4).i32(0); }),
         "nrbf: bad primitive type 4 in ArraySinglePrimitive at offset 17"},
        {"unknown reference",
         stream([](ByteWriter& w) { w.u8(kArraySingleObject).i32(1).i32(2).u8(kObjectNull).u8(kMemberReference).i32(77).end(); }),
         "nrbf: unknown object id 77 referenced by MemberReference at offset 27"},
        {"unknown metadata", stream([](ByteWriter& w) { w.u8(kClassWithId).i32(1).i32(9).end(); }),
         "nrbf: unknown metadata id 9 in ClassWithId at offset 17"},
        {"unknown library", stream([](ByteWriter& w) { w.u8(kClassWithMembers).i32(1).str("X").i32(0).i32(5).end(); }),
         "nrbf: unknown library id 5 in ClassWithMembers at offset 17"},
        {"duplicate id",
         stream([](ByteWriter& w) { w.u8(kBinaryObjectString).i32(1).str("a").u8(kBinaryObjectString).i32(1).str("b").end(); }),
         "nrbf: duplicate object id 1 in BinaryObjectString at offset 24"},
        {"null run beyond array",
         stream([](ByteWriter& w) { w.u8(kArraySingleObject).i32(1).i32(2).u8(kObjectNullMultiple256).u8(5).end(); }),
         "nrbf: null run of 5 beyond array length in ArraySingleObject at offset 17"},
        {"null run as a member",
         stream([](ByteWriter& w) { w.u8(kSystemClassWithMembers).i32(1).str("X").i32(1).str("a").u8(kObjectNullMultiple256).u8(2).end(); }),
         "nrbf: unexpected ObjectNullMultiple256 in SystemClassWithMembers at offset 30"},
        {"MessageEnd inside an object",
         stream([](ByteWriter& w) { w.u8(kArraySingleString).i32(1).i32(1).end(); }),
         "nrbf: unexpected MessageEnd in ArraySingleString at offset 26"},
        {"root not present", stream([](ByteWriter& w) { w.u8(kBinaryObjectString).i32(2).str("a").end(); }),
         "nrbf: root object id 1 not found"},
        {"nulls beyond the value limit",
         stream([](ByteWriter& w) { w.u8(kArraySingleObject).i32(1).i32(2000000).u8(kObjectNullMultiple).i32(2000000).end(); }),
         "nrbf: 2000000 more values exceed the limit of 1048576 in ArraySingleObject at offset 17"},
        {"dimensions beyond the value limit",
         stream([](ByteWriter& w) {
             // Each length is within the limit alone, but the product is 10^15, which does not fit
             // in 32 bits, so a wrapped count must not slip under the limit. No elements follow:
             // the error has to come from the dimensions.
             w.u8(kBinaryArray).i32(1).u8(2).i32(3).i32(100000).i32(100000).i32(100000).u8(b::binary_type::kObject).end();
         }),
         "nrbf: element count beyond the limit of 1048576 in BinaryArray at offset 17"},
    };
    // Inline records nested deeper than the limit.
    ByteWriter deep;
    // The root record takes 1 + 4 + 5 + 4 + 5 + 1 = 20 bytes. It declares one member of object
    // type, so that member's value is the record that follows.
    deep.header(1).u8(kSystemClassWithMembersAndTypes).i32(1).str("Node").i32(1).str("next").u8(b::binary_type::kObject);
    // A ClassWithId is 9 bytes: type, own id, and the id of the object whose metadata it reuses.
    // Having the same single member, it leads straight into the next one and nests a level deeper.
    for (int i = 0; i < 100; ++i) deep.u8(kClassWithId).i32(2 + i).i32(1);
    // The record for i is at level i + 2, so i = 63 is level 65, the first past the limit. Its
    // offset is 17 + 20 + 567 = 604.
    const std::size_t deepest = 17 + 20 + 63 * 9;  // the root is level 1
    cases.push_back({"nesting", deep.bytes(), "nrbf: nesting deeper than 64 in ClassWithId" + at(deepest)});

    for (const Malformed& c : cases) {
        const ReadResult result = read(c.bytes);
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(result.error, c.error) << c.name;
    }
}

TEST(NrbfReader, NullRunsWithinTheLimitAreCheap) {
    ByteWriter w;
    // A null run costs a few bytes whatever its length, so the stream's size cannot bound it; the
    // limit of 1048576 values does. 100000 is under that limit and must be accepted.
    w.header(1).u8(b::record::kArraySingleObject).i32(1).i32(100000).nulls(100000).end();
    const Graph graph = readOk(w.bytes());
    const auto* array = std::get_if<ArrayObject>(graph.root());
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->size(), 100000u);
    EXPECT_TRUE(array->at(99999).isNull());
}

TEST(NrbfReader, ReadsFilesWithinTheSizeLimit) {
    bv::test::TempDir dir;
    const auto bytes = b::serialize(vehicle(true));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before readFile opens it.
    std::ofstream(dir / "save", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const ReadResult ok = readFile(dir / "save");
    ASSERT_TRUE(ok) << ok.error;
    EXPECT_EQ(ok.graph->rootClass()->memberBool("isUnlock"), true);

    ReaderLimits small;
    // The header alone takes 17 bytes, so a limit of 8 must reject the same file that was just
    // read. An absent file is also reported through error, in different words.
    small.maxFileBytes = 8;
    EXPECT_NE(readFile(dir / "save", small).error.find("larger than 8 bytes"), std::string::npos);
    EXPECT_NE(readFile(dir / "absent").error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace bv::storage::nrbf
