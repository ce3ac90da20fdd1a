#pragma once
// The gimmick state of a mine ("GMIG"). A contact arms the mine's data object and lists the
// touching unit (eight entries, -1 free, kept in the payload so they survive area reloads); an
// explosion clears the placed and armed bits and moves the object to area 255. The entity's
// effects and sounds belong to the mine entity.
#include <cstdint>

#include "tarn/slg/map/SlgGimmickState.h"

class SlgGimmickStateMine : public SlgGimmickState {
  public:
    // Bits of the data object's state word: placed (preset mines), armed, set with armed.
    static constexpr uint16_t kPlaced = 0x1;
    static constexpr uint16_t kArmed = 0x2;
    static constexpr uint16_t kArmedMark = 0x8;
    // The data object's flags word: a mine the mine manager counts.
    static constexpr uint16_t kCounted = 0x400;
    // The contact list: eight unit ids at the payload's start.
    static constexpr int32_t kContactEntries = 8;

    explicit SlgGimmickStateMine(int32_t instanceId);

    int StartGimmickOnContactUnit(int32_t unitId) override;
    int StartGimmickExplode() override;
};
