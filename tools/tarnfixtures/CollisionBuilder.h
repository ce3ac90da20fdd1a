#pragma once
// Builders of tarn_psp collision data: "CCOL" chunks of MCL shape records (first layout, 32 bytes,
// each with its geometry block; pointers listed in a "POF0" child) and height data for the ground
// field.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct MclShape {
    std::string kind;  // four characters
    int32_t node = 0;
    int32_t type = 0;  // 0 sphere, 1 capsule, 4 box
    // sphere: centre x, y, z, radius; capsule: end 0 x, y, z, end 1 x, y, z, radius;
    // box: centre x, y, z, rotation x, y, z (angle units), half extents x, y, z.
    std::vector<float> values;
    int32_t attributes[3] = {0, 0, 0};
};

MclShape mclSphere(const std::string& kind, int32_t node, float x, float y, float z, float r);
MclShape mclCapsule(const std::string& kind, int32_t node, float x0, float y0, float z0, float x1,
                    float y1, float z1, float r);
MclShape mclBox(const std::string& kind, int32_t node, float x, float y, float z, float hx,
                float hy, float hz, int32_t rotY = 0);

// The chunk's body: format word, record count, record array pointer, then the records and the
// geometry blocks on 16-byte boundaries (the chunk must be loaded on a 16-byte boundary).
Chunk mclChunk(const std::vector<MclShape>& shapes, uint32_t format = 3);

// Height data with nx x nz byte samples (row by row along x), one split bit per cell (all clear
// unless given), the origin, the cell size and the height scale.
Bytes heightData(int32_t nx, int32_t nz, float cell, float scale, float ox, float oy, float oz,
                 const std::vector<uint8_t>& samples, const std::vector<uint8_t>& split = {});

}  // namespace tarnfix
