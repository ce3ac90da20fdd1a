#pragma once
// Builder of screen-motion chunks: "HSCM" whose first child "SVSM" holds the motion header (end
// frame, channel set) with the channel set, its curve pointers, base values and curves (float
// or fixed-point keys, one a frame or at listed frames). Tool module; it may use
// tools/tarnfixtures.
#include <vector>

#include "tools/tarnfixtures/MotionBuilder.h"

namespace tarnfix {

// Channels in slot order; without any curve the curve array is left out (null).
inline Chunk hscm(float end, const std::vector<ChannelDesc>& channels) {
    return motionChunk("HSCM", "SVSM", end, channels);
}

}  // namespace tarnfix
