#pragma once
// Builder of "NCPA" talk packs: the pose table and, per pose, a "GHSL" document ("Check" with
// its tag and version, "Data" with three "Rect" and the "State" elements) and a texture file,
// from a readable description; fields that a reader must refuse can be set wrong on purpose.
// Tool module; it may use tools/tarnfixtures.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/HslBuilder.h"

namespace tarnfix {

struct NcpaRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// Positions 0-3 of a state, each (x, y).
struct NcpaState {
    int32_t pos[4][2] = {};
};

struct NcpaPose {
    bool check = true;  // write the "Check" element
    std::string checkTag = "NCPA";
    int32_t checkVersion = 1;
    bool data = true;             // write the "Data" element
    std::vector<NcpaRect> rects;  // parts 0, 1, 2
    std::vector<NcpaState> states;
    int32_t stateChildren = 4;  // children written per state (4 is right)
    GimImage texture;           // the pose's texture image
    bool hasTexture = true;
};

struct NcpaDesc {
    uint32_t tableVersion = 1;
    int32_t poseCount = -1;  // -1: the number of poses
    std::vector<NcpaPose> poses;
    uint32_t tableOffset = 0;    // 0: right after the header
    uint32_t documentShift = 0;  // added to every document offset (to point it outside)
};

// A texture image of w x h texels in format 3 (32-bit) with a fixed pattern.
GimImage ncpaPattern(int width, int height);
// A pose with the three rects and `states` states of distinct positions.
NcpaPose ncpaPose(const NcpaRect& base, const NcpaRect& blink, const NcpaRect& second,
                  int states = 2);
HslNodeDesc ncpaDocument(const NcpaPose& pose);
Bytes ncpaFile(const NcpaDesc& desc);

}  // namespace tarnfix
