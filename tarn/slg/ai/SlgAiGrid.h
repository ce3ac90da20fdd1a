#pragma once
// The AI grid as the units and the battle states use it: the AI system's field grid in its
// current area (the caller sets the area for a scope and puts it back). Every query is
// null-tolerant: without the AI system or a built layer there is no cell, no path and no line
// of sight, and ground heights are the position's own.
#include <cstdint>

struct AIGridCell;
struct SvVector;

// The cell under a position, and the cell at grid coordinates (null outside the layer).
AIGridCell* SlgAiGridCellAt(const SvVector* position);
AIGridCell* SlgAiGridCellXY(int32_t x, int32_t y);
// The cell's world point (column and row times the cell size from the layer's origin, on the
// cell's height).
void SlgAiGridCellPosition(const AIGridCell* cell, SvVector* out);
// World units per cell (0 without a grid).
float SlgAiGridCellSize();
// The current area's layer has cells.
int SlgAiGridHasCells();
// The grid's current area (0 without a grid), and its change.
int32_t SlgAiGridGetArea();
void SlgAiGridSetArea(int32_t area);
// The grid's stand test of the unit at the cell, over the radius of its size class in cells.
int SlgAiGridIsCellOpenTo(const AIGridCell* cell, int32_t unitId, int32_t sizeClass);
// A way of at most `steps` steps between neighbouring cells open to the unit, through edges
// that are not closed (the start cell counts as open).
int SlgAiGridHasPathWithin(const AIGridCell* from, const AIGridCell* to, int32_t steps,
                           int32_t unitId, int32_t sizeClass);
// The coordinates of the cell under a position: 0 when there is none.
int SlgAiGridGetCell(int32_t* outX, int32_t* outZ, const SvVector* position);
// The grid's line-of-sight test (kind 0) in a battle area.
int SlgAiGridLineOfSight(int32_t area, int32_t mode, const SvVector* from, const SvVector* to);
// The height of the cell under a position; the position's own without a cell.
float SlgAiGridGetGroundHeight(const SvVector* position);
// The unit marks made again: every unit but `unitId` (-1: all) is marked; unless `keep`, the
// cells' object flags are refreshed first.
void SlgAiGridRefreshUnitMark(int32_t unitId, int32_t keep, int32_t mode);
// Marks the cells the unit covers at a position; 0 without a cell there.
int SlgAiGridMoveUnitMark(int32_t unitId, const SvVector* position, int32_t mode);
