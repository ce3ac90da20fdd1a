#pragma once
// Builder of the 3D library's "WUIF" model and motion file images from readable chunk lists.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

struct ModelChunk {
    std::string magic;  // four characters
    Bytes body;         // the chunk's records, after its root word
    uint32_t root = 0;  // offset of the root record inside `body`
    // Offsets inside `body` of pointer words; each holds an offset inside `body` (0 stays 0)
    // and is written as a region offset and listed in the relocation table.
    std::vector<uint32_t> pointers;
};

struct ModelImageDesc {
    std::vector<ModelChunk> chunks;
    int32_t chunkCount = -1;  // -1: the number of chunks
};

// Header (24 bytes, padded to 32), chunk region, relocation table.
Bytes modelImage(const ModelImageDesc& desc);
// Region offset of the body of chunk `index` of an image built from `desc`.
uint32_t modelChunkBodyOffset(const ModelImageDesc& desc, size_t index);

}  // namespace stdfix
