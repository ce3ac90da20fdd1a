#pragma once
// What the node classes of this folder share: parameter reads by value offset (the value of
// cell k sits at byte 8k + 4 of the parameter cells), lists of records, angle conversions and
// the frame of a class that runs while `Running` is set.
#include <cstdint>

#include "tarn/ferrolin/FrNode.h"

constexpr float kFrDegToUnits = 182.04445f;
constexpr float kFrUnitsToRad = 9.58738e-5f;

// Degrees to 16-bit angle units, truncated toward zero.
inline int32_t FrDegToUnits(float degrees) {
    return FrTruncInt(degrees * kFrDegToUnits);
}
// The sine of an angle in degrees taken at whole angle units.
float FrSinDegrees(float degrees);

// RGBA floats packed R | G << 8 | B << 16 | A << 24, each x 255 truncated and limited to a
// byte.
uint32_t FrPackColour(const float rgba[4]);

// The placement of a record of cells 0-8 (position, rotation in degrees, scale): identity,
// translated, turned about Z, then Y, then X, rows 0-2 scaled.
void FrPlacementMatrix(SvMatrix* out, uint32_t record);

// The words of a record of cells at a guest address, by value offset (4, 12, 20, ...).
inline uint32_t FrRecWord(uint32_t record, int32_t offset) {
    return FrCellWord(record, (offset - 4) / 8);
}
inline int32_t FrRecInt(uint32_t record, int32_t offset) {
    return int32_t(FrRecWord(record, offset));
}
inline float FrRecFloat(uint32_t record, int32_t offset) {
    return FrCellFloat(record, (offset - 4) / 8);
}

// A list value {count, cells}; the cell of entry i points at an item whose second word is the
// address of the entry's record.
struct FrRecordList {
    uint32_t count = 0;
    uint32_t cells = 0;
    static FrRecordList At(uint32_t address);
    uint32_t Record(uint32_t i) const;
};

// Cell k's value as an int and as a list.
inline int32_t FrCellInt(uint32_t cells, int32_t k) {
    return int32_t(FrCellWord(cells, k));
}
inline FrRecordList FrCellList(uint32_t cells, int32_t k) {
    return FrRecordList::At(FrCellWord(cells, k));
}

class YqCurve;
// Loads a key curve from key records (value offsets): the time step at `durationAt` (key i
// sits at the sum of the steps of keys before it, or up to and including it when
// `inclusive`), values at `valueAt` (-1: 0), four shape values from `shapeAt` and the mode at
// `modeAt`. The keys pass through a block of the library heap. False on failure.
struct FrCurveLayout {
    int32_t durationAt;
    int32_t valueAt[3];
    int32_t shapeAt;
    int32_t modeAt;
    bool inclusive;
};
bool FrLoadCurve(YqCurve* curve, const FrRecordList& keys, const FrCurveLayout& layout,
                 float* length);
// Key records of consecutive cells: the step, two values, four shape values and the mode, each
// key at the sum of the steps up to and including its own.
inline constexpr FrCurveLayout kFrCellCurveKeys{4, {12, 20, -1}, 28, 60, true};

struct SvBillboard;
struct SvTexImage;
struct SvClutImage;
// Sprite records in world space drawn as one batch of camera-facing quads (kind 23) under the
// identity in the current environment, with the texture image (none when null), filter and
// blend; turned by their rotation when `rotated`. Nothing without an environment or records.
void FrDrawWorldSprites(const SvBillboard* records, int32_t count, const SvTexImage* image,
                        const SvClutImage* clut, int32_t filter, int32_t blend, bool rotated);

// The frame of this folder's classes.
class FrParamNode : public FrNode {
  public:
    FrParamNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrNode(c, e, b, d) {}
    // After the window: `Running` clears unless the definition is visible.
    int32_t OnUpdateAfterEnd(SvMatrix* m, float dt) override;

  protected:
    static constexpr uint32_t kMark = 0x1;  // set by the first update after the start
    int32_t pInt(int32_t offset) const { return FrRecInt(params, offset); }
    float pFloat(int32_t offset) const { return FrRecFloat(params, offset); }
    FrRecordList pList(int32_t offset) const { return FrRecordList::At(FrRecWord(params, offset)); }
    bool running() const { return (flags & (kRunning | kFailed)) == kRunning; }
    bool broken() const { return (flags & kFailed) != 0; }
    void setRunning() { flags |= kRunning; }
    void setBroken() { flags |= kFailed; }
    bool marked() const { return (flags & kMark) != 0; }
    void mark() { flags |= kMark; }
};
