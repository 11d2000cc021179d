#pragma once

// The shared settings-store vocabulary: key texts, item counts, key forming and the
// first-run defaults. The store itself belongs to the runtime (storage::Settings).

#include <cstdint>
#include <string>
#include <string_view>

namespace bv {
class Runtime;
namespace storage {
class Settings;
}
}  // namespace bv

namespace bv::progress {

class GameConstant {
public:
    static constexpr std::string_view isValuesSet = "IsValueSet";
    static constexpr std::string_view bike = "Bikes";
    static constexpr std::string_view car = "Cars";
    static constexpr std::string_view boat = "Boats";
    static constexpr std::string_view prado = "Prados";
    static constexpr std::string_view heli = "Heli";
    static constexpr std::string_view player = "Player";
    static constexpr std::string_view weapon = "Weapon";
    static constexpr std::string_view unlockLevels = "UnlockLevels";
    static constexpr std::string_view isConsentAccept = "IsConsentAccept";
    static constexpr std::string_view coins = "Coins";

    static constexpr int maxBikes = 5;
    static constexpr int maxCars = 5;
    static constexpr int maxBoat = 5;
    static constexpr int maxPrado = 5;
    static constexpr int maxHeli = 5;
    static constexpr int maxPlayer = 5;
    static constexpr int maxWapons = 7;

    // A per-item or per-mode key: the prefix followed directly by the decimal index
    // ("UnlockLevels" + 7 is "UnlockLevels7").
    static std::string key(std::string_view prefix, std::int64_t index);

    // Whether the stored consent answer counts as given. The consent dialog and the
    // start-up loader both ask this, so a stored value neither of them wrote (2, -1) cannot
    // hide the dialog without starting the loading: only 1 is an acceptance, anything else
    // asks again.
    static bool isConsentGiven(const storage::Settings& settings);

    // Writes the first-run defaults once per installation ("IsValueSet" guards it).
    static void SetDefaultValues(storage::Settings& settings);
    static void SetDefaultValues(Runtime& runtime);
};

}  // namespace bv::progress
