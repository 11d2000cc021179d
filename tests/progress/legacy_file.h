/*
 * Produces the bytes of an old save file for the migration tests. A test sets the public fields,
 * then bytes() builds the object graph and serializes it. The graph is built anew on each call, so
 * fields may be changed at any time before that. Further fields bend the layout, leaving members
 * out or writing arrays as null, to imitate incomplete files.
 */
#pragma once

// Test fixture: a legacy save graph with the members of GameData in declaration order, laid
// out by the stream builder the way the serializer writes it.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/nrbf_builder.h"

namespace bv::test {

// An array that is not filled in is written with no elements, which is not the same as a null
// array or a missing member.
struct LegacyFile {
    using Flags = std::vector<std::optional<bool>>;  // nullopt: a null element

    bool isConsentAccept = false;
    std::int32_t coins = 0;
    std::vector<std::optional<std::int32_t>> chapters;  // unlockLevels of each chapter
    Flags bikes, cars, boats, trucks, hele, guns, character;
    bool chaptersWithoutLevels = false;  // Chapters records written without unlockLevels
    // Names here and in nullArrays must match the written member names exactly, case included:
    // "Boats" and "Hele", but "chapters" and "character". A name that matches nothing has no
    // effect.
    std::set<std::string> omitted;     // members left out of the class
    std::set<std::string> nullArrays;  // array members written as null
    std::string library = nrbf::kDefaultLibrary;

    nrbf::ObjectPtr graph() const {
        using namespace nrbf;
        std::vector<Field> fields;
        // Every member goes through here, so omitted works for each of them and wins over
        // nullArrays.
        auto add = [&](const char* name, FieldValue value) {
            if (omitted.count(name) == 0) fields.push_back({name, std::move(value)});
        };
        // Writes one array of unlock records. An empty optional becomes a null element and keeps
        // its place, so the items after it keep their index.
        auto flags = [&](const char* name, const char* elementClass, const Flags& values, bool withAmmo) {
            if (nullArrays.count(name) != 0) return add(name, nullClassArray(elementClass));
            std::vector<ObjectPtr> elements;
            for (const auto& v : values) {
                if (!v) {
                    elements.push_back(nullptr);
                    continue;
                }
                std::vector<Field> f{{"isUnlock", *v}};
                // Guns alone carry ammunition, with a fixed 30 that the migration test looks for.
                if (withAmmo) f.push_back({"Ammo", std::int32_t{30}});
                elements.push_back(object(elementClass, std::move(f), library));
            }
            add(name, classArray(elementClass, std::move(elements)));
        };

        add("unlockGame", false);
        add("isFirstTime", true);
        add("isConsentAccept", isConsentAccept);
        add("removeAds", false);
        add("isUnlimitedAmmo", false);
        add("coins", coins);
        if (nullArrays.count("chapters") != 0) {
            add("chapters", nullClassArray("Chapters"));
        } else {
            std::vector<ObjectPtr> elements;
            for (const auto& levels : chapters) {
                std::vector<Field> f{{"isUnlock", true}};
                if (!chaptersWithoutLevels) f.push_back({"unlockLevels", *levels});
                elements.push_back(levels ? object("Chapters", std::move(f), library) : nullptr);
            }
            add("chapters", classArray("Chapters", std::move(elements)));
        }
        add("continuesDaysPlaying", std::int32_t{3});
        // The five kinds of vehicle share one record class; guns and characters have their own.
        flags("Bikes", "PlayerBike", bikes, false);
        flags("Cars", "PlayerBike", cars, false);
        flags("Boats", "PlayerBike", boats, false);
        flags("Trucks", "PlayerBike", trucks, false);
        flags("Hele", "PlayerBike", hele, false);
        flags("Guns", "PlayerGun", guns, true);
        add("oldDate", nrbf::ref(object("DateAndTime",
                                  {{"year", std::int32_t{2021}}, {"month", std::int32_t{5}}, {"day", std::int32_t{4}},
                                   {"hour", std::int32_t{13}}, {"minute", std::int32_t{2}}, {"second", std::int32_t{1}}},
                                  library)));
        flags("character", "Character", character, false);
        return object("GameData", std::move(fields), library);
    }

    std::vector<std::uint8_t> bytes() const { return nrbf::serialize(graph()); }
};

}  // namespace bv::test
