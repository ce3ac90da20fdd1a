#pragma once
// A gimmick placed from the map's placement data at battle start, with the assignment a
// networked match sends for it.
#include <cstdint>

struct BmPlacedGimmick {
    uint8_t data[32];
    float position[4];
    int32_t rotation[4];
    int32_t assignWord;
    int8_t assignByte;
    int32_t extra[2];
    uint8_t flags;  // bit 0 valid, bit 1 assignment received
    int8_t kind;

    void Reset();
    // From a map placement record; nothing when its word at 4 is 0.
    void Set(const uint8_t* record);
};
