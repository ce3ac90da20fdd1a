#pragma once
// Visibility files: a grid of view cells over a map, each with the set of static scene nodes and
// the set of target-grid cells seen from it, and a table from 64-bit node keys to node bits.
//
// The file is a "QZPV" chunk holding a "QZPC" cell table (96-byte header: a chunk header and 64
// bytes of extension, +36 low four bits the key-table flag) and, with the flag, the "QZPT" node
// key table after it. Grids keep their axes as world x, z, y; queries swap a point's y and z.
// The loader writes the cell array, cell words and set headers as 32-bit guest addresses, each
// checked against the cell table's chunk.
#include <cstdint>

#include "tarn/sv/object/SvObject.h"

struct SvPvsTableHeader {
    uint32_t version;
    int32_t viewCount[3];  // x, z, y
    float viewCentre[4];
    float viewSize[4];
    int32_t targetCount[3];
    uint32_t reserved60;
    float targetCentre[4];
    float targetSize[4];
    uint32_t reserved96[8];
    uint32_t nodeCount;
    uint32_t reserved132;
    uint32_t cells;  // cell array address, written by the loader
    uint32_t reserved140[13];
};
static_assert(sizeof(SvPvsTableHeader) == 192);

// Word 0: node set, word 1: target record (non-zero in the file means present).
struct SvPvsCell {
    uint32_t nodeSet;
    uint32_t target;
};
static_assert(sizeof(SvPvsCell) == 8);

struct SvPvsSet {
    uint32_t reserved[2];
    uint32_t wordCount;
    uint32_t words;  // address, written by the loader
};
static_assert(sizeof(SvPvsSet) == 16);

struct SvPvsTarget {
    uint32_t countX;
    uint32_t countZ;
    uint32_t reserved;
    uint32_t set;  // address of the set after this header, written by the loader
};
static_assert(sizeof(SvPvsTarget) == 16);

struct SvPvsKeyEntry {
    uint32_t keyLow;
    uint32_t keyHigh;
    uint32_t node;
    uint32_t next;  // 0 ends the chain
};
static_assert(sizeof(SvPvsKeyEntry) == 16);

struct SvPvsKeyTable {
    uint32_t reserved;
    uint32_t bucketCount;
    uint32_t buckets;
};

// A target query record: grid axis order.
struct SvPvsTargetRecord {
    int32_t ix, iz, iy, spare;
};

class SvPvsHandle {
  public:
    SvPvsTableHeader* table = nullptr;
    SvPvsKeyTable* keys = nullptr;

    // Parses a loaded file in place: 1, or 0 for a wrong tag, header, missing key table, version
    // below 16 or tables that do not fit their chunks.
    int Load(SvChunkHeader* file);
    uint32_t GetNodeCount() const { return table ? table->nodeCount : 0; }
    // The view cell of a world point; the indices in world order (x, height, z) in every case.
    int FindCell(SvPvsCell** cell, int32_t* ix, int32_t* iy, int32_t* iz,
                 const float point[3]) const;
    int LookupNodeKey(uint32_t* node, uint32_t keyLow, uint32_t keyHigh) const;
    // Target cells the sphere {x, y, z, -, radius} or box {corner, corner, margin} touches; up
    // to `capacity` records written when `out` is given, the full count returned.
    int32_t QuerySphere(const float sphere[5], SvPvsTargetRecord* out, int32_t capacity) const;
    int32_t QueryBox(const float box[9], SvPvsTargetRecord* out, int32_t capacity) const;
};

// Cell tests on a cell from a successful FindCell; indices in world order.
int SvPvsTestNode(SvPvsCell* const* cell, uint32_t node);
int SvPvsTestTargetCell(SvPvsCell* const* cell, int32_t ix, int32_t iy, int32_t iz);

class SvPvs : public SvObject {
  public:
    uint32_t valid = 0;
    uint32_t validated = 0;
    SvPvsHandle handle;

    explicit SvPvs(SvChunkHeader* chunk);
    ~SvPvs() override;
    // The object's data is read in place at fixed addresses: it may not move.
    void AfterMove(void* oldAddress, void* newAddress) override;
    virtual int IsValid() const { return valid != 0; }
    const SvPvsHandle* GetHandle() const { return valid && handle.table ? &handle : nullptr; }
    // Checks once that every node index the scene lists lies below the node count; the first
    // that does not clears the valid flag for good. 1, or 0 on that failure.
    int ValidateNodes(const uint32_t* nodes, int32_t count);
};
