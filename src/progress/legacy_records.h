#pragma once

// The records of the legacy save file, read from its object graph. Classes are matched by
// name alone (the library written with them is ignored) and members by name; a member that
// is missing or of another type keeps the default below. Array elements that are null, or
// objects of another class, are kept as empty optionals so indices stay those of the file.

#include <cstdint>
#include <optional>
#include <vector>

namespace bv::storage::nrbf {
class Graph;
}

namespace bv::progress {

struct Chapters {
    bool isUnlock = false;
    // Highest open level of that mode; nothing when the record has no such member (then the
    // mode keeps the level key it has, rather than a 0 that would open no level).
    std::optional<std::int32_t> unlockLevels;
};

// Serves every vehicle kind.
struct PlayerBike {
    bool isUnlock = false;
};

struct PlayerGun {
    bool isUnlock = false;
    std::int32_t Ammo = 0;
};

struct Character {
    bool isUnlock = false;
};

struct DateAndTime {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
};

template <class T>
using LegacyArray = std::vector<std::optional<T>>;

struct GameData {
    bool unlockGame = false;
    bool isFirstTime = false;
    bool isConsentAccept = false;
    bool removeAds = false;
    bool isUnlimitedAmmo = false;
    std::int32_t coins = 0;
    LegacyArray<Chapters> chapters;
    std::int32_t continuesDaysPlaying = 0;
    LegacyArray<PlayerBike> Bikes;
    LegacyArray<PlayerBike> Cars;
    LegacyArray<PlayerBike> Boats;
    LegacyArray<PlayerBike> Trucks;
    LegacyArray<PlayerBike> Hele;
    LegacyArray<PlayerGun> Guns;
    DateAndTime oldDate;
    LegacyArray<Character> character;
};

// The graph's root as a GameData; nothing when the root is not an object of that class.
std::optional<GameData> gameDataFromGraph(const storage::nrbf::Graph& graph);

}  // namespace bv::progress
