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

// Attribute data of a height field, as a chunk's own data: the header (+0 format word, +4 cell
// data size, +8 width, +12 rows, +16/+20 cell sizes, +24 offset A, +28 offset B), then by format
// the 32-bit map (at 32 for 0-2, at A for 3; after its split bits at A for 4 and above) and the
// nibble map (after its split bits at B, formats 3 and above). Maps are written when given.
struct HeightAttributes {
    uint32_t format = 4;    // low 16 bits of the format word
    uint32_t flagBits = 0;  // ORed into the format word (bit 16 map, bit 19 nibble map)
    uint32_t cellDataSize = 4;
    uint32_t width = 0, rows = 0;
    float cellX = 1.0f, cellZ = 1.0f;
    std::vector<uint32_t> map;  // width x rows entries, high half first triangle
    Bytes mapSplit;             // bit per entry (formats 4 and above)
    Bytes nibbles;              // width x rows bytes, high nibble first triangle
    Bytes nibbleSplit;
};
Chunk heightAttributeChunk(const HeightAttributes& a);

}  // namespace tarnfix
