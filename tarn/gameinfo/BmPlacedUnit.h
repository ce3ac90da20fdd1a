#pragma once
// A unit placed from the map's placement data at battle start: the placement bytes the map and
// the AI read in place, its position, its slot's AI scripts and the network assignment.
#include <cstdint>

class BmAIUnitParam;

struct BmPlacedUnit {
    uint8_t data[128];  // byte 125 influence, int 12 placement id, int 20 unit value
    float position[4];
    BmAIUnitParam* ai;
    int32_t assign[3];
    uint8_t flags;  // bit 0 valid, bit 1 assignment received, bit 3 value hidden
    int8_t kind;

    void Reset();
    // From a map placement record (the AI block at its offset 192); `slot` is the entry's
    // index, whose AI unit parameters it links and creates. Nothing when the word at 4 is 0.
    void Set(const uint8_t* record, int32_t slot);
    int8_t GetSide() const;
    int32_t GetValue() const;
    int32_t GetPlacementId() const;
    // The rotation (16-bit angle units) of heading 0..7; 0 when the index is outside.
    int GetHeading(int32_t index, int32_t out[3]) const;
};
