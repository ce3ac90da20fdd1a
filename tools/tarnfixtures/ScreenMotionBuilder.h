#pragma once
// Builder of screen-motion chunks: "HSCM" whose first child "SVSM" holds the motion header (end
// frame, channel set) with the channel set, its curve pointers, base values and curves (float
// or fixed-point keys, one a frame or at listed frames). Tool module; it may use
// tools/tarnfixtures.
#include <cstdint>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct CurveDesc {
    int kind = 1;  // 1 float, 2 signed 16-bit, 3 signed 8-bit
    int fraction = 0;
    std::vector<uint16_t> times;  // empty: one key a frame
    std::vector<float> values;    // kind 1
    std::vector<int32_t> raw;     // kinds 2 and 3
};

struct ChannelDesc {
    int slot = 0;  // 0-63 of the screen record
    float base = 0.0f;
    bool curve = false;
    CurveDesc keys;
};

inline ChannelDesc constant(int slot, float base) {
    ChannelDesc c;
    c.slot = slot;
    c.base = base;
    return c;
}
inline ChannelDesc curved(int slot, float base, const CurveDesc& keys) {
    ChannelDesc c = constant(slot, base);
    c.curve = true;
    c.keys = keys;
    return c;
}

// Channels in slot order; without any curve the curve array is left out (null).
Chunk hscm(float end, const std::vector<ChannelDesc>& channels);

}  // namespace tarnfix
