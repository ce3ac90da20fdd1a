#pragma once
// Builder of tarn_psp behaviour data ("BBHV" images) for tests: states with their transition
// entries, graph and motion set records with their tracks and keys, and condition records, in
// either byte order (flag 0x08000000 marks the other one). Tool module; it may use
// tools/tarnfixtures.
#include <cstdint>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct BhvKey {
    float time, value;
};

struct BhvTrackDesc {
    int16_t id = 0;
    int16_t target = 0;
    int16_t repeat = 1;
    float start = 0.0f, speed = 1.0f, leadIn = 0.0f, tail = 0.0f;
    uint8_t kind = 2;  // 0 set curve, 1 kind-1 curve, 2 motion, 4 effect motion
    uint8_t enabled = 1;
    std::vector<BhvKey> keys;
};

struct BhvEntryDesc {
    int16_t number = 0, condition = -1, kind = 0, target = 0;
};

struct BhvStateDesc {
    int16_t id = 0;
    std::vector<BhvEntryDesc> entries;
    std::vector<int16_t> refs;
};

struct BhvGraphDesc {
    int16_t fromKind = 0, fromId = 0, toKind = 0, toId = 0;
    uint32_t flags = 0;
    float length = 10.0f;
    float synch = -1.0f;
    std::vector<BhvTrackDesc> tracks;
};

struct BhvSetDesc {
    int16_t id = 0;
    int16_t mode = 0;
    std::vector<BhvTrackDesc> tracks;
};

struct BhvConditionDesc {
    int16_t id = 0, kind = 0;
    int32_t threshold = 0;
};

struct BhvDesc {
    std::vector<BhvStateDesc> states;
    std::vector<BhvGraphDesc> graphs;
    std::vector<BhvSetDesc> sets;
    std::vector<BhvConditionDesc> conditions;
    uint32_t auxRecords = 0;      // R: that many empty auxiliary records after the states
    bool otherOrder = false;      // data big-endian, flag 0x08000000
    uint32_t extraFlags = 0;      // ORed into the flags word; a top nibble moves the size to +20
    int32_t trackCountDelta = 0;  // added to T
};

// Data offset of the images built here.
constexpr uint32_t kBhvDataOffset = 32;
// The image: a 32-byte chunk header (tag, size at +4 or +20, data offset, flags) and the data.
Bytes bhv(const BhvDesc& desc);

}  // namespace tarnfix
