#pragma once
// The AI grid of the battle area being played: square cells over the ground plane with their
// grid coordinates, height level, ground height, whether a unit may stand on them and whether
// they block sight, and the cell each unit stands in (its mark). The map loader fills it; the
// units place themselves and test sight through it. Every query is null-tolerant: without a
// grid there is no cell, no path and no line of sight.
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct SlgAiGridCell {
    uint8_t x = 0;
    uint8_t z = 0;
    // Height level (the integer part of the ground height, kept in a byte).
    uint8_t level = 0;
    uint8_t walkable = 1;
    uint8_t blocksSight = 0;
    float height = 0.0f;
    // The ground kind under the cell (-1 none); picks the dust of vehicles.
    int32_t groundCode = -1;
    // The unit standing in the cell (-1 none).
    int32_t unitMark = -1;
    // Cell flags of the map; 0x100 and 0x4000 refuse placed objects.
    uint16_t flags = 0;
};

class SlgAiGrid {
  public:
    static constexpr int32_t kMaxSide = 256;

    static SlgAiGrid* GetInstance();
    // A grid of width x depth cells of `cellSize` whose cell (0, 0) starts at (x0, z0).
    static SlgAiGrid* Create(int32_t width, int32_t depth, float cellSize, float x0, float z0);
    static void Destroy();

    SlgAiGridCell* GetCellAt(int32_t x, int32_t z);
    SlgAiGridCell* GetCell(const SvVector* position);
    // The centre of the cell on its ground height.
    void GetCellPosition(const SlgAiGridCell* cell, SvVector* out) const;
    // The cell and the (size class - 1) rings around it are walkable and hold no other unit.
    int IsCellOpenTo(const SlgAiGridCell* cell, int32_t unitId, int32_t sizeClass);
    // A way of at most `steps` steps to neighbouring cells open to the unit.
    int HasPathWithin(const SlgAiGridCell* from, const SlgAiGridCell* to, int32_t steps,
                      int32_t unitId, int32_t sizeClass);
    int LineOfSight(const SvVector* from, const SvVector* to);
    void ClearUnitMarks();
    void ClearUnitMark(int32_t unitId);
    // Moves the unit's mark to the cell at the position; 0 when there is no cell or another
    // unit holds it (the unit is then marked nowhere).
    int MoveUnitMark(int32_t unitId, const SvVector* position);
    int32_t GetWidth() const { return width_; }
    int32_t GetDepth() const { return depth_; }
    float GetCellSize() const { return cellSize_; }
    // The battle area the grid stands for; the caller sets it.
    int32_t currentArea = 0;

  private:
    SlgAiGrid(int32_t width, int32_t depth, float cellSize, float x0, float z0);
    ~SlgAiGrid();
    int32_t indexOf(const SlgAiGridCell* cell) const;

    int32_t width_;
    int32_t depth_;
    float cellSize_;
    float x0_;
    float z0_;
    SlgAiGridCell* cells_;
    int32_t* work_;
};

// The free queries the units use (area: the battle area; answered 0 for another area than the
// grid's). The line of sight is the AI system's grid test of kind 0 once that grid is built.
int SlgAiGridGetCell(int32_t* outX, int32_t* outZ, const SvVector* position);
int SlgAiGridLineOfSight(int32_t area, int32_t mode, const SvVector* from, const SvVector* to);
float SlgAiGridGetGroundHeight(const SvVector* position);
int SlgAiGridMoveUnitMark(int32_t unitId, const SvVector* position, int32_t);
