#pragma once
// Small records made in arrays across the engine, and the state each starts in.
#include <cstdint>

// Entry of component 19's and the match commands' arrays: first two words -1.
struct PkbEntryRecord {
    int32_t first = -1;
    int32_t second = -1;
    int32_t words[6] = {};
};

// The acting side's action record.
struct PkbActionRequest {
    int32_t head = 0;
    int32_t actingIndex = 255;
    const void* participants = nullptr;
    const void* listA = nullptr;
    const void* listB = nullptr;
    int16_t motionIds[3] = {-1, -1, -1};
    uint8_t variants[3] = {255, 255, 255};
    int32_t actionKind = -1;
    uint8_t flags[2] = {0, 0};
    int32_t tail[2] = {-1, -1};
};

// One queued substitution of a side.
struct PkbSubstitutionRecord {
    int32_t pending = 0;
    int32_t order = 0;
    int32_t slotOff = -1;    // line-up slot going off
    int32_t memberOff = -1;  // member slot of the player going off
    int32_t benchOn = -1;    // bench entry coming on
    int32_t memberOn = -1;   // member slot of the player coming on
};
