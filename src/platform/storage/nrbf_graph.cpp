/*
 * Holds a parsed object graph and answers queries on it. Values are tagged variants whose as...()
 * accessors return nothing when the kind or range does not fit. The reader fills a Graph through
 * add(), which stores objects in a vector and maps each id to its position; lookups go through
 * find(), so a reference is resolved only when asked for. reachableFrom() follows references,
 * while toText() prints them as ids.
 */
#include "platform/storage/nrbf_graph.h"

#include <cstdio>
#include <deque>
#include <limits>
#include <unordered_set>

namespace bv::storage::nrbf {

Value Value::boolean(bool value) {
    Value v;
    v.data_ = value;
    v.type_ = PrimitiveType::Boolean;
    return v;
}

// The type is only a label here: the caller must pass a value already sign-extended from its wire
// width, as nothing checks that it fits `type`.
Value Value::signedInt(PrimitiveType type, std::int64_t value) {
    Value v;
    v.data_ = value;
    v.type_ = type;
    return v;
}

Value Value::unsignedInt(PrimitiveType type, std::uint64_t value) {
    Value v;
    v.data_ = value;
    v.type_ = type;
    return v;
}

Value Value::floating(PrimitiveType type, double value) {
    Value v;
    v.data_ = value;
    v.type_ = type;
    return v;
}

Value Value::text(PrimitiveType type, std::string value) {
    Value v;
    v.data_ = std::move(value);
    v.type_ = type;
    return v;
}

// type_ keeps its default of Null, so primitiveType() cannot tell a reference from a null; kind()
// can.
Value Value::reference(std::int32_t id) {
    Value v;
    v.data_ = ObjectRef{id};
    return v;
}

std::optional<bool> Value::asBool() const {
    if (const auto* b = std::get_if<bool>(&data_)) return *b;
    return std::nullopt;
}

std::optional<std::int64_t> Value::asInt64() const {
    if (const auto* i = std::get_if<std::int64_t>(&data_)) return *i;
    if (const auto* u = std::get_if<std::uint64_t>(&data_)) {
        // Above the signed maximum the cast would come out negative, so such a value yields
        // nothing instead.
        if (*u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(*u);
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> Value::asUInt64() const {
    if (const auto* u = std::get_if<std::uint64_t>(&data_)) return *u;
    if (const auto* i = std::get_if<std::int64_t>(&data_)) {
        if (*i >= 0) return static_cast<std::uint64_t>(*i);
    }
    return std::nullopt;
}

std::optional<std::int32_t> Value::asInt32() const {
    // Widening first lets one range check serve signed and unsigned values: an unsigned 3000000000
    // passes asInt64() but is refused here.
    const auto wide = asInt64();
    if (!wide || *wide < std::numeric_limits<std::int32_t>::min() ||
        *wide > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*wide);
}

std::optional<double> Value::asDouble() const {
    if (const auto* d = std::get_if<double>(&data_)) return *d;
    // Integers convert too, but those beyond 2^53 in magnitude may be rounded to the nearest
    // double.
    if (const auto* i = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*i);
    if (const auto* u = std::get_if<std::uint64_t>(&data_)) return static_cast<double>(*u);
    return std::nullopt;
}

std::optional<std::int32_t> Value::referenceId() const {
    if (const auto* r = std::get_if<ObjectRef>(&data_)) return r->id;
    return std::nullopt;
}

const Value* ClassObject::member(std::string_view name) const {
    // Names and values are paired by index, so metadata must be set and hold at least as many
    // names as there are values. The first match wins if a name repeats.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (metadata->memberNames[i] == name) return &values[i];
    }
    return nullptr;
}

std::optional<bool> ClassObject::memberBool(std::string_view name) const {
    const Value* value = member(name);
    // An absent member and one of another kind both give nullopt; use member() to tell them apart.
    return value != nullptr ? value->asBool() : std::nullopt;
}

std::optional<std::int32_t> ClassObject::memberInt32(std::string_view name) const {
    const Value* value = member(name);
    return value != nullptr ? value->asInt32() : std::nullopt;
}

std::int32_t objectId(const Object& object) {
    return std::visit([](const auto& o) { return o.id; }, object);
}

const Object* Graph::find(std::int32_t id) const {
    const auto it = index_.find(id);
    // The pointer leads into the objects_ vector, so a later add() can invalidate it unless
    // reserve() made enough room.
    return it != index_.end() ? &objects_[it->second] : nullptr;
}

const ClassObject* Graph::rootClass() const {
    const Object* object = root();
    return object != nullptr ? std::get_if<ClassObject>(object) : nullptr;
}

const ClassObject* Graph::classObject(const Value& value) const {
    const auto id = value.referenceId();
    const Object* object = id ? find(*id) : nullptr;
    return object != nullptr ? std::get_if<ClassObject>(object) : nullptr;
}

const ArrayObject* Graph::array(const Value& value) const {
    const auto id = value.referenceId();
    const Object* object = id ? find(*id) : nullptr;
    return object != nullptr ? std::get_if<ArrayObject>(object) : nullptr;
}

const std::string* Graph::string(const Value& value) const {
    // Text held in the value comes first; otherwise the value must refer to a StringObject. A Char
    // or Decimal also counts as direct text, because both are stored as strings.
    if (const std::string* direct = value.asString()) return direct;
    const auto id = value.referenceId();
    const Object* object = id ? find(*id) : nullptr;
    const auto* text = object != nullptr ? std::get_if<StringObject>(object) : nullptr;
    return text != nullptr ? &text->value : nullptr;
}

void Graph::reserve(std::size_t objects) {
    objects_.reserve(objects);
    index_.reserve(objects);
}

void Graph::add(Object object) {
    // Runs before the push, while size() is still the new object's position and the id can be read
    // from an object not yet moved from. For a repeated id emplace() keeps the first position, so
    // find() would not reach the later object; the reader refuses duplicates beforehand.
    index_.emplace(objectId(object), objects_.size());
    objects_.push_back(std::move(object));
}

std::vector<std::int32_t> Graph::reachableFrom(std::int32_t id) const {
    std::vector<std::int32_t> order;
    std::unordered_set<std::int32_t> seen;
    std::deque<std::int32_t> queue;
    // An unknown start id gives an empty list.
    if (find(id) == nullptr) return order;
    queue.push_back(id);
    seen.insert(id);
    const auto visitValue = [&](const Value& value) {
        const auto ref = value.referenceId();
        // Ids are marked when queued, not when visited, so an object with two referrers is queued
        // once and cycles end. If 1 refers to 2 and 3, and 2 refers to 3 and 1, the result is 1,
        // 2, 3. Ids that match no object are skipped.
        if (ref && find(*ref) != nullptr && seen.insert(*ref).second) queue.push_back(*ref);
    };
    while (!queue.empty()) {
        const std::int32_t current = queue.front();
        queue.pop_front();
        order.push_back(current);
        const Object& object = *find(current);
        if (const auto* c = std::get_if<ClassObject>(&object)) {
            for (const Value& v : c->values) visitValue(v);
        } else if (const auto* a = std::get_if<ArrayObject>(&object)) {
            for (const Value& v : a->elements) visitValue(v);
        }
    }
    return order;
}

namespace {

std::string quote(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        // Escaping quotes, backslashes and control bytes keeps each object on one line of
        // toText(): a newline becomes \x0a. Bytes from 0x80 up pass through, so UTF-8 text stays
        // readable.
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            result += hex;
        } else {
            result += c;
        }
    }
    return result + "\"";
}

std::string format(const Value& value) {
    // kind() is the index of the variant's active alternative, so Kind must list its members in
    // the variant's order. That match is also why each accessor can be dereferenced without a
    // check.
    switch (value.kind()) {
        case Value::Kind::Null: return "null";
        case Value::Kind::Bool: return *value.asBool() ? "true" : "false";
        case Value::Kind::Int: return std::to_string(*value.asInt64());
        case Value::Kind::UInt: return std::to_string(*value.asUInt64());
        case Value::Kind::Float: {
            char text[32];
            // Seventeen significant digits are enough to tell any two doubles apart.
            std::snprintf(text, sizeof text, "%.17g", *value.asDouble());
            return text;
        }
        case Value::Kind::String: return quote(*value.asString());
        case Value::Kind::Reference: return std::string("#").append(std::to_string(*value.referenceId()));
    }
    return "?";
}

}  // namespace

std::string Graph::toText() const {
    std::string out;
    // Lines follow storage order. An object of class Foo with id 1 could read: #1 Foo {a=5, b=#2};
    // a 2 by 3 array begins with array[2,3].
    for (const Object& object : objects_) {
        out.append("#").append(std::to_string(objectId(object))).append(" ");
        if (const auto* c = std::get_if<ClassObject>(&object)) {
            out.append(c->className()).append(" {");
            for (std::size_t i = 0; i < c->values.size(); ++i) {
                if (i > 0) out.append(", ");
                out.append(c->memberName(i)).append("=").append(format(c->values[i]));
            }
            out.append("}");
        } else if (const auto* a = std::get_if<ArrayObject>(&object)) {
            out.append("array[");
            for (std::size_t i = 0; i < a->lengths.size(); ++i) {
                if (i > 0) out.append(",");
                out.append(std::to_string(a->lengths[i]));
            }
            out.append("] {");
            for (std::size_t i = 0; i < a->elements.size(); ++i) {
                if (i > 0) out.append(", ");
                out.append(format(a->elements[i]));
            }
            out.append("}");
        } else {
            out += quote(std::get<StringObject>(object).value);
        }
        out += "\n";
    }
    return out;
}

}  // namespace bv::storage::nrbf
