/*
 * Turns the parsed object graph of a legacy save into a GameData. gameDataFromGraph checks the
 * class of the root, copies the plain values straight from it and passes the arrays to readArray,
 * which resolves each element through objectOfClass and fills a record with the small reader it is
 * given. Only an absent or wrong root makes the whole result empty; below that, data that does not
 * fit leaves a default or an empty entry.
 */
#include "progress/legacy_records.h"

#include <string_view>

#include "platform/storage/nrbf_graph.h"

namespace bv::progress {

namespace {

using storage::nrbf::ArrayObject;
using storage::nrbf::ClassObject;
using storage::nrbf::Graph;
using storage::nrbf::Value;

// Leaves `out` untouched when the member gives no value, so the caller must pass a field that
// already holds its default.
void readBool(const ClassObject& object, std::string_view name, bool& out) {
    if (auto value = object.memberBool(name)) out = *value;
}

void readInt(const ClassObject& object, std::string_view name, std::int32_t& out) {
    if (auto value = object.memberInt32(name)) out = *value;
}

// Accepts a null value so that the result of member() can be passed in directly; a null, a
// non-object and an object of another class all come back as nullptr.
const ClassObject* objectOfClass(const Graph& graph, const Value* value, std::string_view className) {
    if (value == nullptr) return nullptr;
    const ClassObject* object = graph.classObject(*value);
    return object != nullptr && object->className() == className ? object : nullptr;
}

// T appears in no parameter and has to be named by the caller. An absent member and an empty array
// both give an empty result, while an array of object, null, object gives three entries with the
// middle one empty.
template <class T, class Read>
LegacyArray<T> readArray(const Graph& graph, const ClassObject& owner, std::string_view member,
                         std::string_view elementClass, Read read) {
    LegacyArray<T> result;
    const Value* value = owner.member(member);
    const ArrayObject* array = value != nullptr ? graph.array(*value) : nullptr;
    if (array == nullptr) return result;
    result.reserve(array->size());
    for (const Value& element : array->elements) {
        if (const ClassObject* object = objectOfClass(graph, &element, elementClass)) {
            // A fresh record per element, so a missing member falls back to its default and not to
            // the value of the element before.
            T record;
            read(*object, record);
            result.emplace_back(record);
        } else {
            result.emplace_back(std::nullopt);
        }
    }
    return result;
}

void readChapters(const ClassObject& o, Chapters& r) {
    readBool(o, "isUnlock", r.isUnlock);
    // Set directly because readInt needs a plain integer; the optional keeps "absent" apart from a
    // stored 0.
    if (auto levels = o.memberInt32("unlockLevels")) r.unlockLevels = *levels;
}

void readBike(const ClassObject& o, PlayerBike& r) { readBool(o, "isUnlock", r.isUnlock); }

void readGun(const ClassObject& o, PlayerGun& r) {
    readBool(o, "isUnlock", r.isUnlock);
    readInt(o, "Ammo", r.Ammo);
}

void readCharacter(const ClassObject& o, Character& r) { readBool(o, "isUnlock", r.isUnlock); }

void readDate(const ClassObject& o, DateAndTime& r) {
    readInt(o, "year", r.year);
    readInt(o, "month", r.month);
    readInt(o, "day", r.day);
    readInt(o, "hour", r.hour);
    readInt(o, "minute", r.minute);
    readInt(o, "second", r.second);
}

}  // namespace

std::optional<GameData> gameDataFromGraph(const Graph& graph) {
    const ClassObject* root = graph.rootClass();
    if (root == nullptr || root->className() != "GameData") return std::nullopt;
    GameData data;
    readBool(*root, "unlockGame", data.unlockGame);
    readBool(*root, "isFirstTime", data.isFirstTime);
    readBool(*root, "isConsentAccept", data.isConsentAccept);
    readBool(*root, "removeAds", data.removeAds);
    readBool(*root, "isUnlimitedAmmo", data.isUnlimitedAmmo);
    readInt(*root, "coins", data.coins);
    data.chapters = readArray<Chapters>(graph, *root, "chapters", "Chapters", readChapters);
    readInt(*root, "continuesDaysPlaying", data.continuesDaysPlaying);
    data.Bikes = readArray<PlayerBike>(graph, *root, "Bikes", "PlayerBike", readBike);
    // The vehicle arrays differ only in member name: their elements are all matched against the
    // class "PlayerBike", and another name here would turn each of them into an empty entry.
    data.Cars = readArray<PlayerBike>(graph, *root, "Cars", "PlayerBike", readBike);
    data.Boats = readArray<PlayerBike>(graph, *root, "Boats", "PlayerBike", readBike);
    data.Trucks = readArray<PlayerBike>(graph, *root, "Trucks", "PlayerBike", readBike);
    data.Hele = readArray<PlayerBike>(graph, *root, "Hele", "PlayerBike", readBike);
    data.Guns = readArray<PlayerGun>(graph, *root, "Guns", "PlayerGun", readGun);
    if (const ClassObject* date = objectOfClass(graph, root->member("oldDate"), "DateAndTime")) {
        readDate(*date, data.oldDate);
    }
    data.character = readArray<Character>(graph, *root, "character", "Character", readCharacter);
    return data;
}

}  // namespace bv::progress
