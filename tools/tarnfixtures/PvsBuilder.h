#pragma once
// Builder of tarn_psp visibility files: a "QZPV" chunk holding the "QZPC" cell table (96-byte
// header, table header, cells and their record stream) and, with keys, the "QZPT" node key table
// with its "POF0", then an "EOFC".
#include <cstdint>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct PvsCell {
    bool hasNodes = false;
    std::vector<uint32_t> nodeWords;
    bool hasTargets = false;
    std::vector<uint32_t> targetWords;
};

struct PvsKey {
    uint64_t key;
    uint32_t node;
};

struct PvsFile {
    uint32_t version = 16;
    // Grid axes in file order: x, z, y.
    int32_t viewCount[3] = {1, 1, 1};
    float viewCentre[3] = {0, 0, 0};
    float viewSize[3] = {10, 10, 10};
    int32_t targetCount[3] = {1, 1, 1};
    float targetCentre[3] = {0, 0, 0};
    float targetSize[3] = {10, 10, 10};
    uint32_t nodeCount = 0;
    std::vector<PvsCell> cells;  // x fastest, height slowest; missing cells have no records
    bool keyTable = false;       // the key-table flag, and the "QZPT" chunk
    uint32_t buckets = 7;
    std::vector<PvsKey> keys;
};

Bytes pvsFile(const PvsFile& f);

}  // namespace tarnfix
