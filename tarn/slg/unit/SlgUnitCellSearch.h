#pragma once
// The nearest usable AI-grid cell for a unit that must stand at a wanted point: along the line
// from a start cell to the goal cell, then in a square spiral around the best candidate, first
// with the level and path tests, then with the path test only, then with neither.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class SlgUnit;
struct AIGridCell;

class SlgUnitCellSearch {
  public:
    SlgUnitCellSearch() = default;
    void Reset();
    void Search(const SvVector* goalPoint);
    int IsCellUsable(const AIGridCell* cell, int checkLevel, int checkPath) const;

    SlgUnit* unit = nullptr;
    SvVector resultPos = {0.0f, 0.0f, 0.0f, 1.0f};
    AIGridCell* resultCell = nullptr;
    AIGridCell* startCell = nullptr;
    int32_t startX = 0, startZ = 0, startLevel = 0;
    AIGridCell* goalCell = nullptr;
    int32_t goalX = 0, goalZ = 0, goalLevel = 0;
    // 1: start at the unit's stored start point; 0: start at the goal.
    int32_t mode = 0;
    SvVector goalPos = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t ringStart = 0;
    int32_t heading = 0;
    AIGridCell* candidate = nullptr;
    int32_t candX = 0, candZ = 0;

  private:
    AIGridCell* nearPass(int32_t sizeClass);
    int32_t sizeClass_ = 1;
};
