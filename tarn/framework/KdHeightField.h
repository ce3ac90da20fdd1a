#pragma once
// A ground height field read in place from loaded height data: a grid of byte samples with a
// height scale, an origin and a square cell size, each cell split into two triangles along the
// diagonal its split bit chooses. It answers the height and normal under a point and the first
// hit of a segment, and gives the collision server its grid (origin and extent).
//
// Height data, offsets from its start (a graphics chunk whose header is not read): +36 offset
// of the samples, +40 offset of the split bits, +44 scale, +48 origin (four floats), +64 points
// along x, +68 points along z, +72 cell size.
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct KdCollisionRayHit;
struct KdCollisionGroundHit;
struct SvChunkHeader;

class KdHeightField {
  public:
    static constexpr uint32_t kFailed = 0x40000000u;

    // `size` bounds what the data's offsets may reach; a table that does not fit fails the field.
    KdHeightField(const uint8_t* data, uint32_t size);
    ~KdHeightField();
    KdHeightField(const KdHeightField&) = delete;
    KdHeightField& operator=(const KdHeightField&) = delete;

    // Attaches the attribute maps of the chunk's own data (null detaches them). A cell data size
    // other than 4 reports 7001; tables that do not fit the data leave the maps unset. 1 or 0.
    int SetAttributeData(SvChunkHeader* chunk);
    // The attribute of the triangle under the point: 0 without map or outside it.
    int32_t GetCellAttribute(float x, float z) const;
    // The nibble of the triangle under the point: -1 without nibble map or outside it.
    int32_t GetCellNibble(float x, float z) const;

    int IsFailed() const { return (status_ & kFailed) != 0; }
    const SvVector* GetOrigin() const { return &origin_; }
    const SvVector* GetExtent() const { return &extent_; }
    // 0 outside the grid (and for a failed field).
    float GetHeight(float x, float z, SvVector* normal, int32_t* flags) const;
    float GetHeight(KdCollisionGroundHit* out, int32_t* flags, float x, float z) const;
    // The collision grid over the field: 8 x 8 cells of 80 units from the origin; positions
    // outside it count in the nearest edge cell. Bit column + 8 row of a 64-bit cell mask.
    static constexpr float kGridCellSize = 80.0f;
    static constexpr int32_t kGridCells = 8;
    static int32_t GridIndex(float offset);
    // First hit of the segment from-to; `touched` gets the bit of every collision-grid cell the
    // segment passes over inside the field.
    int IntersectSegment(const SvVector* from, const SvVector* to, KdCollisionRayHit* hit,
                         uint32_t touched[2]) const;
    int TestRay(const SvVector* start, const SvVector* end, KdCollisionRayHit* hit,
                uint32_t cells[2]) const;

  private:
    struct BitArray {
        const uint8_t* bits = nullptr;
        uint32_t bytes = 0;
        int at(uint32_t k) const { return k / 8 < bytes ? (bits[k / 8] >> (k % 8)) & 1 : 0; }
    };
    void clearAttributes();
    // Column, row and fractions of the attribute cell under local (lx, lz); 0 when outside.
    int attributeCell(float x, float z, uint32_t* index, int* first, const BitArray& split) const;
    float sample(int32_t i, int32_t j) const { return samples_[i + j * nx_]; }
    int splitBit(int32_t i, int32_t j) const;
    int testCell(int32_t i, int32_t j, const SvVector& a, const SvVector& b, float* t,
                 SvVector* normal) const;

    char tag_[4] = {'K', 'D', 'H', 'F'};
    uint32_t status_ = kFailed;
    SvVector origin_ = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector extent_ = {0.0f, 0.0f, 0.0f, 0.0f};
    const uint8_t* samples_ = nullptr;
    const uint8_t* split_ = nullptr;
    float scale_ = 0.0f;
    float cell_ = 0.0f;
    int32_t nx_ = 0;
    int32_t nz_ = 0;
    BitArray heightSplit_;
    // Attribute data: the 32-bit map with its split bits, the nibble map with its own.
    const uint8_t* attributes_ = nullptr;
    const uint8_t* map_ = nullptr;
    BitArray mapSplit_;
    const uint8_t* nibbles_ = nullptr;
    BitArray nibbleSplit_;
    uint32_t width_ = 0;
    uint32_t rows_ = 0;
    float attributeCellX_ = 0.0f;
    float attributeCellZ_ = 0.0f;
};
