#pragma once

// Placed where the game starts: writes the first-run defaults and, once per installation,
// carries the unlock state of a legacy save file into the settings store and deletes the
// file. Runs when its object wakes.

#include <optional>

#include "platform/core/component.h"
#include "progress/legacy_records.h"

namespace bv::progress {

class DataHandler : public Behaviour {
    BV_COMPONENT(DataHandler, Behaviour)
public:
    // The record loaded from the legacy file (empty when none was loaded).
    std::optional<GameData> Data;

    void awake() override;
    void SetData();

    static void reflect(TypeBuilder<DataHandler>& t);
};

}  // namespace bv::progress
